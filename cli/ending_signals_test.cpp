#include "cli/ending_signals.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "cli/program_for_tests.hpp"
#include "playback/instrument_fixture_for_tests.hpp"

namespace morvalet::cli {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;
using namespace instruments::testing;

// A packed project of a sampled instrument rendered by the real program:
// the run opens the packed file into a scratch folder, then reads the
// instrument source's catalogue, where the test holds it.
class EndedRun : public ::testing::Test {
protected:
    void SetUp() override {
        testing::make_project(work_ / "Sampled", {"--sampled", "42", "--packed", packed().string()});
        write_file(source() / "catalog.json",
                   catalogue_text({{42, "piano", make_bundle("piano", source() / "piano.tar.zst", 4)}}));
        fs::create_directories(temporary());
    }

    fs::path packed() const { return work_ / "Sampled.morvalet"; }
    fs::path source() const { return work_ / "source"; }
    fs::path temporary() const { return work_ / "tmp"; }
    fs::path output() const { return work_ / "Song.wav"; }

    std::vector<std::string> arguments() const {
        return {"render", packed().string(), output().string(), "--home", (work_ / "home").string(),
                "--instruments-source", source().string()};
    }
    std::vector<std::string> environment() const {
        auto environment = testing::sanitizer_environment();
        environment.push_back("TMPDIR=" + temporary().string());
        return environment;
    }
    // The scratch folders in the run's temporary folder.
    std::vector<std::string> scratch_folders() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(temporary()))
            if (entry.path().filename().string().starts_with("morvalet-scratch-"))
                found.push_back(entry.path().filename().string());
        return found;
    }
    bool partial_left() const {
        for (const auto& entry : fs::directory_iterator(work_.path()))
            if (entry.path().filename().string().ends_with(".partial")) return true;
        return false;
    }

    // Starts the render and kills it with `signal` while it waits to read
    // the catalogue; the child's wait status.
    int killed_while_reading_the_catalogue(int signal) {
        testing::HeldFile held(source() / "catalog.json");
        if (!held.ok()) return -2;
        const pid_t child = testing::start(MORVALET_CLI, arguments(), environment());
        EXPECT_TRUE(held.wait_for_opener());
        // The run is under way: its scratch folder carries its process id.
        const std::vector<std::string> during = scratch_folders();
        EXPECT_EQ(during.size(), 1u);
        if (!during.empty()) {
            EXPECT_TRUE(during[0].starts_with("morvalet-scratch-" + std::to_string(child) + "-")) << during[0];
        }
        ::kill(child, signal);
        const int status = testing::wait_for_end(child);
        held.let_go();
        return status;
    }

    TemporaryFolder work_;
};

TEST_F(EndedRun, AStoppedRunRemovesItsScratchFolderAndEndsByTheSignal) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const int status = killed_while_reading_the_catalogue(signal);
        if (status == -2) GTEST_SKIP() << "this file system grants no leases";
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(scratch_folders().empty()) << base::testing::command_output("find '" + temporary().string() + "' -ls");
        EXPECT_FALSE(fs::exists(output()));
        EXPECT_FALSE(partial_left());
    }
}

TEST_F(EndedRun, ARetryAfterAKillWorksAndRemovesWhatTheKilledRunLeft) {
    const int status = killed_while_reading_the_catalogue(SIGKILL);
    if (status == -2) GTEST_SKIP() << "this file system grants no leases";
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    // Killed outright, the run could remove nothing.
    ASSERT_EQ(scratch_folders().size(), 1u);

    const testing::Ran again = testing::run(MORVALET_CLI, arguments(), environment());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(again.out.starts_with("wrote " + output().string() + "\n")) << again.out;
    EXPECT_TRUE(scratch_folders().empty());
    EXPECT_FALSE(partial_left());
}

}  // namespace
}  // namespace morvalet::cli
