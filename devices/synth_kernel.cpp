/*
 * Runs a bank of voices for the synth device from two sources of notes: live key events through
 * note_event, which keep per-key held, sustained and note-id state plus the pedal and the bend
 * target, and timed events from process, which cut the block at each event's frame so that render
 * covers the stretch before it and apply then acts on it. Numbered parameters are checked one by
 * one in set_parameter, and a rejected value leaves the old one in place. render turns the
 * parameters into per-frame settings once per call, then works through runs of frames with every
 * sounding voice packed into one lane of run_, using the lane form chosen at construction.
 * take_over moves sounding voices and key state from an older kernel of the same type.
 */
#include "devices/synth_kernel.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "dsp/sample.hpp"
#include "devices/kernel_constants.hpp"

namespace morvalet::devices {
namespace {

// The bound for the filter envelope and the detune, in cents: 120000 / 1200 is 100 octaves.
// Checking it before whole_cents also keeps the rounded value inside the int32 range.
constexpr double max_cents = 120000.0;

// Refuses choices and other kinds, and also NaN or infinite numbers, so no later check has to deal
// with them.
bool is_number(const KernelValue& value) {
    return value.kind == KernelValueKind::number && std::isfinite(value.number);
}

// A 0-to-1 setting is judged as the 32-bit float it is kept as.
bool unit_float(double value) {
    if (!(value > -1.0 && value < 2.0)) return false;  // keeps the narrowing defined
    // A value a little past 1, such as 1.00000001, narrows to 1.0f and is accepted.
    const float narrowed = static_cast<float>(value);
    return narrowed >= 0.0f && narrowed <= 1.0f;
}

// Whole cents, halves away from zero.
std::int32_t whole_cents(double value) { return static_cast<std::int32_t>(std::round(value)); }

}  // namespace

// The glide is the per-frame multiplier for a 5 ms time constant. At 48000 Hz that is 240 frames
// and exp(−1/240) ≈ 0.99584. The inner max keeps the time constant at one frame or more for very
// low rates.
SynthKernel::SynthKernel(std::uint32_t sample_rate, dsp::LaneForm form)
    // A rate of 0 Hz never comes from a device; holding it at 1 keeps every
    // division below defined.
    : keys_{.glide = std::exp(-1.0 / std::max(0.005 * std::max(sample_rate, 1u), 1.0))},
      rate_(static_cast<double>(std::max(sample_rate, 1u))),
      form_(form) {}

// Returns false on an unknown number or a value out of range, and leaves that parameter unchanged.
bool SynthKernel::set_parameter(std::uint32_t number, KernelValue value) {
    if (number == 101) {
        if (value.kind != KernelValueKind::choice || value.choice > 3) return false;
        parameters_.waveform = static_cast<SynthWaveform>(value.choice);
        return true;
    }
    if (!is_number(value)) return false;
    const double v = value.number;
    SynthParameters& p = parameters_;
    switch (number) {
        case 102:
            // Refuses zero and negative cutoffs. Non-finite values were already refused above.
            if (!(v > 0.0)) return false;
            p.cutoff = v;
            return true;
        case 103:
            if (!unit_float(v)) return false;
            p.resonance = static_cast<float>(v);
            return true;
        case 104:
            if (std::fabs(v) > max_cents) return false;
            p.filter_envelope = whole_cents(v);
            return true;
        case 105:
        case 106:
        case 108:
            // Attack, decay and release take any non-negative time in seconds, zero included,
            // because render puts floors under each of them.
            if (v < 0.0) return false;
            (number == 105 ? p.attack : number == 106 ? p.decay : p.release) = v;
            return true;
        case 107:
            if (!unit_float(v)) return false;
            p.sustain = static_cast<float>(v);
            return true;
        case 109:
            if (std::fabs(v) > max_cents) return false;
            p.detune = whole_cents(v);
            return true;
        case 110: {
            // A level too large for a 32-bit float would turn every sample
            // into an infinity.
            if (!(v <= std::numeric_limits<float>::max())) return false;
            const float level = static_cast<float>(v);
            // Refuses negative levels, so p.level is always finite and ≥ 0.
            if (!(level >= 0.0f) || !std::isfinite(level)) return false;
            p.level = level;
            return true;
        }
        default:
            return false;
    }
}

// Prefers the first idle voice. When none is idle, it steals the voice with the smallest note_id,
// and among equal ids the earliest in the array.
SynthVoice& SynthKernel::choose_voice() {
    for (SynthVoice& voice : voices_)
        if (voice.is_idle()) return voice;
    SynthVoice* oldest = &voices_[0];
    for (SynthVoice& voice : voices_)
        if (voice.note_id < oldest->note_id) oldest = &voice;
    return *oldest;
}

void SynthKernel::start_note(const SynthNote& note, std::uint64_t id, double end, bool sequenced) {
    choose_voice().begin(note, id, end, sequenced, rate_, parameters_.detune);
}

// Ends only live voices: a sequenced voice that happens to share the id is left playing.
void SynthKernel::release_live(std::uint64_t id) {
    // Idle voices and auditioned notes of id 0 carry 0 too; a key without a
    // note must not end them.
    if (id == 0) return;
    for (SynthVoice& voice : voices_)
        if (!voice.sequenced && voice.note_id == id) voice.release();
}

void SynthKernel::release_sequenced() {
    for (SynthVoice& voice : voices_)
        if (voice.sequenced) voice.release();
}

void SynthKernel::note_event(const NoteEvent& event, EventContext& context) {
    switch (event.kind) {
        case NoteEventKind::note_on: {
            // A pitch that maps to no key is ignored, both here and for note_off.
            const std::optional<std::uint8_t> key = live_key(event.pitch());
            if (!key) return;
            const std::uint64_t id = context.take_note_id();
            // A fresh press clears any pedal hold on this key. The key's previous note is released
            // before the new one starts, so pressing a key again moves to a new voice and does not
            // stack notes.
            keys_.held[*key] = true;
            keys_.sustained[*key] = false;
            release_live(keys_.key_notes[*key]);
            start_note({std::nullopt, event.pitch(), event.velocity}, id, infinity, false);
            keys_.key_notes[*key] = id;
            return;
        }
        case NoteEventKind::note_off: {
            const std::optional<std::uint8_t> key = live_key(event.pitch());
            if (!key) return;
            keys_.held[*key] = false;
            // A key with no note recorded, for instance after all_live_notes_off, has nothing to
            // release.
            if (keys_.key_notes[*key] == 0) return;
            if (keys_.pedal) {
                // With the pedal down the note keeps its id in key_notes, so lifting the pedal can
                // still release it.
                keys_.sustained[*key] = true;
            } else {
                release_live(std::exchange(keys_.key_notes[*key], 0));
            }
            return;
        }
        case NoteEventKind::sustain_pedal:
            // Repeating the current pedal state does nothing. Only a change up or down counts.
            if (event.pedal_down == keys_.pedal) return;
            keys_.pedal = event.pedal_down;
            if (keys_.pedal) return;
            for (std::size_t key = 0; key < key_count; ++key) {
                if (!keys_.sustained[key]) continue;
                keys_.sustained[key] = false;
                // Keys still held keep sounding. Their sustained flag is cleared, so their own
                // note_off releases them directly.
                if (!keys_.held[key]) release_live(std::exchange(keys_.key_notes[key], 0));
            }
            return;
        case NoteEventKind::pitch_bend: {
            const float bend = event.bend();
            // The bend is in semitones. A bend of 2 gives a target of 2^(2/12) ≈ 1.1225, and a
            // bend of 12 gives 2. The pitch factor glides toward that target in render.
            if (!std::isfinite(bend) || std::fabs(bend) > max_bend) return;
            keys_.bend_target = std::exp2(static_cast<double>(bend) / 12.0);
            return;
        }
        // Only live voices are released here. Sequenced ones carry on.
        case NoteEventKind::all_live_notes_off:
            for (SynthVoice& voice : voices_)
                if (!voice.sequenced) voice.release();
            keys_.held.fill(false);
            keys_.sustained.fill(false);
            keys_.key_notes.fill(0);
            keys_.pedal = false;
            return;
        case NoteEventKind::end_sequenced_notes:
            release_sequenced();
            return;
    }
}

// Reports only sequenced voices that are still held, or that are fading out before starting a
// pending note. Voices in their release stage are not reported.
void SynthKernel::for_each_sounding_note(SoundingNoteVisitor visit) {
    for (const SynthVoice& voice : voices_) {
        if (!voice.sequenced) continue;
        const bool held = voice.stage == SynthStage::attack || voice.stage == SynthStage::decay ||
                          voice.stage == SynthStage::sustain;
        if (held || (voice.stage == SynthStage::fade && voice.pending))
            visit(voice.note_id, voice.end);
    }
}

void SynthKernel::apply(const TimedNoteEvent& event) {
    switch (event.kind) {
        // Unlike release_live, this matches live and sequenced voices alike. Id 0 is skipped
        // because idle voices carry it.
        case TimedNoteEventKind::note_off:
            if (event.note_id == 0) return;
            for (SynthVoice& voice : voices_)
                if (voice.note_id == event.note_id) voice.release();
            return;
        case TimedNoteEventKind::end_all_sequenced:
            release_sequenced();
            return;
        case TimedNoteEventKind::note_on:
            // A note without a fixed length is marked sequenced, so end_all_sequenced and
            // release_sequenced can reach it.
            start_note({event.fixed_length, event.pitch, event.velocity}, event.note_id, event.end,
                       !event.fixed_length.has_value());
            return;
    }
}

// Frames from write_limit up to last still advance every voice's state, but nothing is written for
// them.
void SynthKernel::render(std::span<float> left, std::span<float> right, std::size_t first,
                         std::size_t last, std::size_t write_limit) {
    if (first >= last) return;
    const SynthParameters& p = parameters_;
    SynthFrameSettings s;
    s.rate = rate_;
    s.cutoff = p.cutoff;
    s.sustain = p.sustain;
    s.detune = p.detune;
    s.waveform = p.waveform;
    // The time is divided by 3, so the level falls by e^−3, about 5%, over the set time. A decay
    // of 0.24 s at 48000 Hz gives 3840 frames per time constant. The 1 ms floor keeps the division
    // defined when the setting is zero.
    s.decay_coefficient = std::exp(-1.0 / (std::max(p.decay, 0.001) / 3.0 * rate_));
    s.release_coefficient = std::exp(-1.0 / (std::max(p.release, 0.001) / 3.0 * rate_));
    // An attack of 0.002 s at 48000 Hz lasts 96 frames, a step of 1/96 per frame. Zero attack
    // becomes one frame.
    s.attack_step = 1.0 / std::max(p.attack * rate_, 1.0);
    s.fade_step = 1.0 / (0.003 * rate_);
    s.envelope_octaves = p.filter_envelope / 1200.0;
    // The damping runs from 2 at resonance 0 down to 0.06 at resonance 1.
    s.damping = 2.0 - 1.94 * p.resonance;
    s.gain = std::max(p.level, 0.0f) * 0.22;
    // The per-frame multiplier is needed only while the factor or its target differs from exactly
    // 1.
    s.modulate = !(keys_.pitch_factor == 1.0 && keys_.bend_target == 1.0);
    s.pitch_factor = keys_.pitch_factor;
    s.bend_target = keys_.bend_target;
    s.glide = keys_.glide;

    for (SynthVoice& voice : voices_)
        if (!voice.is_idle()) voice.take_loudness(s);

    // Runs of frames: the bend's multiplier per frame, shared by every
    // voice; the envelopes of all sounding voices side by side; their filter
    // coefficients where they are due; their oscillators and filters side by
    // side; and their samples added in the voices' order, as one voice after
    // another would add them.
    const bool gliding = s.modulate && std::fabs(s.pitch_factor - s.bend_target) >= 1e-9;
    // The remaining distance to the target shrinks by the glide every frame, and each frame's
    // factor is the target plus what remains.
    double glide_left = gliding ? s.pitch_factor - s.bend_target : 0.0;
    SynthLaneRun& r = run_;
    r.waveform = s.waveform;
    r.settings = &s;
    r.attack_step = s.attack_step;
    r.sustain = s.sustain;
    r.decay_by = s.decay_coefficient;
    r.release_by = s.release_coefficient;
    r.fade_step = s.fade_step;
    // Without a bend the multiplier is 1, which leaves every increment as
    // it is.
    if (!s.modulate) std::fill(std::begin(r.factor), std::end(r.factor), 1.0);
    // This is refilled in every run, because voices can go idle within a run and come back to life
    // only between renders.
    std::array<SynthVoice*, synth_voice_count> sounding{};
    for (std::size_t at = first; at < last; at += synth_run_frames) {
        const std::size_t frames = std::min(synth_run_frames, last - at);
        if (s.modulate) {
            for (std::size_t i = 0; i < frames; ++i) {
                r.factor[i] = s.bend_target + glide_left;
                glide_left *= s.glide;
            }
        }
        std::size_t used = 0;
        for (SynthVoice& voice : voices_)
            if (!voice.is_idle()) sounding[used++] = &voice;
        if (used == 0) continue;
        r.lanes = used;
        r.stride = synth_lane_stride(form_, used);
        r.frames = frames;
        // The earliest frame at which any lane's stage ends.
        r.next_expiry = SIZE_MAX;
        for (std::size_t slot = 0; slot < used; ++slot) {
            sounding[slot]->enter_run(r, slot);
            r.next_expiry = std::min(r.next_expiry, r.expires[slot]);
        }
        // Lanes past the voices sound nothing, from a quiet state.
        for (std::size_t slot = used; slot < r.stride; ++slot) {
            r.stage[slot] = r.level[slot] = r.envelope[slot] = r.counter[slot] = 0.0;
            r.phase1[slot] = r.phase2[slot] = r.increment1[slot] = r.increment2[slot] = 0.0;
            r.ic1[slot] = r.ic2[slot] = r.loudness[slot] = 0.0;
            r.a1[slot] = r.a2[slot] = r.a3[slot] = 0.0;
        }
        std::fill(r.due, r.due + frames, 0u);
        // The order matters. Envelopes come first and mark the frames where coefficients are due,
        // those coefficients are worked out next, and only then do the oscillators and filters
        // run.
        run_synth_envelopes(form_, r);
        work_out_synth_coefficients(r, s);
        run_synth_lanes(form_, r);
        // Lane state goes back into the voices before the samples are added.
        for (std::size_t slot = 0; slot < used; ++slot) sounding[slot]->leave_run(r, slot);
        // With write_limit 100, a run at 64 of 64 frames writes 36 of them, and the run at 128
        // writes none.
        const std::size_t writable = write_limit > at ? std::min(write_limit - at, frames) : 0;
        if (writable != 0)
            add_synth_lanes(form_, r, left.subspan(at, writable), right.subspan(at, writable), writable);
    }

    // The pitch factor moves forward in closed form by glide^(last − first), the same as the
    // per-frame loop, and snaps to the target once it is within 1e-9.
    if (std::fabs(keys_.pitch_factor - keys_.bend_target) < 1e-9) {
        keys_.pitch_factor = keys_.bend_target;
    } else {
        keys_.pitch_factor = keys_.bend_target + (keys_.pitch_factor - keys_.bend_target) *
                                           std::pow(keys_.glide, static_cast<double>(last - first));
    }
}

// Events are applied in list order. A frame past the block is clamped to its end, and position
// never moves back, so an out-of-order or repeated frame renders nothing before its event.
void SynthKernel::process(ProcessContext& context) {
    const std::size_t n = context.left.size();
    const std::size_t write_limit = context.frames();
    std::size_t position = 0;
    for (const TimedNoteEvent& event : context.events) {
        const std::size_t until = event.frame < n ? static_cast<std::size_t>(event.frame) : n;
        render(context.left, context.right, position, until, write_limit);
        apply(event);
        position = std::max(position, until);
    }
    render(context.left, context.right, position, n, write_limit);
}

void SynthKernel::reset() {
    // Every voice returns to its default state. The parameters are kept.
    voices_.fill(SynthVoice{});
    keys_.release_all();
}

bool SynthKernel::take_over(Kernel& old) {
    SynthKernel* previous = same_type_as<SynthKernel>(old);
    if (previous == nullptr) return false;
    // Sounding voices carry on from the old kernel, which gets this kernel's voices in return.
    // Parameters, rate and glide stay this kernel's own.
    std::swap(voices_, previous->voices_);
    keys_ = previous->keys_;
    return true;
}

TypeIdentity SynthKernel::as_any() const { return typeid(SynthKernel); }

}  // namespace morvalet::devices
