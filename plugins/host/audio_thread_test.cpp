// The studio's side of a real region against the real host serving it.
#include "base/hang_deadline_for_tests.hpp"
#include "plugins/host/audio_thread.hpp"

#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/temporary_folder_for_tests.hpp"
#include "plugins/host/host_for_tests.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::plugin_host {
namespace audio_thread_test {

using protocol::Reply;
using protocol::Request;
namespace words = bridge::region_words;

// One line of the child's output, waiting at most 20 s for it.
std::string read_line(int fd) {
    std::string line;
    char c = 0;
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 20'000) <= 0) return line + "(no line)";
        if (::read(fd, &c, 1) != 1) return line + "(ended)";
        if (c == '\n') return line;
        line += c;
    }
}

class ServedRegion : public ::testing::Test {
protected:
    static constexpr std::uint32_t block = 256;

    // Starts the host, loads `kind` of the test module on a fresh region and
    // gives the loaded reply.
    Reply start(const std::string& kind, std::uint32_t host_block = block) {
        auto region = bridge::Region::create_in(folder_.path().string(), host_block, host_block);
        EXPECT_TRUE(region.has_value());
        region_.emplace(std::move(*region));
        auto child = process::Child::start(
            {MORVALET_PLUGIN_HOST_PROGRAM, {"run"}, process::Input::piped, true, true});
        EXPECT_TRUE(child.has_value());
        child_.emplace(std::move(*child));
        input_ = child_->take_input();
        output_ = child_->take_output();
        const Request load{Request::Load{protocol::PluginFormat::clap,
                                         std::string(MORVALET_TEST_CLAP_FOLDER) + "/test-plugins.clap",
                                         "org.morvalet.test." + kind, 48000.0, host_block, region_->path()}};
        (void)process::write_all(input_.get(), protocol::write_request(load).value());
        auto reply = protocol::read_reply(read_line(output_.get()));
        EXPECT_TRUE(reply.has_value());
        // The audio thread marks the region served once it runs, which may
        // come just after the loaded reply.
        const auto give_up = base::testing::hang_deadline_from_now();
        while (words::load(region_->words(), words::state) != words::serving &&
               std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return reply ? *reply : Reply{Reply::Done{}};
    }

    // Sends quit and waits for the host to end.
    process::ExitStatus finish() {
        (void)process::write_all(input_.get(), "\"quit\"\n");
        input_ = base::UniqueFd();
        const auto status = child_->wait();
        return status ? *status : process::ExitStatus{process::ExitStatus::Kind::signalled, 0};
    }

    // One block through the host with a patience long enough for a
    // sanitised host on a busy machine.
    bridge::ExchangeOutcome exchange(std::vector<float>& left, std::vector<float>& right) {
        auto outcome = region_->exchange_block(left, right, std::nullopt, base::testing::hang_deadline(), false, false);
        return outcome.value();
    }

    base::testing::TemporaryFolder folder_;
    std::optional<bridge::Region> region_;
    std::optional<process::Child> child_;
    base::UniqueFd input_, output_;
};

TEST_F(ServedRegion, TheGainComesBackOneBlockLateAndFollowsItsParameter) {
    ASSERT_TRUE(std::holds_alternative<Reply::Loaded>(start("gain").value));
    std::vector<float> sent_left, sent_right, got_left, got_right;
    for (int k = 0; k < 6; ++k) {
        std::vector<float> left(block), right(block);
        for (std::uint32_t i = 0; i < block; ++i) {
            left[i] = 0.001f * static_cast<float>(k * block + i + 1);
            right[i] = -left[i];
        }
        sent_left.insert(sent_left.end(), left.begin(), left.end());
        sent_right.insert(sent_right.end(), right.begin(), right.end());
        // The parameter moves to -6 dB at the start of the fourth block.
        if (k == 3) {
            bridge::RegionEvent event{words::parameter_value, 0, std::bit_cast<std::uint64_t>(-6.0), 7};
            ASSERT_TRUE(region_->push_event(0, event));
        }
        ASSERT_EQ(exchange(left, right), bridge::ExchangeOutcome::processed) << "block " << k;
        got_left.insert(got_left.end(), left.begin(), left.end());
        got_right.insert(got_right.end(), right.begin(), right.end());
    }
    EXPECT_EQ(words::load(region_->words(), words::state), words::serving);
    const float down = static_cast<float>(std::pow(10.0, -6.0 / 20.0));
    for (std::size_t f = 0; f < got_left.size(); ++f) {
        if (f < block) {
            ASSERT_EQ(got_left[f], 0.0f) << f;
            continue;
        }
        const std::size_t k = f - block;
        const float factor = k >= 3 * block ? down : 1.0f;
        ASSERT_FLOAT_EQ(got_left[f], sent_left[k] * factor) << f;
        ASSERT_FLOAT_EQ(got_right[f], sent_right[k] * factor) << f;
    }
    EXPECT_GT(words::load(region_->words(), words::host_time), 0u);
    EXPECT_TRUE(finish().success());
}

TEST_F(ServedRegion, NotANumberComesBackAsSilence) {
    ASSERT_TRUE(std::holds_alternative<Reply::Loaded>(start("nan-output").value));
    for (int k = 0; k < 3; ++k) {
        std::vector<float> left(block, 0.5f), right(block, 0.5f);
        ASSERT_EQ(exchange(left, right), bridge::ExchangeOutcome::processed);
        for (std::uint32_t i = 0; i < block; ++i) ASSERT_EQ(left[i], 0.0f) << k << " " << i;
    }
    EXPECT_TRUE(finish().success());
}

// Waits until the host has processed everything sent.
void wait_for_host(bridge::Region& region) {
    const auto give_up = base::testing::hang_deadline_from_now();
    while (words::load(region.words(), words::host_position) < words::load(region.words(), words::studio_position) &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

TEST_F(ServedRegion, TheQuietPositionFollowsWhatProcessAnswers) {
    struct Step {
        float level;            // of the block sent
        std::uint64_t quiet;    // word 13 once the host processed it
    };
    const std::uint64_t sounding = words::sounding;
    struct Case {
        const char* kind;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        // Sleep is quiet at once: word 13 is the end of the first chunk.
        {"sleep", {{0.0f, 256}, {0.0f, 256}, {0.5f, 256}}},
        // A tail of 512 frames: quiet once 512 silent frames came in, and
        // sounding again with the next signal.
        {"tail", {{0.5f, sounding}, {0.0f, sounding}, {0.0f, 768}, {0.0f, 768}, {0.5f, sounding}}},
        // The largest signed 32-bit tail is endless: never quiet.
        {"endless-tail", {{0.0f, sounding}, {0.0f, sounding}, {0.0f, sounding}, {0.0f, sounding}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(std::holds_alternative<Reply::Loaded>(start(c.kind).value)) << c.kind;
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            std::vector<float> left(block, c.steps[k].level), right(block, c.steps[k].level);
            ASSERT_NE(exchange(left, right), bridge::ExchangeOutcome::not_running);
            wait_for_host(*region_);
            EXPECT_EQ(words::load(region_->words(), words::quiet_position), c.steps[k].quiet) << c.kind << " " << k;
        }
        EXPECT_TRUE(finish().success());
    }
}

TEST_F(ServedRegion, AMidiOnlyPluginGetsNotesPedalAndBendAsMidiMessages) {
    ASSERT_TRUE(std::holds_alternative<Reply::Loaded>(start("midi-only").value));
    struct Sent {
        std::uint32_t offset;
        bridge::RegionEvent event;
        float status;
        float data;  // 256 x first + second
    };
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const std::vector<Sent> sent = {
        {10, {words::note_on, 60, bits(0.5), 3}, 0x90, 60 * 256 + 64},
        {20, {words::note_on, 62, bits(0.001), 4}, 0x90, 62 * 256 + 1},
        {30, {words::note_on, 200, bits(1.0), 5}, 0, 0},  // no such key: passed over
        {40, {words::note_off, 60, 0, 3}, 0x80, 60 * 256},
        {50, {words::sustain_pedal, 0, 0, 1}, 0xB0, 64 * 256 + 127},
        {60, {words::pitch_bend, 0, bits(2.0), 0}, 0xE0, 127 * 256 + 127},
        {70, {words::pitch_bend, 0, bits(-1.0), 0}, 0xE0, 0 * 256 + 32},
        {80, {words::all_notes_off, 0, 0, 0}, 0x80, 62 * 256},
    };
    for (const auto& s : sent) ASSERT_TRUE(region_->push_event(s.offset, s.event));
    std::vector<float> left(block), right(block);
    ASSERT_EQ(exchange(left, right), bridge::ExchangeOutcome::processed);
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);
    ASSERT_EQ(exchange(left, right), bridge::ExchangeOutcome::processed);
    for (const auto& s : sent) {
        EXPECT_EQ(left[s.offset], s.status) << s.offset;
        EXPECT_EQ(right[s.offset], s.data) << s.offset;
    }
    EXPECT_EQ(words::load(region_->words(), words::events_read), sent.size());
    EXPECT_TRUE(finish().success());
}

// "busy" asks for the main thread three times and for a flush at
// activation, in which it reports a drag of its own; it also runs a timer and
// watches a pipe, each letting itself go from inside its own call. The timer
// asks for a second flush while the audio thread sleeps, sent no block: only
// the wake the request gives brings its drag.
TEST_F(ServedRegion, MainThreadWorkAndThePluginsOwnParameterEventsReachTheStudio) {
    ::setenv("MORVALET_TEST_PLUGIN_JOURNAL", (folder_ / "journal.txt").c_str(), 1);
    const Reply loaded = start("busy");
    ::unsetenv("MORVALET_TEST_PLUGIN_JOURNAL");
    ASSERT_TRUE(std::holds_alternative<Reply::Loaded>(loaded.value));
    std::vector<Reply> parameter_replies;
    int changed = 0;
    for (int i = 0; i < 7; ++i) {
        auto reply = protocol::read_reply(read_line(output_.get()));
        ASSERT_TRUE(reply.has_value());
        if (std::holds_alternative<Reply::Changed>(reply->value)) {
            ++changed;
        } else {
            parameter_replies.push_back(*reply);
        }
    }
    EXPECT_EQ(changed, 1) << "three asks, one on_main_thread, one state change";
    const std::vector<Reply> expected = {{Reply::Gesture{7, true}}, {Reply::Moved{7, 0.25}}, {Reply::Gesture{7, false}},
                                         {Reply::Gesture{7, true}}, {Reply::Moved{7, 0.25}}, {Reply::Gesture{7, false}}};
    EXPECT_EQ(parameter_replies, expected);
    // Until the timer and the pipe have come due, however slow the host.
    const auto journal_counts = [&] {
        std::ifstream in(folder_ / "journal.txt");
        std::map<std::string, int> counts;
        for (std::string what, detail; in >> what >> detail;) ++counts[what];
        return counts;
    };
    base::testing::eventually([&] {
        auto counts = journal_counts();
        return counts["timer"] > 0 && counts["fd"] > 0;
    });
    EXPECT_TRUE(finish().success());

    auto counts = journal_counts();
    EXPECT_EQ(counts["main-thread"], 1);
    EXPECT_EQ(counts["timer"], 1);
    EXPECT_EQ(counts["fd"], 1);
    EXPECT_EQ(counts["deinit"], 1);
}

// How often the host's thread "plugin audio" has gone to sleep so far.
long audio_thread_sleeps(pid_t host) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(host) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name != "plugin audio") continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("voluntary_ctxt_switches:")) return std::stol(line.substr(24));
    }
    return -1;
}

// Sent no block, the audio thread sleeps on the region with no timer to
// wake it, and the quit still ends it.
TEST_F(ServedRegion, AHostSentNothingSleepsUntilTheQuit) {
    ASSERT_TRUE(std::holds_alternative<Reply::Loaded>(start("gain").value));
    std::vector<float> left(block, 0.5f), right(block, 0.5f);
    ASSERT_EQ(exchange(left, right), bridge::ExchangeOutcome::processed);
    const long before = audio_thread_sleeps(child_->pid());
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // One for a last block still being served at the first look; a timed
    // sleep would have woken ten times.
    EXPECT_LE(audio_thread_sleeps(child_->pid()) - before, 1);
    EXPECT_TRUE(finish().success());
}

// The tone instrument takes CLAP note events; a reset ends the held note
// through the host's own table of held keys.
TEST_F(ServedRegion, TheToneSoundsFromItsNoteUntilAReset) {
    ASSERT_TRUE(std::holds_alternative<Reply::Loaded>(start("tone").value));
    // The peak of the next block the instrument adds to silence.
    const auto block_level = [&] {
        std::vector<float> left(block, 0.0f), right(block, 0.0f);
        auto outcome = region_->exchange_block(left, right, std::nullopt, base::testing::hang_deadline(), true, false);
        EXPECT_EQ(outcome.value(), bridge::ExchangeOutcome::processed);
        float peak = 0.0f;
        for (float s : left) peak = std::max(peak, std::abs(s));
        return peak;
    };
    ASSERT_TRUE(region_->push_event(0, {words::note_on, 69, std::bit_cast<std::uint64_t>(0.8), 9}));
    EXPECT_EQ(block_level(), 0.0f);           // the host's output of the block before
    EXPECT_GT(block_level(), 0.2f);           // the note, one block late
    ASSERT_TRUE(region_->push_event(0, {words::reset, 0, 0, 0}));
    EXPECT_GT(block_level(), 0.2f);           // still the note's block
    EXPECT_EQ(block_level(), 0.0f);           // the reset ended it
    EXPECT_TRUE(finish().success());
}

// The studio ran 5 000 frames ahead of a host whose rings hold 4 096: the
// host skips the 904 oldest, and each chunk takes the events before its end.
TEST_F(ServedRegion, AHostFarBehindSkipsWhatTheRingsNoLongerHold) {
    ASSERT_TRUE(std::holds_alternative<Reply::Loaded>(start("midi-only", 1024).value));
    ASSERT_EQ(region_->capacity(), 4096u);
    std::uint64_t* w = region_->words();
    // Before the first chunk (delivered at its start), and at the first
    // chunk's end (delivered with the second).
    ASSERT_TRUE(region_->push_event(100, {words::note_on, 60, std::bit_cast<std::uint64_t>(1.0), 1}));
    ASSERT_TRUE(region_->push_event(904 + 1024, {words::note_on, 61, std::bit_cast<std::uint64_t>(1.0), 2}));
    (void)words::exchange(w, words::studio_position, 5000);
    words::futex_wake(w + words::studio_position);
    wait_for_host(*region_);
    ASSERT_EQ(words::load(w, words::host_position), 5000u);
    const std::uint64_t* output = w + region_->output_ring();
    const auto at = [&](std::uint64_t frame) { return words::load(const_cast<std::uint64_t*>(output), frame & 4095); };
    EXPECT_EQ(words::left_of(at(904)), 144.0f);
    EXPECT_EQ(words::right_of(at(904)), 60 * 256 + 127.0f);
    EXPECT_EQ(words::left_of(at(1928)), 144.0f);
    EXPECT_EQ(words::right_of(at(1928)), 61 * 256 + 127.0f);
    EXPECT_EQ(words::left_of(at(1927)), 0.0f);
    EXPECT_TRUE(finish().success());
}

TEST(ClapTail, EveryAnswerFromTheLargestSigned32BitNumberUpIsEndless) {
    EXPECT_FALSE(clap_tail_is_endless(0));
    EXPECT_FALSE(clap_tail_is_endless(2147483646u));
    EXPECT_TRUE(clap_tail_is_endless(2147483647u));
    EXPECT_TRUE(clap_tail_is_endless(4294967295u));
}

}  // namespace
}  // namespace morvalet::plugin_host
