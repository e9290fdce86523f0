/*
 * Tests the command line as a whole: the help text against a golden file and its column layout,
 * and a table of argument lists against the exact Answer each must give. It also covers how
 * parse_options takes values and checks numbers, and the built program's exit status when its
 * report cannot be written. Most cases go through answer in-process; the last test runs the
 * program with a closed pipe and a full device as standard output.
 */
#include "cli/command_line.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/program_for_tests.hpp"

namespace morvalet::cli {
namespace {

std::string golden_help() {
    // Binary mode lets the comparison with help_text see every byte, including the line feeds
    // counted below.
    std::ifstream in(MORVALET_TESTDATA "/help.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes the vector by value so a braced list can be passed; it converts to the span that answer
// takes.
Answer ask(std::vector<std::string> arguments) { return answer(arguments); }

TEST(CommandLine, HelpIsTheGoldenTextWithItsColumns) {
    const std::string help = golden_help();
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(std::string(help_text()), help);
    // Fixes the help at 39 line feeds, so an added or lost line fails here as well as in the
    // comparison above.
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 39);
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        // Option descriptions start at column 36.
        if (!line.starts_with("  -") && !line.starts_with("                                   (")) continue;
        ASSERT_GT(line.size(), 35u) << line;
        // Index 34 is a space and index 35 is not, so each description begins exactly at the 36th
        // column; the size check above makes index 35 readable.
        EXPECT_EQ(line[34], ' ') << line;
        EXPECT_NE(line[35], ' ') << line;
    }
}

TEST(CommandLine, AnswersEachCommandLineAsThePartsSay) {
    const std::string help = golden_help();
    const std::string version = "morvalet-cli 0.5.1\n";
    struct Case {
        std::vector<std::string> arguments;
        Answer answer;
    };
    // Help wins over version, and both win over everything else wherever they stand. An unknown or
    // valueless option adds a blank line and the help, while a bad number gives its message alone.
    // A positional list that no command matches gives the help alone as a failure.
    const Case cases[] = {
        {{}, {help + "\n", "", 0}},
        {{"help"}, {help + "\n", "", 0}},
        {{"help", "me"}, {"", help + "\n", 1}},
        {{"-h"}, {help + "\n", "", 0}},
        {{"info", "--block", "--help"}, {help + "\n", "", 0}},
        {{"--block", "7", "-h"}, {help + "\n", "", 0}},
        {{"-v", "--help"}, {help + "\n", "", 0}},
        {{"--version"}, {version, "", 0}},
        {{"render", "-v", "x"}, {version, "", 0}},
        {{"--home"}, {"", "--home needs a value\n\n" + help + "\n", 1}},
        {{"render", "p", "o.wav", "--plugins"}, {"", "--plugins needs a value\n\n" + help + "\n", 1}},
        {{"--home=x", "render", "p", "o.wav"}, {"", "unknown option --home=x\n\n" + help + "\n", 1}},
        {{"--"}, {"", "unknown option --\n\n" + help + "\n", 1}},
        {{"--Loop"}, {"", "unknown option --Loop\n\n" + help + "\n", 1}},
        {{"-"}, {"", help + "\n", 1}},
        {{""}, {"", help + "\n", 1}},
        {{"-x"}, {"", help + "\n", 1}},
        {{"Render", "p", "o.wav"}, {"", help + "\n", 1}},
        {{"info"}, {"", help + "\n", 1}},
        {{"render", "p"}, {"", help + "\n", 1}},
        {{"--block", "8193"}, {"", "--block takes 16 to 8192 frames, not 8193\n", 1}},
        {{"--seconds", "nan"}, {"", "--seconds takes up to an hour, not nan\n", 1}},
        {{"info", "\xff"}, {"", "the argument \xef\xbf\xbd is not UTF-8 text\n", 1}},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Brackets make empty and blank arguments visible in a failure's message.
        for (const auto& a : c.arguments) shown += "[" + a + "]";
        EXPECT_EQ(ask(c.arguments), c.answer) << shown;
    }
}

TEST(CommandLine, ValueOptionsTakeTheNextArgumentWhateverItIs) {
    // "--home" takes "--loop" as its value, so loop_only stays false. The later "--home h2"
    // replaces it, and "--plugins" gathers each value in order. A repeated "--stems" is still just
    // true, and the blank value is kept as typed.
    auto line = parse_options(std::vector<std::string>{"--home", "--loop", "render", "--plugins", "a", "p",
                                                       "--plugins", "--b", "o.wav", "--stems", "--stems",
                                                       "--home", "h2", "--instruments-source", "  "});
    ASSERT_TRUE(line.has_value()) << line.error();
    EXPECT_EQ(line->options.home, "h2");
    EXPECT_FALSE(line->options.loop_only);
    EXPECT_TRUE(line->options.stems);
    EXPECT_EQ(line->options.plugins, (std::vector<std::string>{"a", "--b"}));
    EXPECT_EQ(line->options.instruments_source, "  ");
    EXPECT_EQ(line->positionals, (std::vector<std::string>{"render", "p", "o.wav"}));
}

TEST(CommandLine, BlockAndSecondsValuesAreCheckedExactlyAsTyped) {
    struct Case {
        const char* option;
        const char* value;
        bool accepted;
    };
    // The block count is a plain decimal integer with at most one leading plus, from 16 to 8192;
    // seconds are a decimal number, exponent allowed, above zero and at most 3600. Spaces, hex,
    // inf, nan and a count too large for any integer are refused.
    const Case cases[] = {
        {"--block", "16", true},      {"--block", "8192", true},    {"--block", "+64", true},
        {"--block", "15", false},     {"--block", "8193", false},   {"--block", "-16", false},
        {"--block", "+", false},      {"--block", "1e3", false},    {"--block", " 64", false},
        {"--block", "++64", false},   {"--block", "99999999999999999999999", false},
        {"--seconds", "3600", true},  {"--seconds", "0.001", true}, {"--seconds", "+2.5e1", true},
        {"--seconds", "1e3", true},   {"--seconds", "0", false},    {"--seconds", "-1", false},
        {"--seconds", "inf", false},  {"--seconds", "nan", false},  {"--seconds", "3600.5", false},
        {"--seconds", "0x10", false}, {"--seconds", "", false},     {"--seconds", "1 ", false},
    };
    for (const Case& c : cases) {
        auto line = parse_options(std::vector<std::string>{c.option, c.value});
        EXPECT_EQ(line.has_value(), c.accepted) << c.option << " " << c.value;
        // Only refused values are checked for their message, which names the option's range and
        // repeats the value as typed.
        if (c.accepted || line.has_value()) continue;
        const std::string expected = std::string(c.option) == "--block"
                                         ? std::string("--block takes 16 to 8192 frames, not ") + c.value
                                         : std::string("--seconds takes up to an hour, not ") + c.value;
        EXPECT_EQ(line.error(), expected);
    }
    // Each --block is kept, in order, while a repeated --seconds keeps only the last value.
    auto blocks = parse_options(std::vector<std::string>{"--block", "+64", "--block", "16", "--seconds", "2",
                                                         "--seconds", "0.5"});
    ASSERT_TRUE(blocks.has_value());
    EXPECT_EQ(blocks->options.blocks, (std::vector<std::uint64_t>{64, 16}));
    EXPECT_EQ(blocks->options.seconds, 0.5);
}

TEST(CommandLine, TheProgramAnswersAndAReportThatDidNotArriveIsAFailure) {
    const testing::Ran version = testing::run(MORVALET_CLI, {"-v"}, testing::sanitizer_environment());
    EXPECT_EQ(version.out, "morvalet-cli 0.5.1\n");
    EXPECT_EQ(version.status, 0);

    // The reader is gone before anything is written: the writes fail and
    // the program ends with a failure status instead of a signal.
    int ends[2];
    // The read end is closed before the program starts, so its first write to standard output
    // finds no reader.
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child puts the pipe's write end on standard output and becomes the program; if execv
    // fails it exits with 127, which fails the status check below.
    if (child == 0) {
        ::dup2(ends[1], 1);
        char* argv[] = {const_cast<char*>(MORVALET_CLI), const_cast<char*>("--help"), nullptr};
        ::execv(MORVALET_CLI, argv);
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The program must end through exit with status 1, not by a signal; main adds no message for a
    // closed pipe.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);

    // A full standard output: the report is lost, and standard error says so.
    const std::string shell = std::string("'") + MORVALET_CLI + "' --help > /dev/full";
    // Writes to /dev/full fail with ENOSPC, so the report is lost and main says so on standard
    // error with the system's text for that error.
    const testing::Ran full = testing::run("/bin/sh", {"-c", shell}, testing::sanitizer_environment());
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "the report could not be written to standard output: No space left on device\n");
}

}  // namespace
}  // namespace morvalet::cli
