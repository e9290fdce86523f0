/*
 * Runs each plug-in job synchronously on the test thread against the fake job host. It then
 * inspects the one message put on the feeder channel, what the store folder holds, and the
 * requests the host logged. Each case picks the host's behaviour by name.
 */
#include "playback/plugin_jobs.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "base/temporary_folder_for_tests.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plugin_jobs_for_tests.hpp"
#include "storage/store.hpp"

namespace morvalet::feeder {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using playback_testing::host_noted;
using playback_testing::job_host;

struct PluginJobs : ::testing::Test {
    base::testing::TemporaryFolder folder;
    fs::path store_folder = folder / "objects";
    FeederSender sender;
    ring::Receiver<FeederMessage> receiver;

    PluginJobs() {
        // Jobs get the sending end. The test polls the receiving end without blocking, since each
        // job has returned before the test looks.
        auto [to_feeder, from_jobs] = ring::make_channel<FeederMessage>();
        sender = std::move(to_feeder);
        receiver = std::move(from_jobs);
        // The store folder exists from the start; the "moved-away" paths below are never created.
        fs::create_directory(store_folder);
    }

    // The one message a job sent, or a failure when it sent none.
    template <class Kind>
    Kind reported() {
        auto received = receiver.try_receive();
        if (!received) {
            ADD_FAILURE() << "nothing reported";
            // A default Kind lets the test continue after recording the failure.
            return {};
        }
        if (!std::holds_alternative<Kind>(*received)) {
            ADD_FAILURE() << "reported kind " << received->index();
            return {};
        }
        return std::get<Kind>(std::move(*received));
    }
    bool nothing_reported() { return !receiver.try_receive(); }

    // Learns the hash the store gives `bytes` by writing them itself, so expectations compare
    // hashes instead of reading the job's files.
    units::ContentHash stored(std::vector<std::uint8_t> bytes) {
        auto store = store::Store::open(store_folder);
        EXPECT_TRUE(store);
        auto hash = store->write_bytes(bytes);
        EXPECT_TRUE(hash);
        return *hash;
    }

    static std::size_t files_below(const fs::path& path) {
        std::size_t found = 0;
        for (const auto& entry : fs::recursive_directory_iterator(path)) found += entry.is_regular_file();
        return found;
    }
};

const ParameterValues some_values{{2, 0.25}, {9, -6.0}};

TEST_F(PluginJobs, ACaptureStoresTheStateOnceHoweverOftenItIsTaken) {
    auto bridge = job_host(folder.path(), "normal");
    ASSERT_TRUE(bridge);
    for (int round = 0; round < 2; ++round) {
        plugin_capture_job(CaptureJob{sender, some_values, store_folder, bridge, model::ObjectId{7}});
        auto captured = reported<message::PluginCaptured>();
        EXPECT_EQ(captured.values, some_values);
        EXPECT_EQ(captured.device, model::ObjectId{7});
        EXPECT_EQ(captured.failure, std::nullopt);
        EXPECT_EQ(captured.stored, stored({0x0a, 0x1b, 0xff}));
    }
    // Two captures plus the test's own writes of the same three bytes leave one chunk list and one
    // chunk, so equal states are stored once.
    EXPECT_EQ(files_below(store_folder / "chunk-lists"), 1u);
    EXPECT_EQ(files_below(store_folder / "chunks"), 1u);
}

// A state of megabytes (a sampler's) is kept in the project's store and
// given back whole when the plug-in starts again.
TEST_F(PluginJobs, AStateOfMegabytesIsKeptAndGivenBack) {
    auto bridge = job_host(folder.path(), "big-state");
    ASSERT_TRUE(bridge);
    plugin_capture_job(CaptureJob{sender, some_values, store_folder, bridge, model::ObjectId{7}});
    auto captured = reported<message::PluginCaptured>();
    EXPECT_EQ(captured.failure, std::nullopt);
    ASSERT_TRUE(captured.stored);
    // The big-state host's state is 4 MiB; comparing hashes shows it arrived whole.
    std::vector<std::uint8_t> expected(std::size_t{4} << 20);
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::uint8_t>(i * 31 + 7);
    EXPECT_EQ(*captured.stored, stored(expected));

    // A bridge in the start report means the 4 MiB state under that hash was accepted.
    plugin_start_job(PluginStartJob{sender, playback_testing::job_host_launch(folder.path(), "big-state"),
                                    model::ObjectId{7}, *captured.stored, store_folder});
    auto started = reported<message::PluginStarted>();
    ASSERT_TRUE(started.bridge) << started.bridge.error();
}

TEST_F(PluginJobs, ACaptureThatCannotKeepTheStateStillReportsTheValues) {
    const fs::path gone = folder / "moved-away";
    struct Case {
        std::string behaviour;
        std::optional<fs::path> store;
        std::optional<std::string> failure;
        bool asked;
    };
    const std::string not_open = "The song's files are not open, so its settings cannot be kept.";
    // A stateless plug-in is never asked to save, so it gets neither a hash nor a failure.
    // Otherwise the save is asked before the store folder is checked, which is why both store
    // failures still log save-state.
    const Case cases[] = {
        {"stateless", store_folder, std::nullopt, false},
        {"fail-save", store_folder, "The plugin could not save its state.", true},
        {"no-store", std::nullopt, not_open, true},
        {"deleted-store", gone, not_open, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.behaviour);
        auto bridge = job_host(folder.path(), each.behaviour);
        ASSERT_TRUE(bridge);
        plugin_capture_job(CaptureJob{sender, some_values, each.store, bridge, model::ObjectId{3}});
        auto captured = reported<message::PluginCaptured>();
        // The values come back unchanged in every case, whatever became of the state.
        EXPECT_EQ(captured.values, some_values);
        EXPECT_EQ(captured.stored, std::nullopt);
        EXPECT_EQ(captured.failure, each.failure);
        EXPECT_EQ(host_noted(folder.path(), each.behaviour).find("save-state") != std::string::npos, each.asked);
    }
    // A store that went away is not made again in the old place.
    EXPECT_EQ(std::system(("test ! -e '" + gone.string() + "'").c_str()), 0);
}

TEST_F(PluginJobs, AStateJobReportsOnlyFailures) {
    // Stored first, so every case but missing-state names bytes the store holds.
    const units::ContentHash saved = stored({1, 2, 3});
    const fs::path gone = folder / "moved-away";
    struct Case {
        std::string behaviour;
        std::optional<fs::path> store;
        units::ContentHash state;
        std::optional<std::string> failure;
    };
    // Success sends nothing. Each failure sends PluginStateLoaded with its text: the folder check,
    // a hash the store lacks, or the host's own refusal.
    const Case cases[] = {
        {"normal", store_folder, saved, std::nullopt},
        {"no-store", std::nullopt, saved, "the song's files are not open"},
        {"deleted-store", gone, saved, "the song's files are not open"},
        {"missing-state", store_folder, plan::testing::hash_of(9), "its saved settings could not be read"},
        {"refuse-state", store_folder, saved, "The state was refused."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.behaviour);
        auto bridge = job_host(folder.path(), each.behaviour);
        ASSERT_TRUE(bridge);
        plugin_state_job(PluginStateJob{sender, each.store, bridge, each.state, model::ObjectId{4}});
        // With nothing reported, only the host's log shows that the state was handed over.
        if (!each.failure) {
            EXPECT_TRUE(nothing_reported());
            EXPECT_NE(host_noted(folder.path(), each.behaviour).find("load-state"), std::string::npos);
            continue;
        }
        auto loaded = reported<message::PluginStateLoaded>();
        EXPECT_EQ(loaded.device, model::ObjectId{4});
        EXPECT_EQ(loaded.failure, *each.failure);
    }
    // The missing folder must still not exist: the shell's test command returns 0 only then.
    EXPECT_EQ(std::system(("test ! -e '" + gone.string() + "'").c_str()), 0);
}

TEST_F(PluginJobs, AStartGivesTheSavedStateOrShutsTheHostDownBeforeItReports) {
    const units::ContentHash saved = stored({1, 2, 3});
    PluginStartJob good{sender, playback_testing::job_host_launch(folder.path(), "normal"), model::ObjectId{5}, saved,
                        store_folder};
    plugin_start_job(std::move(good));
    auto started = reported<message::PluginStarted>();
    EXPECT_EQ(started.device, model::ObjectId{5});
    ASSERT_TRUE(started.bridge);
    EXPECT_EQ((*started.bridge)->loaded().descriptor.name, "Fake Synth");
    // A start given a saved hash also hands that state to the host, as its load-state entry shows.
    EXPECT_NE(host_noted(folder.path(), "normal").find("load-state"), std::string::npos);

    PluginStartJob refused{sender, playback_testing::job_host_launch(folder.path(), "refuse-state"),
                           model::ObjectId{6}, saved, store_folder};
    plugin_start_job(std::move(refused));
    // A refused state fails the whole start: the report carries the host's text instead of a
    // bridge.
    auto failed = reported<message::PluginStarted>();
    ASSERT_FALSE(failed.bridge);
    EXPECT_EQ(failed.bridge.error(), "The state was refused.");
    // Told to quit before the report was sent.
    EXPECT_EQ(host_noted(folder.path(), "refuse-state"), "load-state\nquit\n");
}

TEST_F(PluginJobs, AReportNobodyTakesLetsTheStartedHostGo) {
    // With an empty receiver in place the report has nowhere to go. The new host must still be
    // told to quit, which its log shows before the hang deadline.
    receiver = {};
    plugin_start_job(PluginStartJob{sender, playback_testing::job_host_launch(folder.path(), "normal"),
                                    model::ObjectId{5}, std::nullopt, store_folder});
    EXPECT_TRUE(playback_testing::host_quits(folder.path(), "normal"));
}

TEST_F(PluginJobs, AWindowJobTellsOnlyOfFailures) {
    auto shown = job_host(folder.path(), "normal");
    ASSERT_TRUE(shown);
    // Show and hide both succeed: the log holds exactly those two requests in order, and the
    // channel stays empty.
    plugin_window_job(WindowJob{WindowRequest{true, 12, "Fake Synth", 2.0}, sender, shown});
    plugin_window_job(WindowJob{WindowRequest{}, sender, shown});
    EXPECT_TRUE(nothing_reported());
    EXPECT_EQ(host_noted(folder.path(), "normal"), "show-window\nhide-window\n");

    // This host makes the show request fail, so a PluginNotice with a non-empty text arrives.
    auto gone = job_host(folder.path(), "gone-on-window");
    ASSERT_TRUE(gone);
    plugin_window_job(WindowJob{WindowRequest{true, {}, "Fake Synth", 1.0}, sender, gone});
    auto notice = reported<message::PluginNotice>();
    EXPECT_FALSE(notice.text.empty());
    // Without a sender the failure goes nowhere.
    plugin_window_job(WindowJob{WindowRequest{}, {}, gone});
    EXPECT_TRUE(nothing_reported());
}

}  // namespace
}  // namespace morvalet::feeder
