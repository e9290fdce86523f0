/*
 * Tests the tempo fitting job end to end through a feeder test double that holds a process list, a
 * temporary store folder and a decoded tone under the key's recording source. Each test starts a
 * job with start, runs the started thread bodies on the test's own thread, then inspects the
 * single message the feeder received. The cases cover a fresh stretch that is then kept, a kept
 * variant loaded despite a stop request, a stopped stretch, no store folder, a failed stretch and
 * a thread that cannot start. Process rows left in the list are checked alongside the message.
 */
#include "playback/tempo_fitter.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "base/temporary_folder_for_tests.hpp"
#include "playback/feeder_for_tests.hpp"
#include "playback/plan/keys.hpp"
#include "playback/prepared_file.hpp"
#include "processes/process_list.hpp"

namespace morvalet::tempo_fitter {
namespace {

namespace fs = std::filesystem;
using feeder::FeederMessage;
namespace message = feeder::message;

// One channel at 48000 frames a second whose phase advances 0.05 radians per frame, so 12000
// frames span 600 radians, about 95 cycles.
devices::SampleData tone(std::size_t frames, float level) {
    devices::SampleData data;
    data.float_channels.emplace_back(frames);
    for (std::size_t i = 0; i < frames; ++i)
        data.float_channels[0][i] = level * std::sin(static_cast<float>(i) * 0.05f);
    data.frames = frames;
    data.rate = 48000;
    return data;
}

class TempoFitter : public ::testing::Test {
protected:
    TempoFitter() {
        key_.recording.bytes[0] = 7;
        // The first test reads this ratio as a stretch by 1.25.
        key_.ratio = 1'250'000;
        feeder_.state.processes = processes_;
        feeder_.state.store_folder = folder_.path();
        // Stored under recording_source of the key's recording, which is where start looks the
        // source up.
        feeder_.state.engine_samples[plan::recording_source(key_.recording)] =
            std::make_shared<const devices::SampleData>(tone(12000, 0.5f));
    }

    // Starts the job, runs its thread's body and gives the one message it sent.
    FeederMessage fitted(const std::function<void(processes::Process&)>& before_running = {}) {
        auto process = start(feeder_.state, key_);
        EXPECT_TRUE(process);
        EXPECT_EQ(feeder_.started, std::vector<std::string>{"tempo fitter"});
        if (before_running && process) before_running(*process);
        // The test keeps no reference to the process while the job runs.
        process.reset();
        // The bodies run here, so the job has sent its message before try_receive is called.
        feeder_.run_bodies();
        auto received = feeder_.receiver.try_receive();
        EXPECT_TRUE(received.has_value());
        EXPECT_FALSE(feeder_.receiver.try_receive().has_value()) << "exactly one message";
        // Stop matches neither FittingReady nor FittingEnded, so every test's check of the message
        // type fails when nothing arrived.
        return received ? std::move(*received) : FeederMessage{message::Stop{}};
    }

    base::testing::TemporaryFolder folder_;
    std::shared_ptr<processes::ProcessList> processes_ = std::make_shared<processes::ProcessList>();
    feeder::testing::Feeder feeder_;
    plan::PreparedKey key_;
};

TEST_F(TempoFitter, FitsKeepsAndThenLoadsTheKeptVariant) {
    auto first = fitted();
    auto* ready = std::get_if<message::FittingReady>(&first);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->key, key_);
    ASSERT_TRUE(ready->audio);
    // A 1.25 ratio lengthens the 12000 frames, so the stretched result must have more.
    EXPECT_GT(ready->audio->frames, 12000u) << "stretched by 1.25";
    auto kept = prepared::read(folder_.path(), key_);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->float_channels, ready->audio->float_channels);
    EXPECT_TRUE(processes_->rows().empty()) << "a finished job leaves no row";
}

TEST_F(TempoFitter, AKeptVariantIsSentReadyWithoutStretchingEvenWhenStopped) {
    const devices::SampleData planted = tone(500, 0.25f);
    ASSERT_TRUE(prepared::write(folder_.path(), key_, planted));
    // A source no stretch could use: had it been stretched, the job would fail.
    feeder_.state.engine_samples[plan::recording_source(key_.recording)] =
        std::make_shared<const devices::SampleData>();
    auto received = fitted([](processes::Process& process) { process.request_stop(); });
    auto* ready = std::get_if<message::FittingReady>(&received);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->audio->float_channels, planted.float_channels);
}

TEST_F(TempoFitter, AStoppedStretchEndsWithoutTextKeepingNothing) {
    auto received = fitted([](processes::Process& process) { process.request_stop(); });
    auto* ended = std::get_if<message::FittingEnded>(&received);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->failure, std::nullopt);
    EXPECT_FALSE(fs::exists(prepared::path(folder_.path(), key_)));

    // The feeder gives no notice for it.
    feeder_.state.tables.prepared[key_] = feeder::PreparedEntry{};
    feeder::handle_message(feeder_.state, std::move(received));
    EXPECT_TRUE(feeder_.state.mailboxes.notices->take().empty());
    EXPECT_FALSE(feeder_.state.tables.prepared.contains(key_));
}

TEST_F(TempoFitter, WithoutAStoreFolderFitsAndKeepsNothing) {
    feeder_.state.store_folder.reset();
    auto received = fitted();
    EXPECT_TRUE(std::holds_alternative<message::FittingReady>(received));
    // The folder is still empty, which shows that nothing was written without a store folder.
    EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST_F(TempoFitter, AFailedStretchPassesItsTextAndLeavesNoRow) {
    // Ratio 5'000'000 on a 1000-frame tone makes the stretch fail with text, and run still
    // finishes its process without an outcome.
    key_.ratio = 5'000'000;
    feeder_.state.engine_samples[plan::recording_source(key_.recording)] =
        std::make_shared<const devices::SampleData>(tone(1000, 0.5f));
    auto received = fitted();
    auto* ended = std::get_if<message::FittingEnded>(&received);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->failure, "the tempos are too far apart");
    EXPECT_TRUE(processes_->rows().empty());
}

TEST_F(TempoFitter, AThreadThatCannotStartLeavesAFailedRowAndTellsTheFeeder) {
    // start_thread then fails; the test double's reason is the message of
    // resource_unavailable_try_again.
    feeder_.threads_start = false;
    EXPECT_EQ(start(feeder_.state, key_), nullptr);
    const std::string text =
        "no thread to run it on: " + std::make_error_code(std::errc::resource_unavailable_try_again).message();
    auto received = feeder_.receiver.try_receive();
    ASSERT_TRUE(received);
    auto* ended = std::get_if<message::FittingEnded>(&*received);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->failure, text);
    EXPECT_EQ(ended->key, key_);
    const auto rows = processes_->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].process->label().message, "process-fitting-tempo");
    // The failure text set by start keeps the row, which matches kept_after_failure in the job's
    // flags.
    EXPECT_EQ(rows[0].process->outcome(), text);
    EXPECT_FALSE(rows[0].process->flags().cancellable);
}

}  // namespace
}  // namespace morvalet::tempo_fitter
