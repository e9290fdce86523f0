#pragma once
// The synthesised drum kit on the audio thread: five one-shot sounds made of
// a sine, white noise and a state-variable filter, on the General MIDI keys
// of kick (36), snare (38), clap (39), closed hat (42) and open hat (46).
// Note offs are ignored; each hit ends when its sound has decayed, and a
// closed hat chokes the open hats still ringing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/kernel.hpp"

namespace morvalet::devices {

inline constexpr std::size_t drum_voice_count = 16;

namespace drum_keys {
inline constexpr std::uint8_t kick = 36;
inline constexpr std::uint8_t snare = 38;
inline constexpr std::uint8_t clap = 39;
inline constexpr std::uint8_t closed_hat = 42;
inline constexpr std::uint8_t open_hat = 46;
}  // namespace drum_keys

struct DrumVoice {
    bool choking = false;
    double choke_gain = 1.0;   // falls to 0 over the 4 ms choke fade
    std::uint64_t note_id = 0;  // 0 when idle
    std::uint64_t frames_played = 0;
    double phase = 0.0;  // of the kick's and snare's sine, 0 to 1
    float velocity = 0.0f;
    // The state-variable filter: memories, last outputs and coefficients.
    double ic1 = 0.0, ic2 = 0.0;
    double band = 0.0, low = 0.0, high = 0.0;
    double k = 2.0, a1 = 1.0, a2 = 0.0, a3 = 0.0;
    std::uint32_t sample_rate = 48000;
    std::uint32_t noise_state = 0x9E3779B9u;
    // The hit's two decays as running exponentials e^(−rate × t): the rates
    // per second they follow and their values at the last frame played.
    double decay_rates[2] = {-1.0, -1.0};
    double decays[2] = {};
    bool active = false;
    std::uint8_t key = 0;
};

class DrumKitKernel final : public Kernel {
public:
    explicit DrumKitKernel(std::uint32_t sample_rate);

    // 201 decay and 202 tone, numbers from 0 to 1.
    bool set_parameter(std::uint32_t number, KernelValue value) override;
    void note_event(const NoteEvent& event, EventContext& context) override;
    void process(ProcessContext& context) override;
    void reset() override;
    bool take_over(Kernel& old) override;
    TypeIdentity as_any() const override;

    float decay() const { return decay_; }
    float tone() const { return tone_; }
    std::uint64_t hit_count() const { return hit_counter_; }
    std::span<const DrumVoice, drum_voice_count> voices() const { return voices_; }

    // The filter frequency a hit of `key` starts with at `rate` under the
    // present tone, in Hz; 0 for keys that use no filter.
    double filter_frequency(std::uint8_t key) const;

private:
    void trigger(std::int32_t key, std::uint64_t note_id, float velocity);
    void render(std::span<float> left, std::span<float> right, std::size_t first, std::size_t last,
                std::size_t write_limit);

    std::array<DrumVoice, drum_voice_count> voices_{};
    float decay_ = 0.5f;
    float tone_ = 0.5f;
    std::uint64_t hit_counter_ = 0;
    std::uint32_t rate_ = 48000;
};

}  // namespace morvalet::devices
