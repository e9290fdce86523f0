/*
 * Feeder builds a real channel and a state whose services are lambdas over its own fields. A test
 * can therefore set the clock, decide whether threads start, and run their bodies when it chooses.
 * open_output and pass drive the state through handle_message and run_pass on the test's thread.
 */
#pragma once
// For tests: a feeder state on the test's own thread, with the clock and
// the thread starter in the test's hands and the audio ends of real rings.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "playback/feeder.hpp"

namespace morvalet::feeder::testing {

using namespace std::chrono_literals;

inline engine::SharedAudio some_audio() { return std::make_shared<const devices::SampleData>(); }

struct Feeder {
    // A fixed time that services.now returns; only the test moves it.
    Clock::time_point now = Clock::time_point{} + 1000h;
    bool threads_start = true;
    std::vector<std::string> started;            // thread names, in order
    std::vector<std::function<void()>> bodies;   // their bodies, not yet run
    int rebuilds = 0;
    std::vector<CaptureJob> captures;
    std::vector<PluginStartJob> plugin_starts;
    std::vector<PluginStateJob> state_jobs;
    FeederState state;
    ring::Receiver<FeederMessage> receiver;
    ring::Consumer<engine::EngineMessage> audio_in;
    ring::Producer<engine::Disposal> audio_out;

    Feeder() {
        auto [sender, channel] = ring::make_channel<FeederMessage>();
        receiver = std::move(channel);
        FeederServices services;
        // These lambdas capture this, so a Feeder must stay where it was constructed; a copy or a
        // move would leave them pointing at the old object.
        services.now = [this] { return now; };
        services.start_thread = [this](std::string_view name, std::function<void()> body) {
            // A refusal records nothing, and the body is dropped along with its captures.
            if (!threads_start) return false;
            started.emplace_back(name);
            bodies.push_back(std::move(body));
            return true;
        };
        services.rebuild = [this](FeederState&) { ++rebuilds; };
        services.capture = [this](CaptureJob job) { captures.push_back(std::move(job)); };
        // Decoder jobs are dropped without running.
        services.decode = [](DecoderJob) {};
        services.start_plugin = [this](PluginStartJob job) { plugin_starts.push_back(std::move(job)); };
        services.give_state = [this](PluginStateJob job) { state_jobs.push_back(std::move(job)); };
        // There is no process list, and the sender becomes the state's self_sender, so anything
        // sent on it lands on receiver.
        state = new_state(nullptr, std::move(services), Mailboxes{}, std::move(sender));
    }

    void open_output(std::size_t capacity = 256) {
        // The test keeps the audio thread's ends of both rings, so it can read what the feeder
        // sends and hand disposals back.
        auto [to_audio, from_feeder] = ring::make_ring<engine::EngineMessage>(capacity);
        auto [to_feeder, from_audio] = ring::make_ring<engine::Disposal>(512);
        audio_in = std::move(from_feeder);
        audio_out = std::move(to_feeder);
        handle_message(state, message::OutputOpened{std::move(to_audio), std::move(from_audio), 2048, 48000});
    }

    // One pass that finds nothing waiting and goes straight to housekeeping.
    void pass() {
        // Sending a notice first makes the pass find a message at once instead of waiting. The
        // marker is then removed from the notices, and the rest are kept in kept_notices.
        state.self_sender.send(message::PluginNotice{"pass"});
        ASSERT_EQ(run_pass(state, receiver), PassEnd::go_on);
        auto notices = state.mailboxes.notices->take();
        std::erase(notices, "pass");
        for (auto& notice : notices) kept_notices.push_back(std::move(notice));
    }
    void run_bodies() {
        // std::exchange empties bodies before any body runs, so a body that starts another thread
        // queues it for the next call.
        for (auto& body : std::exchange(bodies, {})) body();
    }

    std::vector<std::string> kept_notices;
};

}  // namespace morvalet::feeder::testing
