#pragma once
// What a keyboard instrument's kernel knows of the keys played on it, kept
// apart from its voices: which keys are held and sustained, the note each key
// started, the pedal, and the pitch bend gliding toward its target. A new
// kernel of the same type takes all of it over with the voices.
#include <array>
#include <cstddef>
#include <cstdint>

namespace morvalet::devices {

struct PlayedKeys {
    static constexpr std::size_t key_count = 128;

    std::array<bool, key_count> held{};
    std::array<bool, key_count> sustained{};
    std::array<std::uint64_t, key_count> key_notes{};
    bool pedal = false;
    double pitch_factor = 1.0;
    double bend_target = 1.0;
    double glide = 0.0;  // the bend's per-frame approach factor

    // Every key up and the pedal released; the bend stays where it is.
    void release_all() {
        held.fill(false);
        sustained.fill(false);
        key_notes.fill(0);
        pedal = false;
    }
};

}  // namespace morvalet::devices
