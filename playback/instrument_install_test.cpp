/*
 * Checks install_bundle and install_job against bundles built by the system's tar in a temporary
 * folder, comparing outcome kinds and texts and checking that refused or cancelled installs leave
 * folder listings unchanged. The Install fixture provides a source folder, an instruments folder
 * and catalogue entries whose digest sha256sum computed. InstallOverHttp reuses it with a test
 * server shared by the suite for web sources. The source file name check is tested on its own.
 */
#include "playback/instrument_install.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "network/test_server_for_tests.hpp"

namespace morvalet::instruments {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;
using Kind = InstallOutcome::Kind;

// Parent folders are made first so nested names such as low/A0.flac can be written.
void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads the whole file; a missing file gives an empty string.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Two notes, one in a subfolder, so installs must keep nested folders; make_bundle can cut the
// second note out.
constexpr std::string_view manifest_json = R"({
  "id": "grand-piano", "name": "Grand piano", "category": "keys", "description": "d",
  "source": "s", "license": "l", "licenseUrl": "lu", "sourceUrl": "su", "sampleRate": 48000,
  "layers": [[0, 1, 1]],
  "notes": [["C4-soft.flac", 60, 0], ["low/A0.flac", 21, 0]],
  "pitchMapping": "nearest", "articulation": {"kind": "one-shot"},
  "lowestPitch": 21, "highestPitch": 108, "gain": 1})";

// Every name under a folder, so a test can tell that nothing changed.
std::set<std::string> listing(const fs::path& folder) {
    // With the error code a missing folder gives an empty set instead of throwing.
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); ++it)
        names.insert(fs::relative(it->path(), folder).string());
    return names;
}

// A source folder, an instruments folder beside it, and bundles made by the
// system's tar; the catalogue's digest is the one sha256sum gives.
class Install : public ::testing::Test {
protected:
    fs::path source() const { return temporary / "source"; }
    fs::path instruments() const { return temporary / "instruments"; }

    void SetUp() override {
        fs::create_directories(source());
        fs::create_directories(instruments());
        // A file beside the instruments folder lets tests show that nothing outside it was
        // touched.
        write_file(temporary / "beside.txt", "keep");
    }

    // Writes a bundle into the source folder and gives its catalogue entry.
    formats::CatalogBundle make_bundle(const std::string& name, bool with_low = true) {
        TemporaryFolder work;
        std::string manifest(manifest_json);
        // The removed text, ", [\"low/A0.flac\", 21, 0]", is 24 characters, so the manifest stays
        // valid JSON and lists only files the bundle holds.
        if (!with_low) manifest.replace(manifest.find(", [\"low/A0.flac\", 21, 0]"), 24, "");
        write_file(work / "grand-piano/manifest.json", manifest);
        write_file(work / "grand-piano/C4-soft.flac", "soft");
        if (with_low) write_file(work / "grand-piano/low/A0.flac", "low");
        fs::path out = source() / name;
        // The archive's top level is the grand-piano folder itself.
        std::string command = "tar --zstd -cf '" + out.string() + "' -C '" + work.path().string() + "' grand-piano";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return entry_for(name);
    }

    formats::CatalogBundle entry_for(const std::string& name) {
        // Size from the file on disk and digest from sha256sum, so the entry matches exactly
        // unless a test alters it.
        formats::CatalogBundle bundle{.path = name, .bytes = fs::file_size(source() / name)};
        std::string hex = base::testing::command_output("sha256sum '" + (source() / name).string() + "'").substr(0, 64);
        for (std::size_t i = 0; i < 32; ++i)
            bundle.sha256[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
        return bundle;
    }

    InstallOutcome install(const formats::CatalogBundle& bundle, const std::string& folder = "grand-piano",
                           processes::Process* process = nullptr) {
        // process may be null; expected is the catalogue's size.
        TransferProgress progress{.process = process, .expected = bundle.bytes};
        return install_bundle(instruments(), folder, bundle, folder_source, progress);
    }

    TemporaryFolder temporary;
    // Declared after temporary, so members are initialised in that order and the folder exists
    // before its path is used here.
    settings::InstrumentSource folder_source{settings::InstrumentSource::Folder{(temporary / "source").string()}};
};

TEST(SourceFileName, AcceptsOnlyPlainRelativeNames) {
    for (std::string name : {"a", "piano.tar.zst", "bundles/piano.tar.zst", "a.b/c..d"})
        EXPECT_TRUE(check_source_file_name(name)) << name;
    // Refused: empty, absolute, dot segments, empty segments, a trailing slash, colons,
    // backslashes and embedded NULs.
    const std::string refused[] = {"", "/a", ".", "..", "a/..", "../a", "a//b", "a/", "./a",
                                   "a:b", "a\\b", std::string("..\0", 3), std::string("a\0b", 3)};
    for (const std::string& name : refused) {
        auto checked = check_source_file_name(name);
        ASSERT_FALSE(checked) << name;
        EXPECT_EQ(checked.error().kind, Kind::Refused);
    }
    EXPECT_EQ(check_source_file_name("a:b").error().text, "a:b is not a file of the instrument source");
    // A NUL or line break never makes the one-line text end early.
    EXPECT_EQ(check_source_file_name(std::string("..\0", 3)).error().text,
              "\"..\\0\" is not a file of the instrument source");
}

TEST_F(Install, PutsTheInstrumentInPlaceAndReplacesItWhole) {
    // A leftover .arriving folder must neither stop the install nor survive it.
    write_file(instruments() / "grand-piano.arriving/left-over", "old");
    auto first = install(make_bundle("piano.tar.zst"));
    ASSERT_EQ(first, InstallOutcome::installed()) << first.text;
    // The listing shows only the instrument's own files: no .arriving sibling remains.
    EXPECT_EQ(listing(instruments()),
              (std::set<std::string>{"grand-piano", "grand-piano/manifest.json", "grand-piano/C4-soft.flac",
                                     "grand-piano/low", "grand-piano/low/A0.flac"}));
    EXPECT_EQ(read_file(instruments() / "grand-piano/manifest.json"), manifest_json);
    EXPECT_EQ(read_file(instruments() / "grand-piano/low/A0.flac"), "low");

    // The new bundle no longer has low/A0.flac: nor has the reinstalled folder.
    auto second = install(make_bundle("piano2.tar.zst", /*with_low=*/false));
    ASSERT_EQ(second.kind, Kind::Installed) << second.text;
    EXPECT_FALSE(fs::exists(instruments() / "grand-piano/low/A0.flac"));
    EXPECT_TRUE(fs::exists(instruments() / "grand-piano/C4-soft.flac"));
    EXPECT_FALSE(fs::exists(instruments() / "grand-piano.arriving"));
}

TEST_F(Install, ReplacesALinkInTheFinalPlaceWithoutFollowingIt) {
    write_file(temporary / "elsewhere/precious", "keep");
    // The final place is a link to another folder, which must be replaced while the linked
    // folder's file stays.
    fs::create_directory_symlink(temporary / "elsewhere", instruments() / "grand-piano");
    auto outcome = install(make_bundle("piano.tar.zst"));
    ASSERT_EQ(outcome.kind, Kind::Installed) << outcome.text;
    EXPECT_FALSE(fs::is_symlink(instruments() / "grand-piano"));
    EXPECT_EQ(read_file(temporary / "elsewhere/precious"), "keep");
}

TEST_F(Install, RefusesWhatDoesNotMatchTheCatalogueAndLeavesTheFolderAsItWas) {
    // 999 and 1001 bytes around a catalogue size of 1000 hit both the short and the long refusal.
    write_file(source() / "short", std::string(999, 'b'));
    write_file(source() / "long", std::string(1001, 'b'));
    auto bundle = make_bundle("piano.tar.zst");
    ASSERT_EQ(install(bundle).kind, Kind::Installed);
    const auto before = listing(instruments());

    formats::CatalogBundle wrong_digest = bundle;
    // One bit of the last byte: size and format stay right, so only the digest check can refuse.
    wrong_digest.sha256[31] ^= 1;
    struct Case {
        formats::CatalogBundle bundle;
        std::string text;
    };
    const Case cases[] = {
        {{.path = "short", .bytes = 1000}, "the instrument file is 999 bytes, the catalogue says 1000"},
        {{.path = "long", .bytes = 1000}, "more than the 1000 bytes expected"},
        {wrong_digest, "the instrument file does not match the catalogue"},
    };
    for (const Case& c : cases) {
        // Outcomes are compared whole, so each text must match exactly.
        EXPECT_EQ(install(c.bundle), InstallOutcome::refused(c.text)) << c.bundle.path;
        EXPECT_EQ(listing(instruments()), before);
    }
    // A bundle that is not an archive at all: the bundle reader's refusal.
    write_file(source() / "junk", "not a bundle");
    // The junk file's entry has its true size and digest, so only unpacking can refuse it.
    auto junk = install(entry_for("junk"));
    EXPECT_EQ(junk.kind, Kind::Refused);
    EXPECT_EQ(listing(instruments()), before);
}

TEST_F(Install, TellsAMissingSourceFromAMissingFile) {
    // A missing file in a present folder is Refused, with the path and the system's message.
    auto missing_file = install({.path = "absent.tar.zst", .bytes = 10});
    EXPECT_EQ(missing_file, InstallOutcome::refused((source() / "absent.tar.zst").string() +
                                                     ": No such file or directory"));
    // A FIFO in a bundle's place is refused, never waited on.
    ASSERT_EQ(::mkfifo((source() / "pipe").c_str(), 0600), 0);
    auto pipe = install({.path = "pipe", .bytes = 10});
    EXPECT_EQ(pipe.kind, Kind::Refused) << pipe.text;

    // With the whole folder gone the same request becomes Unreachable, the kind the library
    // retries.
    fs::remove_all(source());
    auto missing_folder = install({.path = "absent.tar.zst", .bytes = 10});
    EXPECT_EQ(missing_folder, InstallOutcome::unreachable(source().string() + ": No such file or directory"));
}

TEST_F(Install, RefusesBadNamesWithoutTouchingTheDisk) {
    auto bundle = make_bundle("piano.tar.zst");
    const auto before = listing(temporary.path());
    // Each folder name, including one with a NUL and one climbing out with a/../.., gets the text
    // of the source file name check.
    const std::string folders[] = {"..", ".", "", "a:b", "a\\b", std::string("..\0", 3), "/a", "a/../.."};
    for (const std::string& folder : folders) {
        auto outcome = install(bundle, folder);
        EXPECT_EQ(outcome.kind, Kind::Refused) << folder;
        EXPECT_NE(outcome.text.find("is not a file of the instrument source"), std::string::npos);
    }
    formats::CatalogBundle bad_path = bundle;
    // A bundle path climbing out of the source folder to the file beside it.
    bad_path.path = "../beside.txt";
    EXPECT_EQ(install(bad_path).kind, Kind::Refused);
    // The whole temporary folder is compared, not only the instruments folder.
    EXPECT_EQ(listing(temporary.path()), before);
    EXPECT_EQ(read_file(temporary / "beside.txt"), "keep");
}

TEST_F(Install, RefusesAnImpossibleSizeBeforeFetching) {
    // The source folder is gone, so any fetch would be Unreachable.
    fs::remove_all(source());
    // max_bundle_bytes is 257 << 20 = 269484032; one more is refused, and Refused rather than
    // Unreachable shows the size was checked before any fetch.
    auto outcome = install({.path = "huge.tar.zst", .bytes = max_bundle_bytes + 1});
    EXPECT_EQ(outcome.kind, Kind::Refused);
    EXPECT_NE(outcome.text.find("more than the 269484032 bytes"), std::string::npos) << outcome.text;
}

TEST_F(Install, TheJobSendsItsOutcomeAndEndsItsProcess) {
    // Listed and cancellable, as the library starts its installs.
    auto process = std::make_shared<processes::Process>(processes::ProcessLabel{"process-installing-instrument", {}},
                                                        processes::ProcessFlags{.listed = true, .cancellable = true});
    std::promise<InstallOutcome> sent;
    auto received = sent.get_future();
    InstallRequest request{.instrument = 7, .folder = "grand-piano", .bundle = make_bundle("piano.tar.zst"),
                           .source = folder_source, .instruments_folder = instruments()};
    // The thread gets its own copy of the request and the moved promise.
    std::thread job(install_job, request, std::move(sent), process);
    job.join();
    EXPECT_EQ(received.get().kind, Kind::Installed);
    // Ended with no outcome text and full progress.
    EXPECT_TRUE(process->ended());
    EXPECT_EQ(process->outcome(), std::nullopt);
    EXPECT_EQ(process->progress(), 1.0f);
}

class InstallOverHttp : public Install {
protected:
    // One server for the whole suite, made before its first test and deleted after its last.
    static void SetUpTestSuite() { server = new network::testing::TestServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    // The bundle is taken by value so each call sets its own address; the source's catalogue
    // address is the same in every case.
    InstallOutcome install_from(formats::CatalogBundle bundle, std::string url, processes::Process* process = nullptr) {
        bundle.url = std::move(url);
        TransferProgress progress{.process = process, .expected = bundle.bytes};
        settings::InstrumentSource web{settings::InstrumentSource::Web{server->address("/catalog.json")}};
        return install_bundle(instruments(), "grand-piano", bundle, web, progress);
    }
    static network::testing::TestServer* server;
};
network::testing::TestServer* InstallOverHttp::server = nullptr;

TEST_F(InstallOverHttp, InstallsAndReportsWhatTheServerDid) {
    auto bundle = make_bundle("piano.tar.zst");
    // The query names the bundle's path on disk for the test server to send.
    auto outcome = install_from(bundle, server->address("/file?" + (source() / "piano.tar.zst").string()));
    ASSERT_EQ(outcome.kind, Kind::Installed) << outcome.text;
    EXPECT_EQ(read_file(instruments() / "grand-piano/C4-soft.flac"), "soft");

    std::string missing = server->address("/status/404");
    // A 404 answer is Refused, with the address and the status in the text.
    EXPECT_EQ(install_from(bundle, missing), InstallOutcome::refused(missing + ": the server answered 404"));

    std::string closing = server->address("/close");
    auto closed = install_from(bundle, closing);
    // A connection closed by the server is Unreachable.
    EXPECT_EQ(closed.kind, Kind::Unreachable);
    EXPECT_TRUE(closed.text.starts_with(closing + " cannot be reached: the server cannot be reached: ")) << closed.text;

    // A plain http address is Unreachable as well.
    auto insecure = install_from(bundle, "http://example.org/piano.tar.zst");
    EXPECT_EQ(insecure.kind, Kind::Unreachable);

    // make_bundle's entry has no address, so a web source refuses it.
    formats::CatalogBundle no_url = bundle;
    TransferProgress progress;
    settings::InstrumentSource web{settings::InstrumentSource::Web{server->address("/catalog.json")}};
    EXPECT_EQ(install_bundle(instruments(), "grand-piano", no_url, web, progress),
              InstallOutcome::refused("the catalogue gives no address for piano.tar.zst"));
}

TEST_F(InstallOverHttp, ACancelDuringTheTransferWritesNothing) {
    auto process = std::make_shared<processes::Process>(processes::ProcessLabel{"process-installing-instrument", {}},
                                                        processes::ProcessFlags{.listed = true, .cancellable = true});
    std::thread canceller([&] {
        // The stop is asked for 300 ms in, while the 200000-byte transfer is still running.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        process->request_stop();
    });
    auto outcome = install_from({.path = "slow", .bytes = 200000}, server->address("/slow/200000"), process.get());
    canceller.join();
    EXPECT_EQ(outcome, InstallOutcome::cancelled());
    // Not even an .arriving folder is left behind.
    EXPECT_TRUE(listing(instruments()).empty());
    auto fraction = process->progress();
    // Progress was reported part way: above zero and below one.
    ASSERT_TRUE(fraction);
    EXPECT_GT(*fraction, 0.0f);
    EXPECT_LT(*fraction, 1.0f);
}

}  // namespace
}  // namespace morvalet::instruments
