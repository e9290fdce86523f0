#pragma once
// What the engine hands a kernel with each live event and each stretch of
// frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "devices/note_event.hpp"
#include "devices/sample_data.hpp"

namespace morvalet::devices {

// Engine services for instruments. The engine owns one and passes it by
// reference; it is touched only on the audio thread.
struct EventContext {
    const SampleLookup* samples = nullptr;
    // The last note id handed out; ids start at 1.
    std::uint64_t next_note_id = 0;
    // State of a 32-bit xorshift generator; never 0.
    std::uint32_t noise_state = 0x9E3779B9u;
    std::uint32_t sample_rate = 0;
    // Whether the stretch being processed ends the engine's block. While it
    // plays automation the engine cuts a block into stretches on a grid of
    // the song's frames; a bridged plug-in hands its host whole blocks.
    bool ends_block = true;

    std::uint64_t take_note_id() { return ++next_note_id; }

    // Advances the generator (shifts 13 left, 17 right, 5 left) and gives
    // the new state.
    std::uint32_t next_noise() {
        std::uint32_t x = noise_state;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        noise_state = x;
        return x;
    }

    const SampleData* sample(SampleId id) const { return samples ? samples->find(id) : nullptr; }
    std::shared_ptr<const SampleData> shared_sample(SampleId id) const {
        return samples ? samples->find_shared(id) : nullptr;
    }
};

// The left and right output of the track a sidechain listens to, for the
// same frames.
struct Sidechain {
    std::span<const float> left;
    std::span<const float> right;
};

struct ProcessContext {
    std::span<float> left;
    std::span<float> right;
    std::span<const TimedNoteEvent> events;  // in list order; empty for effects
    EventContext& context;
    std::optional<Sidechain> sidechain;

    // A kernel renders up to the length of left but writes only below the
    // shorter channel.
    std::size_t frames() const { return left.size() < right.size() ? left.size() : right.size(); }
};

}  // namespace morvalet::devices
