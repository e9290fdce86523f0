/*
 * Tests opening and listing of VST3 modules against the test plug-in libraries, whose paths come
 * from the build as MORVALET_TEST_* macros. The fixture points those libraries' entry and exit
 * notes at a journal file in a temporary folder, so each test can check how often a module was
 * entered and left. Scanning runs through the host program (`run_host`) and is checked as one line
 * of JSON. Failures of `open_vst3_module` are checked by their reason text. `vst3_library_path`
 * and `vst3_class_id_text` are checked directly on fixed inputs.
 */
#include "plugins/host/vst3_module.hpp"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "base/temporary_folder_for_tests.hpp"
#include "plugins/host/host_for_tests.hpp"

namespace morvalet::plugin_host {
namespace {

namespace fs = std::filesystem;

// The bundle folder that holds a test module's library.
std::string bundle_of(const char* library) { return fs::path(library).parent_path().parent_path().parent_path(); }

// Points the test modules' entry and exit notes at a fresh file for the
// life of the fixture.
class Vst3Modules : public ::testing::Test {
protected:
    // The last argument 1 overwrites any value already in the environment, so each test's
    // libraries write into this fixture's folder and not an earlier one.
    void SetUp() override { ::setenv("MORVALET_TEST_PLUGIN_JOURNAL", journal_path().c_str(), 1); }
    // Unset after each test, so a later test without this fixture does not write into a folder
    // that is already gone.
    void TearDown() override { ::unsetenv("MORVALET_TEST_PLUGIN_JOURNAL"); }

    std::string journal_path() const { return (folder_ / "journal.txt").string(); }
    // If no library wrote the journal, the stream fails to open and this returns an empty string
    // rather than throwing.
    std::string journal() const {
        std::ifstream in(journal_path());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    base::testing::TemporaryFolder folder_;
};

TEST_F(Vst3Modules, ScanListsTheAudioModuleClassesOfABundle) {
    // The test library sits at <bundle>/Contents/x86_64-linux/<name>.so, so three parent steps
    // from it reach the bundle folder.
    const std::string bundle = bundle_of(MORVALET_TEST_VST3_LIBRARY);
    ASSERT_TRUE(bundle.ends_with("/TestEffects.vst3")) << bundle;
    const auto run = plugin_host_testing::run_host({"scan", bundle});
    EXPECT_TRUE(run.status.success());
    const auto lines = plugin_host_testing::lines_of(run.output);
    ASSERT_EQ(lines.size(), 1u) << run.output;
    // The controller class and the index whose information fails are left
    // out; a class without its own vendor takes the factory's; "instrument"
    // in lower case does not count.
    const std::string expected =
        R"({"plugins":[)"
        R"({"format":"vst3","id":"0A1B2C3D4E5F60718293A4B5C6D7E8F9","name":"Test VST3 Gain",)"
        R"("vendor":"Morvalet Tests","version":"1.0.0","instrument":false},)"
        R"({"format":"vst3","id":"5E1FC0DE000000000000000000000001","name":"Test Self-Controlled",)"
        R"("vendor":"Other Vendor","version":"2.1","instrument":false},)"
        R"({"format":"vst3","id":"ABCDEF01000000000000000000000002","name":"Test No Controller \ufffd",)"
        R"("vendor":"Morvalet Tests","version":"","instrument":false},)"
        R"({"format":"vst3","id":"1A570000000000000000000000000003","name":"Test Instrument",)"
        R"("vendor":"Morvalet Tests","version":"0.3","instrument":true},)"
        R"({"format":"vst3","id":"E7D1E550000000000000000000000004","name":"Test Endless Tail",)"
        R"("vendor":"Morvalet Tests","version":"1.0.0","instrument":false},)"
        R"({"format":"vst3","id":"5C000000000000000000000000000005","name":"Test Side-Chain",)"
        R"("vendor":"Morvalet Tests","version":"1.0.0","instrument":false},)"
        R"({"format":"vst3","id":"DE1A0000000000000000000000000006","name":"Test VST3 Delay",)"
        R"("vendor":"Morvalet Tests","version":"1.0.0","instrument":false},)"
        R"({"format":"vst3","id":"E0E10000000000000000000000000007","name":"Test VST3 Envelope",)"
        R"("vendor":"Morvalet Tests","version":"1.0.0","instrument":false}]})";
    // Both sides go through the same `jq_compact`, so the hand-written expectation and the host's
    // line are compared in the same form.
    EXPECT_EQ(plugin_host_testing::jq_compact(lines[0]), plugin_host_testing::jq_compact(expected));
    // With -e, jq exits with failure when its last result is false or null, so success here shows
    // the line parses as JSON and its first plugin's format is "vst3".
    const auto judged = plugin_host_testing::run_program("/usr/bin/jq", {"-e", R"(.plugins[0].format == "vst3")"},
                                                         lines[0] + "\n");
    EXPECT_TRUE(judged.status.success()) << judged.output << judged.error;
    // Entered once and left once before the library was closed.
    EXPECT_EQ(journal(), "entry\nexit\n");
}

// Each case opens a module that stops at a different step and checks both the reason text and how
// far the journal got.
TEST_F(Vst3Modules, EachStepOfOpeningFailsWithItsText) {
    struct Case {
        std::string path;
        const char* text;
        const char* journal;
    };
    // A refused entry leaves only "entry", because ModuleExit is owed only after ModuleEntry
    // answered true. A module without a factory was entered, so it is also left. The third case
    // names the library itself rather than its bundle and ends the same way.
    const Case cases[] = {
        {bundle_of(MORVALET_TEST_VST3_ENTRY_REFUSED), "The plugin refused to start on this computer.", "entry\n"},
        {bundle_of(MORVALET_TEST_VST3_NO_FACTORY), "The file is not a VST 3 plugin.", "entry\nexit\n"},
        {MORVALET_TEST_VST3_NO_FACTORY, "The file is not a VST 3 plugin.", "entry\nexit\n"},
    };
    for (const auto& c : cases) {
        // Removed before each case, so the journal holds only the notes of this one open.
        fs::remove(journal_path());
        auto module = open_vst3_module(c.path);
        ASSERT_FALSE(module) << c.path;
        EXPECT_EQ(module.error().reason, c.text) << c.path;
        EXPECT_EQ(journal(), c.journal) << c.path;
    }
    // No library exists at this path, so the loader's own message fills the middle. Only the fixed
    // start and the closing period are checked.
    const auto missing = open_vst3_module((folder_ / "Missing.vst3").string());
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().reason.starts_with("The plugin file could not be loaded: ")) << missing.error().reason;
    EXPECT_TRUE(missing.error().reason.ends_with(".")) << missing.error().reason;
    // The explicit length 8 keeps the NUL and the bytes after it in the string, so the path
    // reaches the loader with an embedded zero.
    const auto with_nul = open_vst3_module(std::string("a\0b.vst3", 8));
    ASSERT_FALSE(with_nul);
    EXPECT_EQ(with_nul.error().reason,
              "The plugin file could not be loaded: file name contained an unexpected NUL byte.");
}

// The module still opens and reports its factory's vendor, but none of its classes is an audio
// module, so the listing is empty.
TEST_F(Vst3Modules, AFactoryOfOtherCategoriesListsNothing) {
    auto module = open_vst3_module(bundle_of(MORVALET_TEST_VST3_OTHER_CATEGORIES));
    ASSERT_TRUE(module) << module.error().reason;
    EXPECT_EQ(module->vendor(), "Morvalet Tests");
    EXPECT_TRUE(list_vst3_classes(*module).empty());
}

TEST(Vst3LibraryPath, ABundleFolderNamesTheLibraryForThisMachine) {
    base::testing::TemporaryFolder folder;
    const std::string root = folder.path().string();
    fs::create_directories(folder.path() / "Synth.vst3");
    fs::create_directories(folder.path() / "Two.dots.vst3");
    fs::create_directories(folder.path() / "sub");
    std::ofstream(folder.path() / "Plain.vst3") << "not a folder";
    struct Case {
        std::string path;
        std::string library;
    };
    // A trailing slash names the same bundle. "Two.dots" loses only its last extension. A plain
    // file named .vst3 and a path that does not exist are both returned unchanged as the library.
    const Case cases[] = {
        {root + "/Synth.vst3", root + "/Synth.vst3/Contents/x86_64-linux/Synth.so"},
        {root + "/Synth.vst3/", root + "/Synth.vst3/Contents/x86_64-linux/Synth.so"},
        {root + "/Two.dots.vst3", root + "/Two.dots.vst3/Contents/x86_64-linux/Two.dots.so"},
        {root + "/sub/..", root + "/sub/../Contents/x86_64-linux/.so"},
        {root + "/Plain.vst3", root + "/Plain.vst3"},
        {root + "/Absent.vst3", root + "/Absent.vst3"},
    };
    for (const auto& c : cases) EXPECT_EQ(vst3_library_path(c.path), c.library) << c.path;
}

TEST(Vst3ClassId, IsTheStoredBytesInUpperCaseHex) {
    const char cid[16] = {'\x0a', '\x1b', '\x2c', '\x3d', '\x4e', '\x5f', '\x60', '\x71',
                          '\x82', '\x93', '\xa4', '\xb5', '\xc6', '\xd7', '\xe8', '\xf9'};
    // Each byte becomes two upper-case hex digits, in stored order: 0x0a becomes "0A" and 0xf9
    // becomes "F9".
    EXPECT_EQ(vst3_class_id_text(cid), "0A1B2C3D4E5F60718293A4B5C6D7E8F9");
}

}  // namespace
}  // namespace morvalet::plugin_host
