#pragma once
// A bridged plug-in as a device of the engine: the blueprint the playback
// plan holds and the kernel it builds for the audio thread. The kernel turns
// notes and parameter values into region events and hands every block to
// the host through the region, with one block of delay.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/blueprint.hpp"
#include "devices/kernel.hpp"
#include "plugins/bridge.hpp"

namespace morvalet::processor {

class PluginBlueprint final : public devices::Blueprint {
public:
    // `patience`: the longest the audio thread waits for one block of the
    // host's output (zero for live playback).
    PluginBlueprint(std::shared_ptr<bridge::Bridge> plugin, std::chrono::nanoseconds patience)
        : plugin_(std::move(plugin)), patience_(patience) {}

    void fmt(std::string& out) const override;
    // A fresh processor; the rate is not used.
    std::unique_ptr<devices::Kernel> build(std::uint32_t sample_rate, std::size_t max_block) const override;
    // Another PluginBlueprint of the very same bridge with an equal patience.
    bool same_type(const devices::Blueprint& other) const override;
    devices::TypeIdentity as_any() const override;

    const std::shared_ptr<bridge::Bridge>& plugin() const { return plugin_; }
    std::chrono::nanoseconds patience() const { return patience_; }

private:
    std::shared_ptr<bridge::Bridge> plugin_;
    std::chrono::nanoseconds patience_;
};

class PluginProcessor final : public devices::Kernel {
public:
    static constexpr std::size_t song_slots = 128;
    static constexpr std::size_t timed_slots = 32;
    static constexpr std::size_t keys = 128;

    PluginProcessor(std::shared_ptr<bridge::SharedState> shared, std::shared_ptr<const bridge::LoadedPlugin> loaded,
                    std::chrono::nanoseconds patience);

    std::int64_t latency() const override;
    // Takes a value for the plug-in, sent as the next stretch begins unless
    // it is the value sent last. Of several values given before a stretch
    // the last is sent: the plug-in gets one value per parameter and
    // frame, and only the audio thread writes events into the region (a
    // kernel is built, its settings given, on another thread).
    bool set_parameter(std::uint32_t number, devices::KernelValue value) override;
    // The same, sent even when it is the value sent last: the plug-in may
    // have changed it itself since (in its own window).
    bool renew_parameter(std::uint32_t number, devices::KernelValue value) override;
    std::chrono::nanoseconds reported_time() override;
    void note_event(const devices::NoteEvent& event, devices::EventContext& context) override;
    void for_each_sounding_note(devices::SoundingNoteVisitor visit) override;
    void process(devices::ProcessContext& context) override;
    void reset() override;
    bool take_over(devices::Kernel& old) override;
    devices::TypeIdentity as_any() const override;

    // What the last process made of its block.
    bridge::ExchangeOutcome last_outcome() const { return last_outcome_; }

private:
    struct SongNote {
        bool active = false;
        std::uint64_t id = 0;
        double value = 0.0;
        std::uint8_t key = 0;
    };
    struct TimedNote {
        bool active = false;
        std::uint64_t id = 0;
        std::uint32_t frames_left = 0;
        std::uint8_t key = 0;
    };

    bool send_parameter(std::uint32_t number, devices::KernelValue value, bool even_if_sent);
    void send_pending_parameters();
    bool push(std::uint64_t offset, std::uint8_t kind, std::uint32_t operand, std::uint64_t value_bits,
              std::uint32_t number);
    void note_on(std::uint64_t offset, std::uint8_t key, float velocity, std::uint64_t id);
    void note_off(std::uint64_t offset, std::uint8_t key, std::uint64_t id);
    void end_song_notes(std::uint64_t offset);
    void song_note_on(const devices::TimedNoteEvent& event, std::uint64_t offset, std::uint8_t key);
    void timed_note_on(const devices::TimedNoteEvent& event, std::uint64_t offset, std::uint8_t key);
    bool idle() const;

    std::shared_ptr<bridge::SharedState> shared_;
    std::shared_ptr<const bridge::LoadedPlugin> loaded_;
    std::array<SongNote, song_slots> song_{};
    std::array<TimedNote, timed_slots> timed_{};
    std::array<std::uint64_t, keys> live_keys_{};  // 0: no live note
    std::array<bool, keys> pedal_held_{};
    bool pedal_down_ = false;
    std::vector<double> last_sent_;  // one per parameter; unset is all bits one
    std::vector<double> pending_;    // to send as the next stretch begins; unset: none
    std::vector<bool> renewed_;      // send the pending value even if it was sent last
    std::uint64_t revision_seen_ = 0;
    std::uint64_t host_time_seen_ = 0;
    std::chrono::nanoseconds patience_;
    bool instrument_ = false;
    bridge::ExchangeOutcome last_outcome_ = bridge::ExchangeOutcome::not_running;
};

}  // namespace morvalet::processor
