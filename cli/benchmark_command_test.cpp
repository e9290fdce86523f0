/*
 * Tests the benchmark subcommand: the exact layout of both reports, the progress line on a
 * terminal, and failures that print nothing else. Each expected report is a list of regular
 * expressions, one per line, built by the form helpers. They match words literally and measured
 * figures by shape and column width. The suite makes one Demo project shared by all tests. Each
 * test gets its own tmp folder, used as TMPDIR, so leftover scratch folders can be looked for
 * afterwards.
 */
#include "cli/benchmark_command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/temporary_folder_for_tests.hpp"
#include "cli/command_line.hpp"
#include "cli/plugins.hpp"
#include "cli/program_for_tests.hpp"

namespace morvalet::cli {
namespace benchmark_command_test {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;

class Benchmark : public ::testing::Test {
protected:
    // The Demo project is made once for the whole suite and removed in TearDownTestSuite.
    static void SetUpTestSuite() {
        fixtures_ = new TemporaryFolder;
        testing::make_project(fixtures_->path() / "Demo");
    }
    static void TearDownTestSuite() { delete fixtures_; }
    static fs::path fixture(const std::string& name) { return fixtures_->path() / name; }

    // Each test gets a fresh "tmp" inside its own work_ folder.
    void SetUp() override { fs::create_directory(temporary()); }
    fs::path temporary() const { return work_.path() / "tmp"; }
    // Looks only at the names directly in this test's tmp folder, for the prefix that scratch
    // folders carry.
    bool scratch_left() const {
        for (const auto& entry : fs::directory_iterator(temporary()))
            if (entry.path().filename().string().starts_with("morvalet-scratch-")) return true;
        return false;
    }

    // The program's whole answer, with a private TMPDIR.
    Answer cli(const std::vector<std::string>& arguments) const {
        // The old value is copied before setenv, which may change the environment the pointer
        // points into. When no TMPDIR was set before, it is unset afterwards rather than left
        // pointing at the test folder.
        const char* old = std::getenv("TMPDIR");
        const std::optional<std::string> kept = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TMPDIR", temporary().c_str(), 1);
        Answer a = answer(arguments);
        if (kept) ::setenv("TMPDIR", kept->c_str(), 1);
        else ::unsetenv("TMPDIR");
        return a;
    }

    TemporaryFolder work_;
    static inline TemporaryFolder* fixtures_ = nullptr;
};

// The search resumes one byte after each hit, so overlapping occurrences count: "aa" occurs 3
// times in "aaaa".
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The report's whole form, line by line: literal text, with the measured
// figures matched as numbers of the given form right-aligned in their
// columns, so a moved column, a changed word or an extra line all fail.
namespace form {

// Puts a backslash before each regex special character, so the text matches only itself: "(x)"
// becomes "\(x\)".
std::string literal(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// Padded by characters, not bytes: labels hold "…".
std::string padded(std::string_view text, std::size_t width) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "… with reverb" is 15
    // bytes but 13 characters, so padding it to 40 adds 27 spaces.
    std::size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++characters;
    return std::string(text) + std::string(characters < width ? width - characters : 0, ' ');
}

// A number of the form `number` right-aligned in `width` characters.
std::string right(std::size_t width, std::string_view number) {
    // The lookahead checks that, after leading spaces, the field holds a number of the given form
    // that is not followed by a digit or a dot. The alternation then consumes exactly width
    // characters: width−n spaces and n non-spaces, trying n from width down. For example, "12.5%"
    // in width 9 matches 4 spaces and 5 characters. A number wider than the field fails.
    std::string out = "(?= *(?:" + std::string(number) + ")(?![0-9.]))(?:";
    for (std::size_t n = width; n >= 1; --n)
        out += fmt::format("{}{}[^ ]{{{}}}", n == width ? "" : "|", std::string(width - n, ' '), n);
    return out + ")";
}

// A percentage with one decimal, such as "12.5%".
const std::string percent = "[0-9]+\\.[0-9]%";
const std::string whole = "[0-9]+";
const std::string share = "[0-9]+%";

// The label is padded to 40 characters and the block right-aligned in 6. Then come three
// one-decimal percentages in width 9, a whole number in width 6, and whole percentages in widths 7
// and 8, in the order of the header's columns.
std::string run_row(std::string_view label, std::uint64_t block) {
    return literal("  " + padded(label, 40) + " " + fmt::format("{:>6}", block) + " ") + right(9, percent) + " " +
           right(9, percent) + " " + right(9, percent) + " " + right(6, whole) + " " + right(7, share) + " " +
           right(8, share);
}

// The count and its "×" right-aligned in 4 characters: a count of 2 gives "  ×2".
std::string kind_row(std::string_view name, int count) {
    return literal("    " + padded(name, 36) + " " + padded("", 4 - 1 - fmt::format("{}", count).size()) + "×" +
                   fmt::format("{} ", count)) +
           right(8, percent);
}

std::string header() {
    return literal("  song                                      block    median  1 in 100   longest   late  studio  "
                   "plugins");
}

// The lines of a report; the device kinds under each song of the
// breakdown are ordered by their times, which vary, so each group is
// sorted by name.
std::vector<std::string> lines_of(const std::string& report) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = report.find('\n', at);
        if (end == std::string::npos) {
            lines.push_back(report.substr(at) + "<no line feed>");
            break;
        }
        lines.push_back(report.substr(at, end - at));
        at = end + 1;
    }
    for (auto first = lines.begin(); first != lines.end();) {
        if (!first->starts_with("    ")) {
            ++first;
            continue;
        }
        auto last = std::find_if(first, lines.end(), [](const std::string& l) { return !l.starts_with("    "); });
        std::sort(first, last);
        first = last;
    }
    return lines;
}

// Compares up to the longer of the two lists. A missing line is shown as "<missing>". An extra
// line is matched against the pattern "<nothing more>", which no report line matches. Each
// mismatch names its 1-based line.
void expect_form(const std::string& report, const std::vector<std::string>& expected) {
    const std::vector<std::string> lines = lines_of(report);
    for (std::size_t i = 0; i < std::max(lines.size(), expected.size()); ++i) {
        const std::string line = i < lines.size() ? lines[i] : "<missing>";
        const std::string pattern = i < expected.size() ? expected[i] : "<nothing more>";
        EXPECT_TRUE(std::regex_match(line, std::regex(pattern))) << "line " << i + 1 << ": " << line << "\n  form: "
                                                                 << pattern;
    }
}

}  // namespace form

// The small plan, a single block size and short runs keep the whole report quick while keeping its
// form.
TEST_F(Benchmark, TheTestSongsReportKeepsItsLayout) {
    // Building the full-sized songs alone takes many seconds; the report's
    // form is the same with small ones.
    auto parsed = parse_options(std::vector<std::string>{"benchmark", "--seconds", "0.02", "--block", "64"});
    ASSERT_TRUE(parsed);
    SongPlan plan;
    plan.small = 1;
    plan.medium = 2;
    plan.large = 3;
    plan.sparse = 4;
    plan.fader = 2;
    plan.edit_sizes[0] = 1;
    plan.edit_sizes[1] = 2;
    plan.edit_sizes[2] = 3;
    plan.device_seconds = 0.1;
    Outcome outcome;
    {
        const testing::ScopedVariable temporary_folder("TMPDIR", temporary().string());
        const testing::ScopedVariable threads("MORVALET_RENDER_THREADS", "3");
        outcome = benchmark_songs(parsed->options, plan);
    }
    ASSERT_FALSE(outcome.failed) << outcome.text;

    using form::literal;
    // Gives the kind rows in alphabetical order, to match the sorting done by lines_of.
    const auto kinds = [](int synths, int drums, int effects, int delays) {
        return std::vector<std::string>{form::kind_row("compressor", effects), form::kind_row("delay", delays),
                                        form::kind_row("drums", drums),        form::kind_row("equalizer", effects),
                                        form::kind_row("reverb", effects),     form::kind_row("synth", synths)};
    };
    const auto unclocked = [](std::string_view label) {
        return literal("  " + form::padded(label, 40) + " ") + form::right(6, "[0-9]+\\.[0-9]") +
               literal("% of real time");
    };
    const auto edit = [](std::string_view label) {
        return literal("  " + form::padded(label, 40) + " ") + "[0-9]+\\.[0-9] ms";
    };
    const auto device = [](std::string_view label) {
        return literal("  " + form::padded(label, 40) + " ") + form::right(7, "[0-9]+|inf") + literal("× real time");
    };
    // The first three songs are played at the given 64 frames. The sparse and fader songs are
    // played at 128, and only those two appear in the breakdown.
    std::vector<std::string> expected{
        literal("Playing as the studio plays: each block against its deadline."),
        form::header(),
        form::run_row("1 tracks", 64),
        form::run_row("2 tracks", 64),
        form::run_row("3 tracks", 64),
        form::run_row("4 tracks, 2 playing", 128),
        form::run_row("2 tracks, a moving fader", 128),
        "",
        literal("Where a block's time went, at 128 frames (each kind of device together):"),
        literal("  4 tracks, 2 playing")};
    for (std::string& line : kinds(2, 2, 4, 1)) expected.push_back(std::move(line));
    expected.push_back(literal("  2 tracks, a moving fader"));
    for (std::string& line : kinds(1, 1, 2, 1)) expected.push_back(std::move(line));
    for (const std::string& line :
         {std::string(""), literal("The same songs on one core with no clock (the work of a block):"),
          unclocked("1 tracks"), unclocked("2 tracks"), unclocked("3 tracks"), std::string(""),
          literal("An edit, from the key to the sound (the song compiled and built):"), edit("1 tracks"),
          edit("2 tracks"), edit("3 tracks"), std::string(""),
          literal("Each device on one core, rendering ten seconds with no clock:"), device("a synth playing chords")})
        expected.push_back(line);
    // Each effect row also shows its share, with two decimals.
    for (const char* effect : {"reverb", "equalizer", "compressor", "gate", "limiter", "delay", "filter", "drive",
                               "chorus", "utility", "ducker"})
        expected.push_back(device(fmt::format("… with {}", effect)) +
                           literal("  (") + "[0-9]+\\.[0-9]{2}" + literal("% of a core by itself)"));
    form::expect_form(outcome.text, expected);
    // The scratch folder made by benchmark_songs must be gone afterwards.
    EXPECT_FALSE(scratch_left());
}

// Block 64 is given twice and both runs are expected, with the breakdown at 64 frames covering
// both.
TEST_F(Benchmark, AProjectPlaysAtEachBlockSizeInTheSameLayout) {
    const Answer a = cli({"benchmark", fixture("Demo").string(), "--seconds", "0.02", "--block", "64", "--block",
                          "64", "--block", "256"});
    ASSERT_EQ(a.status, 0) << a.err;
    // The project's devices are its own: each kind row only keeps the form.
    const std::string any_kind =
        "    [^ ].{35} (?:  ×[0-9]| ×[0-9]{2}|×[0-9]{3}) " + form::right(8, form::percent);
    std::vector<std::string> expected{form::header(),
                                      form::run_row("the project", 64),
                                      form::run_row("the project", 64),
                                      form::run_row("the project", 256),
                                      "",
                                      form::literal("Where a block's time went, at 64 frames (each kind of device "
                                                    "together):")};
    // Both runs at 64 frames, each with the same kinds.
    const std::size_t kinds = count_of(a.out, "\n    ") / 2;
    EXPECT_GT(kinds, 0u);
    for (int run = 0; run < 2; ++run) {
        expected.push_back(form::literal("  the project"));
        for (std::size_t i = 0; i < kinds; ++i) expected.push_back(any_kind);
    }
    expected.push_back("");
    expected.push_back(form::literal("an edit reaches the sound in ") + "[0-9]+\\.[0-9] ms");
    form::expect_form(a.out, expected);
}

// A project report has no title line, so standard output starts at the header. Two block sizes
// plus the edit make three runs.
TEST_F(Benchmark, OnATerminalProgressIsClearedBeforeTheReport) {
    auto environment = testing::sanitizer_environment();
    environment.push_back("TMPDIR=" + temporary().string());
    const testing::Ran ran = testing::run_on_terminal(
        MORVALET_CLI, {"benchmark", fixture("Demo").string(), "--seconds", "0.01", "--block", "64", "--block", "128"},
        environment);
    // run_on_terminal gives -1 when no terminal can be had, and the test is skipped.
    if (ran.status == -1) GTEST_SKIP() << "no terminal to be had";
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(ran.out.starts_with("  song ")) << ran.out;
    EXPECT_NE(ran.err.find("run 1 of 3"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("run 3 of 3"), std::string::npos) << ran.err;
    EXPECT_TRUE(ran.err.ends_with("\r\x1b[K")) << ran.err;
}

// Each case must exit with 1, print nothing on standard output, and print exactly the given error.
// The first case is refused before the project is opened. The second fails only after
// benchmark_songs has made its scratch folder, which must still be gone afterwards.
TEST_F(Benchmark, FailuresPrintNothingOfTheReport) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"benchmark", fixture("Demo").string(), "--plugin", "org.example.echo"},
         "--plugin is for the made songs; a project plays its own plugins\n"},
        {{"benchmark", "--plugin", "org.example.echo", "--seconds", "0.01"}, std::string(no_plugin_host_text) + "\n"},
    };
    for (const Case& c : cases) {
        const Answer a = cli(c.arguments);
        EXPECT_EQ(a.status, 1);
        EXPECT_EQ(a.out, "");
        EXPECT_EQ(a.err, c.err);
    }
    EXPECT_FALSE(scratch_left());
}

}  // namespace
}  // namespace morvalet::cli
