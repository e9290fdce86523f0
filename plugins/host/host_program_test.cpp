// The real program, driven through pipes as the studio drives it.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "plugins/host/host_for_tests.hpp"

namespace morvalet::plugin_host {
namespace {

using plugin_host_testing::jq_compact;
using plugin_host_testing::lines_of;
using plugin_host_testing::run_host;

// A write to a host that has already ended must fail, not end the tests.
const bool sigpipe_ignored = [] {
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}();

constexpr const char* no_plugin = R"({"failed":{"reason":"No plugin is loaded."}})";

TEST(HostProgram, AnyOtherCommandLineGetsTheUsageLineAndStatusOne) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"run", "x"}, {"scan"}, {"scan", "a", "b"}, {"Scan", "x"}, {"scan2", "x"}, {"--scan", "x"}, {"Run"},
    };
    for (const auto& arguments : cases) {
        const auto run = run_host(arguments);
        const std::string shown = arguments.empty() ? "(none)" : arguments[0];
        EXPECT_EQ(run.status, (process::ExitStatus{process::ExitStatus::Kind::exited, 1})) << shown;
        EXPECT_EQ(run.error, "usage: morvalet-plugin-host scan <plugin file> | run\n") << shown;
        EXPECT_EQ(run.output, "") << shown;
    }
}

// A person who asks the program what it is learns that the studio starts it.
TEST(HostProgram, HelpAndVersionAnswerOnStandardOutputWithStatusZero) {
    for (const char* asked : {"-h", "--help"}) {
        const auto run = run_host({asked});
        EXPECT_TRUE(run.status.success()) << asked;
        EXPECT_NE(run.output.find("The studio (morvalet) and morvalet-cli start this program themselves"),
                  std::string::npos)
            << asked << ": " << run.output;
        EXPECT_NE(run.output.find("\n  morvalet-plugin-host scan <plugin file>\n"), std::string::npos) << asked;
        EXPECT_EQ(run.error, "") << asked;
    }
    for (const char* asked : {"-v", "--version"}) {
        const auto run = run_host({asked});
        EXPECT_TRUE(run.status.success()) << asked;
        EXPECT_EQ(run.output, "morvalet-plugin-host 0.5.1\n") << asked;
    }
    // Only alone: after a mode's word it is a wrong command line.
    const auto after_run = run_host({"run", "--help"});
    EXPECT_EQ(after_run.status, (process::ExitStatus{process::ExitStatus::Kind::exited, 1}));
    EXPECT_EQ(after_run.output, "");
}

TEST(HostProgram, BeforeALoadEveryRequestIsRefusedInOrder) {
    const auto run = run_host({"run"},
                              "\"save-state\"\n"
                              "{\"load-state\":{\"state\":\"0a\"}}\n"
                              "{\"load-state\":{\"state\":\"zz\"}}\r\n"
                              "{\"show-window\":{\"title\":\"Synth\",\"scale\":1.0,\"above\":null}}\n"
                              "\"hide-window\"\r\n"
                              "{\"knob-texts\":{\"parameter\":7,\"values\":[0.0,0.5]}}\n"
                              "{\"knob-texts\":{\"parameter\":7,\"values\":[]}}\n"
                              "\"quit\"\n");
    EXPECT_TRUE(run.status.success());
    const std::vector<std::string> expected = {
        no_plugin, no_plugin, R"({"failed":{"reason":"The saved state is damaged."}})",
        no_plugin, no_plugin, no_plugin, no_plugin,
    };
    EXPECT_EQ(lines_of(run.output), expected);
    EXPECT_TRUE(run.output.ends_with('\n'));
    for (const auto& line : lines_of(run.output)) EXPECT_EQ(jq_compact(line), line);
}

TEST(HostProgram, LinesThatAreNoRequestGetNoReply) {
    const auto run = run_host({"run"}, "\n{}\n\"load\"\n  \"save-state\"  \n\"save-state\" x\n\"save-state\"\n");
    EXPECT_TRUE(run.status.success());
    EXPECT_EQ(run.output, std::string(no_plugin) + "\n" + no_plugin + "\n");
}

TEST(HostProgram, QuitTheEndOfInputAndBrokenTextEndTheHostQuietly) {
    struct Case {
        const char* what;
        std::string input;
        std::string output;
    };
    const std::vector<Case> cases = {
        {"quit", "\"quit\"\n\"save-state\"\n", ""},
        {"end of input", "\"save-state\"\n", std::string(no_plugin) + "\n"},
        {"end of input inside a line", "\"save-state\"", std::string(no_plugin) + "\n"},
        {"nothing at all", "", ""},
        {"invalid UTF-8", "\"save-state\"\n\"\xff\"\n\"save-state\"\n\"hide-window\"\n", std::string(no_plugin) + "\n"},
    };
    for (const auto& c : cases) {
        const auto run = run_host({"run"}, c.input);
        EXPECT_TRUE(run.status.success()) << c.what << ": " << run.error;
        EXPECT_EQ(run.output, c.output) << c.what;
    }
    // The reading thread, still blocked on an open input, does not hold the
    // host back once quit arrived.
    const auto open = run_host({"run"}, "\"save-state\"\n\"quit\"\n", plugin_host_testing::Input::kept_open);
    EXPECT_TRUE(open.status.success());
    EXPECT_EQ(open.output, std::string(no_plugin) + "\n");
}

// What a plug-in prints while it is scanned (without a line feed, through
// stdio and straight onto descriptor 1) reaches standard error; standard
// output holds the one answer line, the same as a quiet scan's.
TEST(HostProgram, APluginsPrintsNeverReachTheScanAnswer) {
    const std::string bundle =
        std::filesystem::path(MORVALET_TEST_VST3_LIBRARY).parent_path().parent_path().parent_path().string();
    for (const std::string& file : {std::string(MORVALET_TEST_CLAP_FOLDER) + "/test-plugins.clap", bundle}) {
        ::unsetenv("MORVALET_TEST_CHATTER");
        const auto quiet = run_host({"scan", file});
        ::setenv("MORVALET_TEST_CHATTER", "1", 1);
        const auto chatty = run_host({"scan", file});
        ::unsetenv("MORVALET_TEST_CHATTER");
        ASSERT_EQ(lines_of(quiet.output).size(), 1u) << file << ": " << quiet.output;
        EXPECT_TRUE(quiet.output.starts_with("{\"plugins\":[{")) << file;
        EXPECT_EQ(chatty.output, quiet.output) << file;
        EXPECT_NE(chatty.error.find("test plugin chatter: "), std::string::npos) << file << ": " << chatty.error;
        EXPECT_TRUE(chatty.status.success()) << file;
    }
}

}  // namespace
}  // namespace morvalet::plugin_host
