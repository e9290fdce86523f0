/*
 * Exercises module opening, scanning, bundle path resolution and descriptor conversion against
 * prebuilt test modules. The fixture sets an environment variable naming a journal file in a fresh
 * temporary folder, and the test modules write their init and deinit notes there. The tests read
 * that journal back to check that init and deinit pair up. The scan test runs the host as a child
 * process and compares its single JSON line. The other tests call the module functions directly in
 * this process.
 */
#include "plugins/host/clap_module.hpp"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "base/temporary_folder_for_tests.hpp"
#include "plugins/host/host_for_tests.hpp"

namespace morvalet::plugin_host {
namespace {

namespace fs = std::filesystem;

// Builds the path of a prebuilt test module from the build-time folder; for example,
// "test-no-entry" becomes "<folder>/test-no-entry.clap".
std::string test_module(const char* name) { return std::string(MORVALET_TEST_CLAP_FOLDER) + "/" + name + ".clap"; }

// Points the test modules' init and deinit notes at a fresh file for the
// life of the fixture.
class ClapModules : public ::testing::Test {
protected:
    // The overwrite flag of 1 replaces any value left in the environment, and child processes
    // started by run_host inherit the variable.
    void SetUp() override { ::setenv("MORVALET_TEST_PLUGIN_JOURNAL", journal_path().c_str(), 1); }
    // Later tests that do not use this fixture must not write into a journal that no longer
    // exists.
    void TearDown() override { ::unsetenv("MORVALET_TEST_PLUGIN_JOURNAL"); }

    std::string journal_path() const { return (folder_ / "journal.txt").string(); }
    // Reads the whole journal; a journal that was never written reads as an empty string, which
    // the failure cases expect.
    std::string journal() const {
        std::ifstream in(journal_path());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    base::testing::TemporaryFolder folder_;
};

// The expected JSON shows a descriptor the factory does not return being skipped, escapes carried
// through, a null vendor becoming "" and text that is not valid UTF-8 coming out as a replacement
// character.
TEST_F(ClapModules, ScanListsTheFactorysDescriptorsInIndexOrderWithoutTheMissingOne) {
    const std::string path = test_module("test-plugins");
    const auto run = plugin_host_testing::run_host({"scan", path});
    EXPECT_TRUE(run.status.success());
    const std::string expected =
        R"({"plugins":[{"format":"clap","id":"org.morvalet.test.gain","name":"Test Gain","vendor":"Morvalet Tests",)"
        R"("version":"1.0.0","instrument":false},{"format":"clap","id":"org.morvalet.test.tone",)"
        R"("name":"Test \"Tone\"\n","vendor":"","version":"\ufffd2","instrument":true}]})";
    ASSERT_EQ(plugin_host_testing::lines_of(run.output).size(), 1u) << run.output;
    const std::string line = plugin_host_testing::lines_of(run.output)[0];
    // Both sides pass through jq, so key spacing does not decide the match; the next check then
    // requires the host's own text to be compact already.
    EXPECT_EQ(plugin_host_testing::jq_compact(line), plugin_host_testing::jq_compact(expected));
    EXPECT_EQ(plugin_host_testing::jq_compact(line), line) << "written compact, as jq writes it";
    // The child inherited the journal's name: its entry was opened with the
    // path as given and closed once.
    EXPECT_EQ(journal(), "init " + path + "\ndeinit -\n");
}

// Each case stops at a different step of open_clap_module. Refusals made before init leave no
// journal. A refused init leaves only "init", because the library is closed without deinit. Once
// init has succeeded, the module owns the entry, so dropping it adds "deinit".
TEST_F(ClapModules, EachStepOfOpeningFailsWithItsTextAndInitAndDeinitStayPaired) {
    struct Case {
        const char* module;
        const char* text;
        const char* journal;
    };
    const std::vector<Case> cases = {
        {"test-version-zero", "The plugin is written to a CLAP version this host cannot run.", ""},
        {"test-no-entry", "The file is not a CLAP plugin.", ""},
        {"test-init-refused", "The plugin refused to start.", "init"},
        {"test-no-factory", "The plugin offers nothing to load.", "init deinit"},
        {"test-plugins", "", "init deinit"},
    };
    for (const auto& c : cases) {
        // Each case must see only its own journal lines.
        fs::remove(journal_path());
        const auto answer = scan_clap_file(test_module(c.module));
        // An empty expected text marks the case that succeeds.
        if (*c.text) {
            EXPECT_EQ(answer, protocol::ScanOutcome::failed(c.text)) << c.module;
        } else {
            EXPECT_TRUE(std::holds_alternative<protocol::ScanOutcome::Plugins>(answer.value)) << c.module;
        }
        std::string steps;
        std::istringstream lines(journal());
        // Keeps the first word of each word and detail pair; for example, "init /p\ndeinit -\n"
        // becomes "init deinit".
        for (std::string word, detail; lines >> word >> detail;) steps += (steps.empty() ? "" : " ") + word;
        EXPECT_EQ(steps, c.journal) << c.module;
    }
}

// Three paths are checked: a bare name, a name with an embedded NUL and a missing file.
TEST_F(ClapModules, PathsTheLoaderMustNotSearchOrCannotTake) {
    // A bare name is a file of the working folder, never a system library.
    const auto bare = open_clap_module("libc.so.6");
    ASSERT_FALSE(bare.has_value());
    EXPECT_TRUE(bare.error().reason.starts_with("The file could not be loaded: ")) << bare.error().reason;

    // The view spans 8 bytes, so the NUL stays inside the path rather than ending it.
    const auto nul = open_clap_module(std::string_view("a.clap\0b", 8));
    ASSERT_FALSE(nul.has_value());
    EXPECT_EQ(nul.error().reason, "The file could not be loaded: file name contained an unexpected NUL byte.");

    const auto missing = open_clap_module((folder_ / "missing.clap").string());
    ASSERT_FALSE(missing.has_value());
    EXPECT_TRUE(missing.error().reason.starts_with("The file could not be loaded: ")) << missing.error().reason;
    // The loader's message is followed by the "." that the formatted failure appends.
    EXPECT_TRUE(missing.error().reason.ends_with(".")) << missing.error().reason;
}

// ".clap" shows that a bundle whose whole name is its extension keeps that name as its library's
// name.
TEST_F(ClapModules, ABundleFolderHoldsItsLibraryUnderContentsMacOS) {
    const std::string module = test_module("test-plugins");
    for (const char* bundle : {"Gain.clap", ".clap"}) {
        const fs::path inner = folder_ / bundle / "Contents" / "MacOS";
        fs::create_directories(inner);
        const std::string stem = std::string(bundle) == ".clap" ? ".clap" : "Gain";
        fs::copy_file(module, inner / stem);
        const std::string path = (folder_ / bundle).string();
        EXPECT_EQ(clap_library_path(path), (inner / stem).string());
        // A trailing slash still resolves to the same library, with the given text kept as the
        // prefix.
        EXPECT_EQ(clap_library_path(path + "/"), path + "/Contents/MacOS/" + stem);
        const auto answer = scan_clap_file(path);
        ASSERT_TRUE(std::holds_alternative<protocol::ScanOutcome::Plugins>(answer.value)) << bundle;
        // Both bundles reach the same module's two listed plug-ins.
        EXPECT_EQ(std::get<protocol::ScanOutcome::Plugins>(answer.value).plugins.size(), 2u);
    }
    // The entry is given the path as passed, not the library inside.
    EXPECT_NE(journal().find("init " + (folder_ / "Gain.clap").string() + "\n"), std::string::npos) << journal();

    // A plain file, a missing path and a folder ending in ".." are their own library.
    const std::string plain = (folder_ / "synth.clap").string();
    // A copy of the module is a plain file, so it is its own library and is never a bundle.
    fs::copy_file(module, plain);
    EXPECT_EQ(clap_library_path(plain), plain);
    EXPECT_EQ(clap_library_path((folder_ / "none.clap").string()), (folder_ / "none.clap").string());
    // The path ends in "..", so it has no file name and is returned unchanged even though it is a
    // folder.
    const std::string up = (folder_ / "Gain.clap" / "Contents" / "..").string();
    EXPECT_EQ(clap_library_path(up), up);
}

// The descriptor is zero-initialised, so every text left unset is null. The two near-miss features
// do not match under exact comparison, and null features are skipped.
TEST(ClapDescriptor, NullTextsAreEmptyAndOnlyTheExactFeatureMakesAnInstrument) {
    const char* const almost[] = {"instruments", "Instrument", nullptr};
    clap_plugin_descriptor_t descriptor{};
    descriptor.id = "x";
    descriptor.features = almost;
    auto described = clap_descriptor(descriptor);
    EXPECT_EQ(described.id, "x");
    EXPECT_EQ(described.name, "");
    EXPECT_FALSE(described.instrument);
    descriptor.features = nullptr;
    EXPECT_FALSE(clap_descriptor(descriptor).instrument);
}

}  // namespace
}  // namespace morvalet::plugin_host
