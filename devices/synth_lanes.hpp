#pragma once
// The synthesiser's sounding voices side by side, one lane each, in the
// widest vector registers the processor has. A run of frames goes in three
// passes: the envelopes of all voices, then the filter coefficients at the
// frames where a voice works them out again (the library's exponential and
// tangent, one voice at a time, away from the per-frame work), then the
// oscillators and filters; the voices' samples are then added to the block
// one voice after another. Each lane does the arithmetic of one voice alone,
// in the same order, so the samples are those of the voices rendered in
// turn, in every form.
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/instrument_settings.hpp"
#include "dsp/lane_form.hpp"

namespace morvalet::devices {

struct SynthVoice;
struct SynthFrameSettings;

// Frames the lanes render at a time.
inline constexpr std::size_t synth_run_frames = 32;
// Lanes at the most: one for each voice.
inline constexpr std::size_t synth_lane_slots = 16;

// Scratch of the filter coefficients of one run, an entry per update in the
// order of frames: a voice's coefficients fall due at most every 8 frames,
// and once more when it starts a pending note.
struct SynthCoefficientWork {
    static constexpr std::size_t most = synth_lane_slots * (synth_run_frames / 8 + 2);
    std::uint8_t slot[most] = {};
    std::uint16_t at[most] = {};
    bool changes[most] = {};
    double octaves[most] = {}, power[most] = {}, angle[most] = {}, tangent[most] = {};
    double a1[most] = {}, a2[most] = {}, a3[most] = {};
};

// One run of frames of the sounding voices. The slots are the voices in the
// kernel's order; per-frame values are kept frame by frame, `stride` slots
// apart (amplitude[frame * stride + slot]).
struct SynthLaneRun {
    std::size_t lanes = 0;   // slots in use
    std::size_t stride = 0;  // the lanes rounded up to a whole number of registers
    std::size_t frames = 0;  // of this run, at most synth_run_frames
    SynthWaveform waveform = SynthWaveform::saw;
    const SynthFrameSettings* settings = nullptr;
    SynthVoice* voice[synth_lane_slots] = {};

    // The envelopes' steps of this rendering call (SynthFrameSettings).
    double attack_step = 1.0, sustain = 1.0, decay_by = 0.0, release_by = 0.0, fade_step = 1.0;

    // Each frame's pitch-bend multiplier of the increments, 1 without a bend.
    alignas(64) double factor[synth_run_frames] = {};

    // The envelopes' state, carried from frame to frame. The stage of a
    // voice that fell idle, or is past the voices in use, is idle.
    alignas(64) double level[synth_lane_slots] = {};
    alignas(64) double envelope[synth_lane_slots] = {};
    alignas(64) double counter[synth_lane_slots] = {};  // frames until the coefficients are due
    alignas(64) double stage[synth_lane_slots] = {};    // the number of a SynthStage
    // The frame where a voice's fixed length runs out (none while it is
    // frames or more), and the first such frame of all voices.
    std::size_t expires[synth_lane_slots] = {};
    std::size_t next_expiry = 0;

    // What the envelopes give each frame: the amplitude, the filter
    // envelope, and which voices work out their coefficients (bit = slot).
    alignas(64) double amplitude[synth_run_frames * synth_lane_slots] = {};
    alignas(64) double filter_envelope[synth_run_frames * synth_lane_slots] = {};
    std::uint32_t due[synth_run_frames] = {};

    // The velocities the coefficients follow (a restarted voice's from its
    // restart on), the coefficients in use when the run starts, and those
    // worked out at each frame where a voice's bit in `due` is set.
    double velocity[synth_lane_slots] = {};
    alignas(64) double a1[synth_lane_slots] = {};
    alignas(64) double a2[synth_lane_slots] = {};
    alignas(64) double a3[synth_lane_slots] = {};
    alignas(64) double next_a1[synth_run_frames * synth_lane_slots] = {};
    alignas(64) double next_a2[synth_run_frames * synth_lane_slots] = {};
    alignas(64) double next_a3[synth_run_frames * synth_lane_slots] = {};

    // The oscillators' and filter's state, carried from frame to frame.
    alignas(64) double phase1[synth_lane_slots] = {};
    alignas(64) double phase2[synth_lane_slots] = {};
    alignas(64) double increment1[synth_lane_slots] = {};
    alignas(64) double increment2[synth_lane_slots] = {};
    alignas(64) double ic1[synth_lane_slots] = {};
    alignas(64) double ic2[synth_lane_slots] = {};
    alignas(64) double loudness[synth_lane_slots] = {};

    // Frames each voice sounds; it fell idle after them.
    std::size_t count[synth_lane_slots] = {};
    // The frame where a fading voice starts its pending note from silence
    // (the frames of the run when it does not), with the new note's
    // increments, loudness and velocity.
    std::size_t restart[synth_lane_slots] = {};
    double restart_increment1[synth_lane_slots] = {};
    double restart_increment2[synth_lane_slots] = {};
    double restart_loudness[synth_lane_slots] = {};
    double restart_velocity[synth_lane_slots] = {};

    SynthCoefficientWork work;

    // The samples made, frame by frame and then voice by voice.
    alignas(64) double made[synth_run_frames * synth_lane_slots] = {};
    alignas(64) double output[synth_lane_slots][synth_run_frames] = {};
};

// Doubles in one register of the form, and the slots a run of `voices`
// voices takes: whole registers, in groups of 1, 2, 4 or 8.
std::size_t synth_lane_width(dsp::LaneForm form);
std::size_t synth_lane_stride(dsp::LaneForm form, std::size_t voices);

// The envelopes of every lane over the run: amplitude, filter envelope and
// `due` for each frame, `count` and the restarts. Where a voice changes
// stage, falls idle, starts its pending note or comes to the end of its
// fixed length, synth_envelope_turn does what the voice does then.
void run_synth_envelopes(dsp::LaneForm form, SynthLaneRun& run);

// Runs the oscillators and filters of every lane over the run, leaving each
// voice's samples in output[slot] and its phases and filter memories in the
// run as they are after its last frame.
void run_synth_lanes(dsp::LaneForm form, SynthLaneRun& run);

// Adds output[slot] of every slot in turn to frames [0, frames) of `left`
// and `right`, each frame only while the slot's voice sounded, every sum
// narrowed to 32 bits and read back (0 when not finite) before the next
// voice's sample is added to it.
void add_synth_lanes(dsp::LaneForm form, const SynthLaneRun& run, std::span<float> left,
                     std::span<float> right, std::size_t frames);

// Frame `frame` of the envelopes, for the voices of `slots` (bit = slot)
// whose level has just crossed the bound of their stage: level, envelope
// and counter of the run are theirs after this frame's step, and
// `amplitude` holds the frame's amplitude of every slot. Changes those and
// the stage as the voice does.
void synth_envelope_turn(SynthLaneRun& run, std::size_t frame, std::uint32_t slots);

// The voices whose fixed length runs out at frame `frame` are let go, before
// the frame's step; next_expiry moves on.
void synth_envelope_expiry(SynthLaneRun& run, std::size_t frame);

}  // namespace morvalet::devices
