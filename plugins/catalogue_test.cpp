/*
 * Tests the catalogue. It checks a golden-file round trip and the write failures, that every
 * damaged input reads as an empty catalogue, and how refresh and update reuse or rescan entries.
 * The Refresh fixture makes three seven-byte plug-in files, points HOME at an empty folder and
 * unsets CLAP_PATH. It runs a fake host script that appends one line per scanned file to the log
 * named by FAKE_SCAN_LOG. scans() counts and deletes that log, so each call reports only the scans
 * since the one before.
 */
#include "plugins/catalogue.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "plugins/testing_for_tests.hpp"

namespace morvalet::catalogue {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;
using protocol::PluginDescriptor;
using protocol::PluginFormat;
using protocol::ScanOutcome;

// A missing file gives an empty string, because the failed stream's iterators are equal at once.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncates and writes the exact bytes, with no newline added.
void write_file(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

// Covers an escaped quote in a name, an empty plug-in list, a failed outcome, and modified at 0
// and at the largest 64-bit unsigned value, so both integer ends must survive the round trip.
const Catalogue golden{{
    {"/usr/lib/clap/Synth.clap", 1765843200, 52480,
     ScanOutcome{ScanOutcome::Plugins{
         {PluginDescriptor{PluginFormat::clap, "com.example.synth", "Synth \"One\"", "Example", "1.0.2", true}}}}},
    {"/usr/lib/vst3/Empty.vst3", 0, 4096, ScanOutcome{ScanOutcome::Plugins{}}},
    {"/usr/lib/vst3/Broken.vst3", 18446744073709551615ull, 1,
     ScanOutcome::failed("The plugin crashed while being read.")},
}};

TEST(Catalogue, WritesTheGoldenFileAndReadsItBack) {
    TemporaryFolder folder;
    const fs::path path = folder / "plugins.json";
    ASSERT_TRUE(write_catalogue(golden, path));
    // A byte-for-byte comparison with the checked-in file, so any change in layout or key order
    // fails.
    EXPECT_EQ(read_file(path), read_file(fs::path(MORVALET_TESTDATA) / "catalogue.json"));
    // jq acts as an independent JSON parser. Its -e flag makes the exit status 0 only when the
    // expression is true, and it must be on PATH.
    EXPECT_EQ(std::system(("jq -e '.entries | length == 3' " + path.native() + " > /dev/null").c_str()), 0);
    EXPECT_EQ(read_catalogue(path), golden);

    ASSERT_TRUE(write_catalogue({}, path));
    // An empty catalogue keeps the entries key and has no trailing newline.
    EXPECT_EQ(read_file(path), "{\n  \"entries\": []\n}");

    // The byte 0xFF never occurs in valid UTF-8.
    const auto refused = write_catalogue({{{"/p/\xff.clap", 1, 1, ScanOutcome{}}}}, path);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, CatalogueError::Kind::path_not_text);
    EXPECT_EQ(read_file(path), "{\n  \"entries\": []\n}") << "nothing written";
    // A folder is made when missing; one that cannot be made fails.
    EXPECT_TRUE(write_catalogue(golden, folder / "missing/plugins.json"));
    // The parent of this path is a regular file, so the folder cannot be made.
    const auto under_a_file = write_catalogue(golden, path / "plugins.json");
    ASSERT_FALSE(under_a_file);
    EXPECT_EQ(under_a_file.error().kind, CatalogueError::Kind::io);
}

TEST(Catalogue, ADamagedFileIsAnEmptyCatalogue) {
    TemporaryFolder folder;
    const fs::path path = folder / "plugins.json";
    const std::string entry = R"({"path":"/p/a.clap","modified":1,"size":2,"found":{"plugins":[]}})";
    const Catalogue one{{{"/p/a.clap", 1, 2, ScanOutcome{ScanOutcome::Plugins{}}}}};
    struct Case {
        std::string text;
        bool read;
    };
    // Unknown keys at both levels and trailing whitespace are accepted. An unclosed or empty text,
    // a missing or repeated size, a negative time, a descriptor with no fields, trailing text, a
    // repeated entries key and a wrong top-level type are refused.
    const Case cases[] = {
        {R"({"entries":[)" + entry + "]}", true},
        {R"({"other":1,"entries":[)" + entry.substr(0, entry.size() - 1) + R"(,"extra":[{}]}]} )", true},
        {"[", false},
        {"", false},
        {R"({"entries":[{"path":"/p/a.clap","modified":1,"found":{"plugins":[]}}]})", false},
        {R"({"entries":[{"path":"/p/a.clap","modified":1,"size":2,"size":2,"found":{"plugins":[]}}]})", false},
        {R"({"entries":[{"path":"/p/a.clap","modified":-1,"size":2,"found":{"plugins":[]}}]})", false},
        {R"({"entries":[{"path":"/p/a.clap","modified":1,"size":2,"found":{"plugins":[{}]}}]})", false},
        {R"({"entries":[)" + entry + "]}x", false},
        {R"({"entries":[)" + entry + "],\"entries\":[]}", false},
        {"[[[" + entry + "]]]", false},
    };
    for (const Case& c : cases) {
        write_file(path, c.text);
        EXPECT_EQ(read_catalogue(path), c.read ? one : Catalogue{}) << c.text;
    }
    EXPECT_EQ(read_catalogue(folder / "missing.json"), Catalogue{});
}

// A plug-in folder of three files scanned by the fake host, which notes
// every file it is asked about.
class Refresh : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "plugins");
        fs::create_directories(folder / "home");
        for (const char* name : {"a.clap", "b.clap", "c.vst3"}) write_file(folder / "plugins" / name, "plug-in");
        ::setenv("FAKE_SCAN_LOG", (folder / "scans.log").c_str(), 1);
        // Saved so that TearDown can restore the caller's HOME.
        if (const char* home = std::getenv("HOME")) old_home = home;
        ::setenv("HOME", (folder / "home").c_str(), 1);
        ::unsetenv("CLAP_PATH");
    }
    void TearDown() override {
        ::unsetenv("FAKE_SCAN_LOG");
        if (old_home) ::setenv("HOME", old_home->c_str(), 1);
    }

    // Uses the default scan limit and no go-on check, so every file needing a scan is scanned.
    Catalogue refresh() {
        return refresh_with(plugins_testing::fake("fake-scan-host.sh"), (folder / "plugins.json").native(),
                            {(folder / "plugins").native()});
    }
    // The files scanned since the last call.
    std::size_t scans() {
        const std::string log = read_file(folder / "scans.log");
        fs::remove(folder / "scans.log");
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n'));
    }

    TemporaryFolder folder;
    std::optional<std::string> old_home;
};

TEST_F(Refresh, ScansOnlyWhatIsNewOrChanged) {
    const Catalogue first = refresh();
    EXPECT_EQ(scans(), 3u);
    ASSERT_EQ(first.entries.size(), 3u);
    EXPECT_EQ(read_catalogue(folder / "plugins.json"), first);
    // The fake host gives one descriptor per file here, and usable plug-ins follow catalogue
    // order.
    EXPECT_EQ(usable_plugins(first).size(), 3u);
    EXPECT_EQ(usable_plugins(first)[0].path, (folder / "plugins/a.clap").native());

    // An extra key survives: nothing is scanned and nothing written.
    const std::string marked = "{\"extra\":true," + read_file(folder / "plugins.json").substr(1);
    write_file(folder / "plugins.json", marked);
    EXPECT_EQ(refresh(), first);
    EXPECT_EQ(scans(), 0u);
    EXPECT_EQ(read_file(folder / "plugins.json"), marked);

    // A new modification time, the same size: that one file again.
    const fs::path b = folder / "plugins/b.clap";
    // Only the time changes; the size stays 7 bytes.
    fs::last_write_time(b, fs::last_write_time(b) + std::chrono::seconds(10));
    const Catalogue touched = refresh();
    EXPECT_EQ(scans(), 1u);
    EXPECT_EQ(touched.entries.size(), 3u);
    EXPECT_EQ(read_catalogue(folder / "plugins.json"), touched);

    // A removed file leaves the catalogue in memory; the file keeps it
    // until something is scanned.
    fs::remove(folder / "plugins/c.vst3");
    EXPECT_EQ(refresh().entries.size(), 2u);
    EXPECT_EQ(scans(), 0u);
    // No scan means no write, so the file still lists the removed plug-in.
    EXPECT_EQ(read_catalogue(folder / "plugins.json").entries.size(), 3u);
}

TEST_F(Refresh, ADamagedFileRescansEverything) {
    for (const std::string& damaged :
         {std::string("["), std::string(R"({"entries":[{"path":"x","modified":1,"found":{"plugins":[]}}]})")}) {
        write_file(folder / "plugins.json", damaged);
        EXPECT_EQ(refresh().entries.size(), 3u);
        EXPECT_EQ(scans(), 3u) << damaged;
    }
}

TEST_F(Refresh, TheGoOnCheckStopsFurtherScans) {
    Catalogue catalogue;
    std::vector<std::string> asked;
    // missing.clap sits between real files; the check answers yes the first time and no after
    // that.
    const std::vector<std::string> files = {folder / "plugins/a.clap", folder / "missing.clap", folder / "plugins/b.clap",
                                            folder / "plugins/c.vst3"};
    const std::size_t scanned = update(catalogue, plugins_testing::fake("fake-scan-host.sh"), files,
                                       base::testing::hang_deadline(), [&](const std::string& path) {
                                           asked.push_back(path);
                                           return asked.size() < 2;
                                       });
    EXPECT_EQ(scanned, 1u);
    // b gets the no, and c is never asked because the loop has stopped asking.
    EXPECT_EQ(asked, (std::vector<std::string>{files[0], files[2]})) << "a missing file is left out unasked";
    ASSERT_EQ(catalogue.entries.size(), 1u);
    EXPECT_EQ(catalogue.entries[0].path, files[0]);
    struct stat info{};
    ASSERT_EQ(::stat(files[0].c_str(), &info), 0);
    EXPECT_EQ(catalogue.entries[0].modified, static_cast<std::uint64_t>(info.st_mtim.tv_sec));
    // Seven bytes is the length of "plug-in" written in SetUp.
    EXPECT_EQ(catalogue.entries[0].size, 7u);
}

}  // namespace
}  // namespace morvalet::catalogue

namespace morvalet::catalogue {
namespace {

TEST_F(Refresh, KeepsAnEntryWhosePathIsTheSameComponentByComponent) {
    const std::string file = (folder / "plugins/a.clap").native();
    struct stat info{};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    const auto modified = static_cast<std::uint64_t>(info.st_mtim.tv_sec);
    // The stored path has a doubled slash and a trailing slash, with the file's real stamp and an
    // outcome that is not worth scanning again.
    Catalogue catalogue{{{(folder / "plugins//a.clap/").native(), modified, 7, ScanOutcome::failed("kept")}}};
    // The host path cannot run, so 0 shows that no scan was tried.
    EXPECT_EQ(update(catalogue, "/nonexistent/host", {file}, std::chrono::seconds(1), [](const std::string&) { return true; }),
              0u);
    ASSERT_EQ(catalogue.entries.size(), 1u);
    EXPECT_EQ(catalogue.entries[0].found, ScanOutcome::failed("kept"));
    // Another size is a changed file.
    catalogue.entries[0].size = 8;
    EXPECT_EQ(update(catalogue, "/nonexistent/host", {file}, std::chrono::seconds(1), [](const std::string&) { return true; }),
              1u);
    EXPECT_EQ(catalogue.entries[0].found, ScanOutcome::failed("The plugin host could not be started."));
}

}  // namespace
}  // namespace morvalet::catalogue

namespace morvalet::catalogue {
namespace {

// A file whose failure came from loading it (a library it needs, a crash)
// or from the host is scanned again although it did not change; any other
// outcome is kept.
TEST_F(Refresh, FailuresOfLoadingAreScannedAgainAndTheHostsAreNotKept) {
    const std::string file = (folder / "plugins/a.clap").native();
    struct stat info{};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    const auto modified = static_cast<std::uint64_t>(info.st_mtim.tv_sec);
    struct Case {
        const char* reason;
        bool scanned_again;
    };
    const Case cases[] = {
        {"The file could not be loaded: libneeded.so: cannot open shared object file: No such file or directory.",
         true},
        {"The plugin file could not be loaded: undefined symbol: x.", true},
        {"The plugin crashed while being read.", true},
        {"The plugin crashed while being read (its process ended with code 3).", true},
        {"The plugin host could not be started.", true},
        {"The plugin took too long to answer and was skipped.", false},
        {"The file is not a CLAP plugin.", false},
    };
    for (const Case& c : cases) {
        // A fresh catalogue each time, with a matching stamp, so only the stored reason decides
        // the rescan.
        Catalogue catalogue{{{file, modified, 7, ScanOutcome::failed(c.reason)}}};
        EXPECT_EQ(update(catalogue, plugins_testing::fake("fake-scan-host.sh"), {file}, base::testing::hang_deadline(),
                         [](const std::string&) { return true; }),
                  c.scanned_again ? 1u : 0u)
            << c.reason;
        // The log confirms that the host was really invoked, not only counted.
        EXPECT_EQ(scans(), c.scanned_again ? 1u : 0u) << c.reason;
    }

    // What a host that could not be started said is not written; the folder
    // of the file is made when missing.
    const Catalogue both{{{file, modified, 7, ScanOutcome::failed("The plugin host could not be reached.")},
                          {(folder / "plugins/b.clap").native(), modified, 7, ScanOutcome::failed("kept")}}};
    const fs::path path = folder / "home" / "cache" / "plugins.json";
    ASSERT_TRUE(write_catalogue(both, path.native()).has_value());
    const Catalogue read = read_catalogue(path.native());
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].found, ScanOutcome::failed("kept"));
}

}  // namespace
}  // namespace morvalet::catalogue
