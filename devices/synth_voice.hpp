#pragma once
// One voice of the built-in synthesiser: two detuned oscillators of one
// waveform, a resonant low-pass state-variable filter that follows its own
// envelope, and an attack-decay-sustain-release amplitude envelope.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "devices/instrument_settings.hpp"
#include "devices/synth_lanes.hpp"

namespace morvalet::devices {

enum class SynthStage : std::uint8_t {
    idle = 0,
    attack = 1,
    decay = 2,
    sustain = 3,
    release = 4,
    fade = 5,  // a sounding voice taken for a new note fades out first
};

// A note as a voice starts it.
struct SynthNote {
    std::optional<std::uint32_t> fixed_length;  // frames before it releases by itself
    std::int32_t pitch = 0;                     // cents, 6900 for 440 Hz
    float velocity = 0.0f;                      // 0 to 1
};

// What one rendering call shares between the voices: the settings in use
// and the coefficients worked out from them once per call.
struct SynthFrameSettings {
    double rate = 48000.0;
    double cutoff = 2000.0;  // Hz
    double sustain = 1.0;
    std::int32_t detune = 0;  // cents
    SynthWaveform waveform = SynthWaveform::saw;
    double decay_coefficient = 0.0;
    double release_coefficient = 0.0;
    double attack_step = 1.0;
    double fade_step = 1.0;
    double envelope_octaves = 0.0;
    double damping = 2.0;  // the filter's k: 2 − 1.94 × resonance
    double gain = 0.22;
    // The frequency multiplier of pitch bends: `pitch_factor` glides towards
    // `bend_target` by `glide` per frame; with `modulate` off both are 1.
    bool modulate = false;
    double pitch_factor = 1.0;
    double bend_target = 1.0;
    double glide = 0.0;
};

struct SynthVoice {
    std::optional<std::uint32_t> fixed_length;
    std::optional<SynthNote> pending;  // started once the fade reaches silence
    std::uint64_t note_id = 0;         // 0 while idle
    double end = std::numeric_limits<double>::infinity();
    double level = 0.0;                         // the amplitude envelope
    double filter_envelope = 0.0;               // the filter envelope's value, 0 to 1
    double phase1 = 0.0, phase2 = 0.0;          // in [0, 1)
    double increment1 = 0.0, increment2 = 0.0;  // cycles per sample
    double velocity = 0.0;
    double ic1 = 0.0, ic2 = 0.0;  // the filter's integrator memories
    double k = 2.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    // The filter frequency and rate that a1 to a3 were worked out for (none
    // yet while negative).
    double coefficient_frequency = -1.0, coefficient_rate = 0.0;
    std::uint32_t control_counter = 0;  // frames until the coefficients are worked out again
    bool sequenced = false;             // started by a timed note without a fixed length
    SynthStage stage = SynthStage::idle;

    bool is_idle() const { return stage == SynthStage::idle; }
    // Audible enough that cutting it would click.
    bool is_sounding() const { return stage != SynthStage::idle && level > 0.0005; }

    // Starts `note` on this voice at once, from silence.
    void start(const SynthNote& note, double rate, std::int32_t detune);

    // Takes the voice for a new note: a sounding voice fades out first and
    // then starts it, a silent one starts it at once.
    void begin(const SynthNote& note, std::uint64_t id, double note_end, bool is_sequenced,
               double rate, std::int32_t detune);

    // Lets the note go: an envelope in progress moves to its release, and a
    // fading voice drops the note it was waiting to start.
    void release();

    // The loudness of the note sounding, for `settings` (at the start of
    // every rendering call, and again when a pending note starts).
    void take_loudness(const SynthFrameSettings& settings);

    // Hands the voice's state to slot `slot` of `run` for a run of frames,
    // and takes it back from there afterwards. In between, the lanes and the
    // turns of the envelopes (synth_envelope_turn, synth_envelope_expiry)
    // change it.
    void enter_run(SynthLaneRun& run, std::size_t slot);
    void leave_run(const SynthLaneRun& run, std::size_t slot);

    // Falls silent: idle, level 0, no note.
    void go_idle();

    double loudness = 0.0;  // (0.25 + 0.75 × velocity²) × gain

};

// The filter coefficients of every voice of `run` at each frame where they
// are due, from the filter envelope the envelopes gave for that frame: the
// cutoff moved by the envelope, the library's exponential and, where the
// frequency changed, its tangent.
void work_out_synth_coefficients(SynthLaneRun& run, const SynthFrameSettings& settings);

// The oscillators' frequency increments for a note of `pitch` cents, detuned
// `detune` cents apart and kept below the Nyquist frequency.
struct SynthIncrements {
    double upper = 0.0;
    double lower = 0.0;
};
SynthIncrements synth_increments(std::int32_t pitch, std::int32_t detune, double rate);

}  // namespace morvalet::devices
