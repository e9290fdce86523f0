#include "cli/benchmark_command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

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
    static void SetUpTestSuite() {
        fixtures_ = new TemporaryFolder;
        testing::make_project(fixtures_->path() / "Demo");
    }
    static void TearDownTestSuite() { delete fixtures_; }
    static fs::path fixture(const std::string& name) { return fixtures_->path() / name; }

    void SetUp() override { fs::create_directory(temporary()); }
    fs::path temporary() const { return work_.path() / "tmp"; }
    bool scratch_left() const {
        for (const auto& entry : fs::directory_iterator(temporary()))
            if (entry.path().filename().string().starts_with("morvalet-scratch-")) return true;
        return false;
    }

    // The program's whole answer, with a private TMPDIR.
    Answer cli(const std::vector<std::string>& arguments) const {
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

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(Benchmark, TheTestSongsGiveTheFourSections) {
    // Building the full-sized songs alone takes many seconds; the report's
    // shape is the same with small ones.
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
    Answer a{outcome.text, {}, 0};
    for (const char* title : {"Playing as the studio plays: each block against its deadline.\n",
                              "\nThe same songs on one core with no clock (the work of a block):\n",
                              "\nAn edit, from the key to the sound (the song compiled and built):\n",
                              "\nEach device on one core, rendering ten seconds with no clock:\n",
                              "\nThe blocks were rendered on 3 threads.\n",
                              "\nWhere a block's time went, at 128 frames (each kind of device together):\n"})
        EXPECT_EQ(count_of(a.out, title), 1u) << title;
    EXPECT_EQ(a.out.rfind("Playing as the studio plays", 0), 0u);
    for (const char* row : {"  1 tracks  ", "  4 tracks, 2 playing  ", "  2 tracks, a moving fader  ",
                            "  a synth playing chords  ", "  … with ducker  "})
        EXPECT_NE(a.out.find(row), std::string::npos) << row;
    // The three songs at 64 frames, then the two at 128.
    EXPECT_EQ(count_of(a.out, "     64 "), 3u);
    EXPECT_EQ(count_of(a.out, "% of real time\n"), 3u);
    EXPECT_EQ(count_of(a.out, " ms\n"), 3u);
    EXPECT_EQ(count_of(a.out, "% of a core by itself)\n"), 11u);
    EXPECT_FALSE(scratch_left());
}

TEST_F(Benchmark, AProjectPlaysAtEachBlockSize) {
    const Answer a = cli({"benchmark", fixture("Demo").string(), "--seconds", "0.02", "--block", "64", "--block",
                          "64", "--block", "256"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out.rfind("  song ", 0), 0u) << a.out;
    EXPECT_EQ(count_of(a.out, "  the project "), 3u);
    EXPECT_NE(a.out.find("\nWhere a block's time went, at 64 frames"), std::string::npos);
    const auto edit = a.out.rfind("\n\nan edit reaches the sound in ");
    ASSERT_NE(edit, std::string::npos);
    EXPECT_TRUE(a.out.ends_with(" ms\n"));
}

TEST_F(Benchmark, OnATerminalProgressIsClearedBeforeTheReport) {
    auto environment = testing::sanitizer_environment();
    environment.push_back("TMPDIR=" + temporary().string());
    const testing::Ran ran = testing::run_on_terminal(
        MORVALET_CLI, {"benchmark", fixture("Demo").string(), "--seconds", "0.01", "--block", "64", "--block", "128"},
        environment);
    if (ran.status == -1) GTEST_SKIP() << "no terminal to be had";
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(ran.out.starts_with("  song ")) << ran.out;
    EXPECT_NE(ran.err.find("run 1 of 3"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("run 3 of 3"), std::string::npos) << ran.err;
    EXPECT_TRUE(ran.err.ends_with("\r\x1b[K")) << ran.err;
}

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
