/*
 * Tests that instrument_choices gives each catalogue entry the state its load or installation
 * reaches, and that it drops entries without a number. A Shelf builds a temporary instruments
 * folder, fills it by hand and opens a library on it. The library's install source points at a
 * folder that does not exist. Loads are requested through a playback channel, and settle polls the
 * library until its jobs finish.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "playback/instrument_fixture_for_tests.hpp"
#include "playback/instrument_library.hpp"
#include "views/view_model/instrument_choices.hpp"

namespace morvalet::studio {
namespace instrument_choices_test {

namespace fs = std::filesystem;

// An instruments folder with a catalogue copy and some instruments put in
// place by hand, and a source folder that does not exist.
struct Shelf {
    // The instruments folder and the missing source folder both live under this folder.
    base::testing::TemporaryFolder temporary;
    std::shared_ptr<processes::ProcessList> processes = std::make_shared<processes::ProcessList>();
    // Loads report through the first half of this channel; the second half is held only so the
    // channel stays whole.
    std::pair<instruments::PlaybackSender, ring::Receiver<feeder::FeederMessage>> playback =
        ring::make_channel<feeder::FeederMessage>();

    fs::path folder() const { return temporary / "instruments"; }
    // Writes a manifest for `notes` samples and the files n0.wav up to n(notes-1).wav beside it.
    void place(const std::string& name, int notes) {
        using instruments::testing::write_file;
        write_file(folder() / name / "manifest.json", instruments::testing::manifest_of(name, notes));
        for (int i = 0; i < notes; ++i) write_file(folder() / name / ("n" + std::to_string(i) + ".wav"), instruments::testing::wav());
    }
    instruments::Library open() {
        return instruments::Library::open(
            folder(), instruments::InstrumentSource{instruments::InstrumentSource::Folder{(temporary / "gone").string()}},
            processes);
    }
    // Refreshes every 2 ms until nothing is pending, then once more so the last results land.
    // Returns false if the hang deadline passes first.
    static bool settle(instruments::Library& library) {
        const auto deadline = base::testing::hang_deadline_from_now();
        while (library.has_pending()) {
            library.refresh();
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        library.refresh();
        return true;
    }
};

TEST(InstrumentChoices, EachEntryWithTheStateItsLoadOrInstallationGives) {
    using Code = InstrumentState::Code;
    Shelf shelf;
    // Only instrument 4 has a bundle, so it can only be installed from the source folder.
    const std::string bundle = R"({"path": "far.tar.zst", "bytes": 10, "sha256": ")" + std::string(64, '0') + "\"}";
    instruments::testing::write_file(shelf.folder() / "catalog.json",
                                     instruments::testing::catalogue_text({{1, "small", std::nullopt},
                                                                          {2, "big", std::nullopt},
                                                                          {3, "broken", std::nullopt},
                                                                          {4, "far", bundle},
                                                                          {5, "absent", std::nullopt},
                                                                          {6, "kept", std::nullopt}}));
    shelf.place("small", 2);
    shelf.place("big", 80);
    shelf.place("kept", 1);
    // A manifest that cannot be parsed makes instrument 3's load fail.
    instruments::testing::write_file(shelf.folder() / "broken" / "manifest.json", "{");
    instruments::Library library = shelf.open();
    // Instrument 1 loads, 3 fails, and 4 is not on disk and its source cannot be reached.
    for (const std::uint32_t number : {1u, 3u, 4u}) library.load_reporting(number, shelf.playback.first);
    ASSERT_TRUE(Shelf::settle(library));
    // Asked for now: its job has not told how many files it has.
    library.load_reporting(2, shelf.playback.first);

    const std::vector<InstrumentChoice> choices = instrument_choices(library.entries(), library);
    ASSERT_EQ(choices.size(), 6u);
    // Expected states by catalogue number. Instrument 2 is still loading, 5 has neither files nor
    // a bundle, and 6 has files but was never asked for. No entry reports progress.
    const std::pair<Code, float> expected[] = {
        {Code::ready, 0.0f},        {Code::loading, 0.0f},   {Code::failed, 0.0f},
        {Code::unreachable, 0.0f},  {Code::not_installed, 0.0f}, {Code::available, 0.0f},
    };
    for (std::size_t i = 0; i < choices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(choices[i].number, i + 1);
        EXPECT_EQ(choices[i].state.code, expected[i].first);
        EXPECT_EQ(choices[i].state.progress, expected[i].second);
    }
    // The first entry's group and license link come from the fixture's catalogue text.
    EXPECT_EQ(choices[0].group, "keys");
    EXPECT_EQ(choices[0].license_url, "https://example.org/l");
    // Once settled, the late load of instrument 2 finishes as ready.
    ASSERT_TRUE(Shelf::settle(library));
    EXPECT_EQ(instrument_state(library, 2).code, Code::ready);
}

TEST(InstrumentChoices, AnEntryWithoutANumberIsLeftOut) {
    Shelf shelf;
    instruments::Library library = shelf.open();
    // The entries are passed in directly, so the library's own catalogue plays no part in them.
    std::vector<formats::CatalogEntry> entries(3);
    entries[0].number = 0;
    entries[0].name = "Unnumbered";
    entries[1].number = 9;
    entries[1].name = "Marimba";
    entries[1].category = formats::InstrumentCategory::Mallets;
    entries[1].source = "recorded in a hall";
    entries[1].license = "CC0";
    entries[2].number = 4;
    entries[2].name = "Kit";
    entries[2].category = formats::InstrumentCategory::Drums;
    const auto choices = instrument_choices(entries, library);
    // Number 0 is dropped. The rest keep their input order, 9 before 4, rather than being sorted.
    ASSERT_EQ(choices.size(), 2u);
    // An entry the library has no files or bundle for is not_installed, and its category appears
    // as a lower-case group.
    EXPECT_EQ(choices[0], (InstrumentChoice{"Marimba", "mallets", "", "recorded in a hall", "CC0", "",
                                            {InstrumentState::Code::not_installed}, 9}));
    EXPECT_EQ(choices[1].group, "drums");
}

}  // namespace instrument_choices_test
}  // namespace morvalet::studio
