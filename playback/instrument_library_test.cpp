/*
 * Tests drive a Library only through its public calls, against a temporary folder that holds a
 * source folder with bundles and catalogues, an instruments folder, a shared process list and a
 * feeder channel. The library does its work on background jobs and only takes their results inside
 * refresh, so `settle` keeps calling refresh until a condition holds or the hang deadline passes.
 * `received` reads what the library sent on the channel's sending end, so tests can check the
 * order of playback messages. The cases cover opening, fetching, installing on demand or from a
 * dropped file, failure records, cancelling and release.
 */
#include "playback/instrument_library.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "network/test_server_for_tests.hpp"
#include "playback/instrument_fixture_for_tests.hpp"

namespace morvalet::instruments {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;
using Kind = InstallOutcome::Kind;
using Status = InstrumentStatus;
using Answer = base::Result<std::uint32_t, std::string>;
using namespace instruments::testing;

// A source folder with bundles and a catalogue, an instruments folder, and
// the playback's end of the feeder channel.
class LibraryTest : public ::testing::Test {
protected:
    fs::path source() const { return temporary / "source"; }
    fs::path instruments() const { return temporary / "instruments"; }
    // A Folder source over `source()`, for tests where installs should read bundle files from
    // disk.
    InstrumentSource folder_source() const { return {InstrumentSource::Folder{source().string()}}; }

    // Every library shares the fixture's process list, so the process rows it registers can be
    // read and cancelled through `processes`.
    Library open(std::optional<InstrumentSource> source) {
        return Library::open(instruments(), std::move(source), processes);
    }

    // Refreshes until `done` holds; false when the hang deadline passed
    // first.
    template <class F>
    bool settle(Library& library, F done) {
        // The deadline turns a stuck job into a failed check instead of a test that never ends.
        const auto deadline = base::testing::hang_deadline_from_now();
        while (!done()) {
            library.refresh();
            if (std::chrono::steady_clock::now() > deadline) return false;
            // The short sleep keeps the loop from spinning while background jobs work.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool settle_all(Library& library) {
        // Settled means has_pending is false: no catalogue fetch, installation (including one
        // being stopped) or load is left.
        return settle(library, [&] { return !library.has_pending(); });
    }

    // Drains without blocking, so each call returns only what arrived since the previous call.
    std::vector<feeder::FeederMessage> received() {
        std::vector<feeder::FeederMessage> messages;
        while (auto message = playback_end.try_receive()) messages.push_back(std::move(*message));
        return messages;
    }

    TemporaryFolder temporary;
    std::shared_ptr<processes::ProcessList> processes = std::make_shared<processes::ProcessList>();
    // `playback` and `playback_end` are references into this pair, so they must stay declared
    // after it to bind to an initialised member.
    std::pair<PlaybackSender, ring::Receiver<feeder::FeederMessage>> channel =
        ring::make_channel<feeder::FeederMessage>();
    PlaybackSender& playback = channel.first;
    ring::Receiver<feeder::FeederMessage>& playback_end = channel.second;
};

TEST_F(LibraryTest, OpeningReadsTheCopyOrSaysWhyThereIsNone) {
    // No folder at all.
    Library none = Library::open(std::nullopt, folder_source(), processes);
    // Without a folder there is no copy to read, so no fetch starts and nothing is pending.
    EXPECT_EQ(none.message(), "no instruments folder is set");
    EXPECT_FALSE(none.has_pending());

    // No copy and no source.
    EXPECT_EQ(open(std::nullopt).message(), instruments().string() + ": No such file or directory");

    // An unparsable copy gives the damaged-catalogue message followed by the parser's reason.
    write_file(instruments() / "catalog.json", "{");
    const Library damaged = open(std::nullopt);
    ASSERT_TRUE(damaged.message().has_value());
    EXPECT_TRUE(damaged.message()->starts_with("the catalogue is damaged: ")) << *damaged.message();

    // A good copy: its entries at once, no fetch.
    write_file(instruments() / "catalog.json",
               catalogue_text({{3, "organ", std::nullopt}, {5, "harp", make_bundle("harp", source() / "harp.tar.zst")}}));
    // With no source no fetch starts, so the entries come from the copy alone.
    Library library = open(std::nullopt);
    EXPECT_FALSE(library.message().has_value());
    ASSERT_EQ(library.entries().size(), 2u);
    EXPECT_FALSE(library.has_pending());
    EXPECT_FALSE(library.wants_retry());

    // Unlisted, and listed without a bundle, before anybody asks: Available 0.
    EXPECT_EQ(library.status(9), Status{Status::Available{0}});
    EXPECT_EQ(library.status(3), Status{Status::Available{0}});
    // Available carries the bundle's byte count, here the size of the written file; unlisted
    // numbers and entries without a bundle show 0.
    EXPECT_EQ(library.status(5), Status{Status::Available{fs::file_size(source() / "harp.tar.zst")}});

    // Without a source nothing can be installed, whatever the entry.
    library.load_reporting(3, playback);
    // With no source each request is refused at once, without a job and without asking for a
    // retry.
    library.load_reporting(5, playback);
    const Status not_here{Status::Failed{Kind::Refused, "it is not on this computer, and no instrument source is set"}};
    EXPECT_EQ(library.status(3), not_here);
    EXPECT_EQ(library.status(5), not_here);
    EXPECT_FALSE(library.has_pending());
    EXPECT_FALSE(library.wants_retry());
}

TEST_F(LibraryTest, AWantedInstrumentInstallsWhenTheCatalogueArrivesAndThenLoads) {
    fs::create_directories(source());
    Library library = open(folder_source());
    EXPECT_FALSE(library.message().has_value());
    // Wanted before any catalogue is known: the number stays wanted while the fetch fails.
    library.load_reporting(7, playback);
    ASSERT_TRUE(settle_all(library));
    // The source has no catalogue yet: the fetch's text is the message.
    ASSERT_TRUE(library.message().has_value());
    EXPECT_TRUE(library.message()->starts_with((source() / "catalog.json").string() + ": ")) << *library.message();
    EXPECT_TRUE(library.wanted().contains(7));
    EXPECT_TRUE(library.wants_retry());

    const std::string catalogue =
        catalogue_text({{7, "grand-piano", make_bundle("grand-piano", source() / "grand-piano.tar.zst", 3)}});
    write_file(source() / "catalog.json", catalogue);
    // After the retry the fetched catalogue is written to the instruments folder, and the wanted
    // number starts installing with no further request.
    library.retry();
    ASSERT_TRUE(settle(library, [&] { return !library.entries().empty(); }));
    EXPECT_FALSE(library.message().has_value());
    EXPECT_EQ(read_file(instruments() / "catalog.json"), catalogue);
    EXPECT_TRUE(std::holds_alternative<Status::Installing>(library.status(7).value));
    ASSERT_TRUE(settle_all(library));
    EXPECT_EQ(library.status(7), Status{Status::Present{}});
    EXPECT_TRUE(library.is_installed(7));
    // The bundle was made with 3 samples, so all 3 loaded and the instrument is playable.
    EXPECT_EQ(library.loading_states().at(7), (LoadingState{.done = 3, .total = 3, .playable = true}));
    EXPECT_FALSE(library.notes().contains(7));
    EXPECT_FALSE(library.wants_retry());

    const auto messages = received();
    // Three SamplesLoaded messages, then the Instrument message last, so the playback receives the
    // instrument only after its samples.
    ASSERT_EQ(messages.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::holds_alternative<feeder::message::SamplesLoaded>(messages[i]));
    ASSERT_TRUE(std::holds_alternative<feeder::message::Instrument>(messages[3]));
    EXPECT_EQ(std::get<feeder::message::Instrument>(messages[3]).number, 7u);

    // Released once the song stopped using it: the playback forgets it.
    EXPECT_TRUE(library.release(7, playback));
    EXPECT_FALSE(library.loading_states().contains(7));
    const auto forgotten = received();
    ASSERT_EQ(forgotten.size(), 1u);
    EXPECT_EQ(std::get<feeder::message::InstrumentRemoved>(forgotten[0]).number, 7u);
}

TEST_F(LibraryTest, FailureRecordsBlockLoadingUntilCleared) {
    const std::string piano = make_bundle("piano", temporary / "kept/piano.tar.zst");
    std::string wrong = piano;
    // The key `"sha256": "` is 11 characters long, so this overwrites the first four digest
    // characters and entry 2 no longer matches its file.
    wrong.replace(wrong.find("\"sha256\": \"") + 11, 4, "0000");
    // The source folder is missing: Unreachable. The catalogue copy is in
    // the instruments folder.
    write_file(instruments() / "catalog.json", catalogue_text({{1, "piano", piano}, {2, "wrong", wrong}}));
    // The source folder was never created, so both installs fail as Unreachable before any digest
    // is checked.
    Library library = open(folder_source());
    library.load_reporting(1, playback);
    library.load_reporting(2, playback);
    ASSERT_TRUE(settle_all(library));
    auto failed = std::get<Status::Failed>(library.status(1).value);
    EXPECT_EQ(failed.kind, Kind::Unreachable);
    EXPECT_EQ(failed.text, source().string() + ": No such file or directory");
    EXPECT_EQ(std::get<Status::Failed>(library.status(2).value).kind, Kind::Unreachable);
    EXPECT_TRUE(library.wants_retry());

    // Asking again does nothing while the record stands.
    library.load(1);
    EXPECT_FALSE(library.has_pending());

    // The next retry clears Unreachable; the wrong digest is Refused and
    // stays, retry or not.
    fs::create_directories(source());
    fs::copy_file(temporary / "kept/piano.tar.zst", source() / "piano.tar.zst");
    // Entry 2 names the same file with the altered digest, so once the source is reachable it
    // fails the check as Refused.
    library.retry();
    ASSERT_TRUE(settle_all(library));
    EXPECT_EQ(library.status(1), Status{Status::Present{}});
    EXPECT_EQ(library.status(2),
              (Status{Status::Failed{Kind::Refused, "the instrument file does not match the catalogue"}}));
    EXPECT_FALSE(library.wants_retry());
    // Retry clears only Unreachable records; with only a Refused one left, wants_retry is false
    // and the record survives.
    library.retry();
    ASSERT_TRUE(settle_all(library));
    EXPECT_EQ(std::get<Status::Failed>(library.status(2).value).kind, Kind::Refused);
}

TEST_F(LibraryTest, ADroppedBundleInstallsFromItsOwnFolder) {
    const std::string bundle = make_bundle("grand-piano", temporary / "downloads/grand-piano (12).tar.zst");
    write_file(instruments() / "catalog.json", catalogue_text({{12, "grand-piano", bundle}}));
    Library library = open(std::nullopt);

    // None of these paths has the accepted file's form, and each is refused with the same text
    // naming the file, without starting a job.
    const std::pair<const char*, const char*> unknown[] = {
        {"grand-piano (1a).tar.zst", "grand-piano (1a).tar.zst is not an instrument this studio knows"},
        {"grand-piano ().tar.zst", "grand-piano ().tar.zst is not an instrument this studio knows"},
        {"grand-piano.tar.gz", "grand-piano.tar.gz is not an instrument this studio knows"},
        {"organ.tar.zst", "organ.tar.zst is not an instrument this studio knows"},
        {"grand-piano.tar.zst", "grand-piano.tar.zst is not an instrument this studio knows"},  // no folder part
    };
    for (auto [name, text] : unknown) {
        // Only the bare name is passed without a folder, so it has no parent folder.
        const fs::path path = std::string(name) == "grand-piano.tar.zst" ? fs::path(name) : temporary / "downloads" / name;
        EXPECT_EQ(library.install(path), Answer(base::fail(std::string(text))))
            << name;
    }
    EXPECT_FALSE(library.has_pending());

    // The number comes from the dropped file, which installs from its own folder even though this
    // library has no source.
    EXPECT_EQ(library.install(temporary / "downloads/grand-piano (12).tar.zst"),
              Answer(12u));
    ASSERT_TRUE(settle_all(library));
    EXPECT_TRUE(library.is_installed(12));
    // Not wanted, so not loaded.
    EXPECT_FALSE(library.wanted().contains(12));
    EXPECT_TRUE(library.loading_states().empty());
    // Installed: a second drop answers the number and does nothing.
    EXPECT_EQ(library.install(temporary / "downloads/grand-piano (12).tar.zst"),
              Answer(12u));
    // A drop of an installed number answers its number and starts no job.
    EXPECT_FALSE(library.has_pending());
}

TEST_F(LibraryTest, ACancelledLoadIsForgottenOnlyAfterItsThreadStopped) {
    const std::string bundle = make_bundle("big", source() / "big.tar.zst", 80);
    write_file(instruments() / "catalog.json", catalogue_text({{4, "big", bundle}}));
    {
        // A first library with a source installs number 4; the scope ends it, so the second,
        // sourceless library finds the instrument already installed.
        Library installer = open(folder_source());
        installer.start_install(4, "big", *catalogue::parse_catalog(read_file(instruments() / "catalog.json"))->front().bundle,
                                folder_source(), instruments());
        ASSERT_TRUE(settle_all(installer));
        ASSERT_TRUE(installer.is_installed(4));
    }
    (void)processes->rows();
    // Opened without a source, so the load is its only job.
    Library library = open(std::nullopt);
    library.load_reporting(4, playback);
    // The load registers exactly one process row, labelled with the instrument's number.
    const auto rows = processes->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].process->label(),
              (processes::ProcessLabel{"process-loading-instrument", {{"instrument", "4"}}}));
    // The cancel goes through the process list; the library notices it on a later refresh.
    ASSERT_TRUE(processes->request_cancel(rows[0].id));
    ASSERT_TRUE(settle_all(library));
    // The library only forgets the number once the loading thread's process has ended.
    EXPECT_TRUE(rows[0].process->ended());
    EXPECT_FALSE(library.wanted().contains(4));
    EXPECT_FALSE(library.loading_states().contains(4));
    // Whatever arrived, the forget message comes last.
    const auto messages = received();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(std::get<feeder::message::InstrumentRemoved>(messages.back()).number, 4u);
    // Cancelling removes the load only; the installed instrument stays Present.
    EXPECT_EQ(library.status(4), Status{Status::Present{}});
}

TEST_F(LibraryTest, AnInstrumentWithNothingToLoadCanBeReleased) {
    write_file(instruments() / "catalog.json", catalogue_text({{6, "silent", make_bundle("silent", source() / "silent.tar.zst", 0)}}));
    Library library = open(folder_source());
    library.load_reporting(6, playback);
    ASSERT_TRUE(settle_all(library));
    // A bundle with 0 samples leaves a default LoadingState, and because the load has ended it can
    // be released.
    EXPECT_EQ(library.loading_states().at(6), LoadingState{});
    EXPECT_TRUE(library.release(6, playback));
    EXPECT_FALSE(library.loading_states().contains(6));
}

TEST_F(LibraryTest, AStoppedInstallationBlocksANewOneUntilItHasEnded) {
    network::testing::TestServer server;
    const std::string bundle = make_bundle("piano", source() / "piano.tar.zst");
    write_file(source() / "catalog.json", catalogue_text({{8, "piano", bundle}}));
    Library library = open(folder_source());
    // Settling first lets the catalogue arrive from the folder source.
    ASSERT_TRUE(settle_all(library));

    // An installation from a server that sends slowly, stopped by the person.
    formats::CatalogBundle slow{.path = "slow", .url = server.address("/slow/400000"), .bytes = 400000};
    // The install reads from the slow server instead of the catalogue's own bundle, so it is still
    // running when cancelled.
    library.start_install(8, "piano", slow, {InstrumentSource::Web{server.address("/")}}, instruments());
    auto rows = processes->rows();
    ASSERT_EQ(rows.size(), 1u);
    const auto first = rows[0].process;
    ASSERT_TRUE(processes->request_cancel(rows[0].id));
    // After the refresh the stopped job no longer counts as installing, so status shows the
    // catalogue entry's size again.
    library.refresh();
    EXPECT_EQ(library.status(8), Status{Status::Available{fs::file_size(source() / "piano.tar.zst")}});

    // Asked for again at once: no second job while the first still runs.
    library.load_reporting(8, playback);
    // The drop is accepted with its number, but the request waits behind the stopping
    // installation.
    EXPECT_EQ(library.install(source() / "piano.tar.zst"), Answer(8u));
    // These checks only hold while the stopped thread is still running; after it ends, the waiting
    // install may already have started.
    if (!first->ended()) {
        // The stopped one's row went at once, and no second row came.
        EXPECT_TRUE(processes->rows().empty());
        EXPECT_FALSE(std::holds_alternative<Status::Installing>(library.status(8).value));
    }
    // Once the first process has ended, the waiting request installs the instrument.
    ASSERT_TRUE(settle(library, [&] { return library.is_installed(8) && !library.has_pending(); }));
    EXPECT_TRUE(first->ended());
    EXPECT_EQ(library.status(8), Status{Status::Present{}});
}

TEST_F(LibraryTest, ADamagedPublishedCatalogueInstallsNothing) {
    const std::string bundle = make_bundle("piano", source() / "piano.tar.zst");
    // An entry whose folder name the published-catalogue check rejects.
    std::string catalogue = catalogue_text({{1, "..\\u0000", bundle}});
    write_file(source() / "catalog.json", catalogue);
    Library library = open(folder_source());
    library.load_reporting(1, playback);
    ASSERT_TRUE(settle_all(library));
    ASSERT_TRUE(library.message().has_value());
    EXPECT_TRUE(library.message()->starts_with("the published catalogue is damaged: ")) << *library.message();
    EXPECT_TRUE(library.entries().empty());
    // A rejected catalogue is not copied, and the wanted number starts no installation.
    EXPECT_FALSE(fs::exists(instruments() / "catalog.json"));
    EXPECT_TRUE(processes->rows().empty());
}

TEST_F(LibraryTest, TheCatalogueIsFetchedOverPlainHttpFromThisComputer) {
    network::testing::TestServer server;
    const std::string catalogue = catalogue_text({{2, "organ", std::nullopt}});
    write_file(source() / "catalog.json", catalogue);
    // The Web source's address makes the test server send the catalogue file from the source
    // folder.
    Library library = open(InstrumentSource{InstrumentSource::Web{server.address("/file?" + (source() / "catalog.json").string())}});
    ASSERT_TRUE(settle_all(library));
    EXPECT_FALSE(library.message().has_value());
    ASSERT_EQ(library.entries().size(), 1u);
    EXPECT_EQ(read_file(instruments() / "catalog.json"), catalogue);
    library.load_reporting(2, playback);
    // An entry without a bundle cannot be installed from a Web source, so the request is refused
    // at once.
    EXPECT_EQ(library.status(2), (Status{Status::Failed{Kind::Refused, "it is not published as one file"}}));
}

}  // namespace
}  // namespace morvalet::instruments
