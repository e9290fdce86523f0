/*
 * Checks kept-data sizes and clearing against a real folder tree built under the test fixture's
 * folder. Each size is compared with an outside count made by find and awk, and also with exact
 * totals worked out from the files fill() writes. The tests cover a studio without home folders,
 * which kinds clearing empties and which it leaves, store folders that are links, and clearing the
 * journal.
 */
#include "views/view_model/kept_data.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/command_output_for_tests.hpp"
#include "diagnostics/crash_store.hpp"
#include "diagnostics/journal.hpp"

namespace morvalet::studio {
namespace kept_data_test {

namespace fs = std::filesystem;

// Creates any missing parent folders and writes `count` bytes of 'x', replacing a file that
// already exists.
void write_bytes(const fs::path& file, std::size_t count) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(count, 'x');
}

// Bytes of the regular files under `folder` as find(1) and awk count them.
std::uint64_t outside_count(const fs::path& folder) {
    // find prints the size of each regular file, and awk sums them. By default find does not
    // follow links. Empty output is read as zero, because stoull throws on an empty string.
    const std::string out = base::testing::command_output(
        "find '" + folder.string() + "' -type f -printf '%s\\n' 2>/dev/null | awk '{s+=$1} END {printf \"%d\", s}'");
    return out.empty() ? 0 : std::stoull(out);
}

// store() is the content store of the project the fixture opens, and home_folder names one of the
// home folders under the fixture's folder.
struct KeptData : ::testing::Test {
    testing::StudioFixture fixture;
    fs::path store() const { return fixture.folder / "song" / "objects"; }
    fs::path home_folder(const char* name) const { return fixture.folder / name; }

    // A little of everything the storage page lists.
    void fill() {
        // The three project files add up to 1000 + 70000 + 12 = 71012 bytes, the total the first
        // test expects.
        write_bytes(home_folder("projects") / "one" / "song.morvalet", 1000);
        write_bytes(home_folder("projects") / "one" / "objects" / "chunks" / "ab" / "c", 70000);
        write_bytes(home_folder("projects") / "two" / "song.morvalet", 12);
        // A real stored crash report has a size that is not known ahead, so the tests measure it
        // with the outside count.
        auto report = diagnostics::CrashReport::create(diagnostics::Crashed::unknown(), {}, {}, 0);
        ASSERT_TRUE(crash::store_report(home_folder("journal"), report));
        // This file sits one folder deeper, so the outside count includes its 500 bytes but the
        // crash report size does not.
        write_bytes(home_folder("journal") / "crashes" / "inner" / "not-counted", 500);
        // The two prepared files add up to 4096 + 100 = 4196 bytes.
        write_bytes(store() / "prepared" / "ab" / "ab12.pcm", 4096);
        write_bytes(store() / "prepared" / "cd" / "cd34.pcm", 100);
        write_bytes(store() / "analysis" / "ab" / "ab12.json", 321);
        // This file lies outside prepared and analysis, so it must survive clearing.
        write_bytes(store() / "chunks" / "ab" / "kept", 77);
        write_bytes(home_folder("cache") / "plugins.json", 55);
        // This is the default instruments folder, used while the settings name none.
        write_bytes(home_folder("local") / "instruments" / "piano" / "a.flac", 900);
    }
};

TEST_F(KeptData, SizesAgreeWithAnOutsideCountKindByKind) {
    fill();
    auto studio = fixture.open();
    const auto sizes = studio->kept_data_sizes();
    ASSERT_EQ(sizes.size(), kept_data_kind_count);
    for (std::size_t n = 0; n < sizes.size(); ++n) {
        EXPECT_EQ(sizes[n].kind, static_cast<KeptDataKind>(n));
        // Only the first entry, Projects, carries a place.
        EXPECT_EQ(sizes[n].place.has_value(), n == 0);
    }
    EXPECT_EQ(*sizes[0].place, document::display_path(home_folder("projects"), fs::path(std::getenv("HOME"))));
    EXPECT_EQ(sizes[0].bytes, outside_count(home_folder("projects")));
    EXPECT_EQ(sizes[0].bytes, 71012u);
    // Only the report files directly in the folder count.
    const auto crashes = outside_count(home_folder("journal") / "crashes");
    // Removing the nested file's 500 bytes from the outside count leaves only the report files
    // directly in the crashes folder.
    EXPECT_EQ(sizes[2].bytes, crashes - 500);
    EXPECT_GT(sizes[2].bytes, 0u);
    EXPECT_EQ(sizes[3].bytes, outside_count(store() / "prepared"));
    EXPECT_EQ(sizes[3].bytes, 4196u);
    EXPECT_EQ(sizes[4].bytes, outside_count(store() / "analysis"));
    EXPECT_EQ(sizes[4].bytes, 321u);
    EXPECT_EQ(sizes[5].bytes, 55u);
    EXPECT_EQ(sizes[6].bytes, 900u);

    // The instruments folder the settings name replaces the home's.
    write_bytes(fixture.folder / "elsewhere" / "kit" / "b.flac", 40);
    // The setting is changed after opening, and the next call picks it up, so only the 40-byte
    // file is counted.
    studio->settings.instruments_folder = fixture.folder / "elsewhere";
    EXPECT_EQ(studio->kept_data_sizes()[6].bytes, 40u);
}

// Even with fill() having written every file, the sizes are zero and the place still points under
// the scratch folder.
TEST_F(KeptData, WithoutHomeFoldersEverySizeIsZeroAndNothingIsCleared) {
    fixture.with_home = false;
    fill();
    auto studio = fixture.open();
    const auto sizes = studio->kept_data_sizes();
    ASSERT_EQ(sizes.size(), kept_data_kind_count);
    for (const auto& size : sizes) EXPECT_EQ(size.bytes, 0u);
    EXPECT_EQ(sizes[0].place, document::display_path(fixture.scratch() / "projects", fs::path(std::getenv("HOME"))));

    // The byte total of the whole fixture tree must be the same after trying to clear every kind.
    const auto before = outside_count(fixture.folder.path());
    for (std::size_t n = 0; n < kept_data_kind_count; ++n) studio->clear_kept_data(static_cast<KeptDataKind>(n));
    EXPECT_EQ(outside_count(fixture.folder.path()), before);
}

TEST_F(KeptData, ClearingEmptiesOnlyTheKindsThatCanBeCleared) {
    fill();
    auto studio = fixture.open();
    const auto before = studio->kept_data_sizes();

    // Projects and instruments are never cleared.
    studio->clear_kept_data(KeptDataKind::Projects);
    studio->clear_kept_data(KeptDataKind::Instruments);
    // Comparing whole vectors also checks each place and kind, not only the byte counts.
    EXPECT_EQ(studio->kept_data_sizes(), before);

    studio->clear_kept_data(KeptDataKind::Prepared);
    studio->clear_kept_data(KeptDataKind::Analysis);
    studio->clear_kept_data(KeptDataKind::PluginList);
    studio->clear_kept_data(KeptDataKind::CrashReports);
    const auto after = studio->kept_data_sizes();
    // Indexing by the kind's number relies on entry n holding kind n.
    for (auto kind : {KeptDataKind::CrashReports, KeptDataKind::Prepared, KeptDataKind::Analysis,
                      KeptDataKind::PluginList})
        EXPECT_EQ(after[static_cast<std::size_t>(kind)].bytes, 0u);
    // The store folders themselves stay, and so does the rest of the store.
    EXPECT_TRUE(fs::is_directory(store() / "prepared"));
    EXPECT_TRUE(fs::is_directory(store() / "analysis"));
    EXPECT_TRUE(fs::exists(store() / "chunks" / "ab" / "kept"));
    EXPECT_FALSE(fs::exists(home_folder("cache") / "plugins.json"));
    EXPECT_TRUE(crash::list_reports(home_folder("journal")).empty());
    // Entries 0 and 6, Projects and Instruments, are unchanged.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[6], before[6]);
}

// Here prepared is a link to a folder of the person's music. lstat sees the link, so nothing is
// counted and the music file survives clearing.
TEST_F(KeptData, AStoreFolderThatIsALinkIsNeitherCountedNorCleared) {
    write_bytes(fixture.folder / "music" / "mine.flac", 2000);
    fs::create_directories(store());
    fs::create_directory_symlink(fixture.folder / "music", store() / "prepared");
    // A whole store that is a link elsewhere is not entered either.
    write_bytes(fixture.folder / "other-store" / "analysis" / "x.json", 10);
    auto studio = fixture.open();
    EXPECT_EQ(studio->kept_data_sizes()[3].bytes, 0u);
    studio->clear_kept_data(KeptDataKind::Prepared);
    EXPECT_TRUE(fs::exists(fixture.folder / "music" / "mine.flac"));

    // The link and the emptied store are removed, and the store itself becomes a link. Its
    // analysis folder is real, but the store check still refuses it.
    fs::remove(store() / "prepared");
    fs::remove(store());
    fs::create_directory_symlink(fixture.folder / "other-store", store());
    EXPECT_EQ(studio->kept_data_sizes()[4].bytes, 0u);
    studio->clear_kept_data(KeptDataKind::Analysis);
    EXPECT_TRUE(fs::exists(fixture.folder / "other-store" / "analysis" / "x.json"));
}

TEST_F(KeptData, ClearingTheJournalLeavesOnlyItsNote) {
    // Opens a journal in the home's journal folder, so the line written next lands in the file
    // this test measures.
    ASSERT_TRUE(journal::open(home_folder("journal"), 1 << 20, 2));
    journal::write_line(journal::Level::Info, "studio", std::string(5000, 'a'));
    auto studio = fixture.open();
    // Entry 1 is Journal.
    const auto before = studio->kept_data_sizes()[1].bytes;
    EXPECT_GT(before, 5000u);
    studio->clear_kept_data(KeptDataKind::Journal);
    const auto after = studio->kept_data_sizes()[1].bytes;
    // After clearing, only a short note stays, well under 200 bytes, and the log's text contains
    // the clearing message.
    EXPECT_LT(after, 200u);
    EXPECT_NE(base::testing::command_output("cat '" + (home_folder("journal") / "journal.log").string() + "'")
                  .find("cleared by the person"),
              std::string::npos);
}

}  // namespace kept_data_test
}  // namespace morvalet::studio
