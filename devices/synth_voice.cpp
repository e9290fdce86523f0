#include "devices/synth_voice.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "dsp/sample.hpp"

namespace morvalet::devices {
namespace {

// Below this the oscillators would alias past the Nyquist frequency, and a
// phase could step more than a whole cycle at once.
constexpr double max_increment = 0.49;
constexpr std::uint32_t control_period = 8;  // frames between filter updates
constexpr std::size_t no_frame = SIZE_MAX;

// A velocity as the voice uses it: one from outside that is not a number or
// lies outside 0 to 1 would otherwise reach the output unbounded.
double voice_velocity(float velocity) {
    if (!std::isfinite(velocity)) return 0.0;
    return std::clamp(static_cast<double>(velocity), 0.0, 1.0);
}

}  // namespace

SynthIncrements synth_increments(std::int32_t pitch, std::int32_t detune, double rate) {
    const double frequency = 440.0 * std::exp2((static_cast<double>(pitch) - 6900.0) / 1200.0);
    const double spread = std::exp2(static_cast<double>(detune) / 2400.0);
    return {std::min(frequency * spread / rate, max_increment),
            std::min(frequency / spread / rate, max_increment)};
}

void SynthVoice::start(const SynthNote& note, double rate, std::int32_t detune) {
    const SynthIncrements increments = synth_increments(note.pitch, detune, rate);
    increment1 = increments.upper;
    increment2 = increments.lower;
    phase1 = 0.0;
    phase2 = 0.0;
    velocity = voice_velocity(note.velocity);
    level = 0.0;
    filter_envelope = 0.0;
    ic1 = 0.0;
    ic2 = 0.0;
    control_counter = 0;
    fixed_length = note.fixed_length;
    pending.reset();
    stage = SynthStage::attack;
}

void SynthVoice::begin(const SynthNote& note, std::uint64_t id, double note_end, bool is_sequenced,
                       double rate, std::int32_t detune) {
    note_id = id;
    end = note_end;
    sequenced = is_sequenced;
    if (is_sounding()) {
        pending = note;
        stage = SynthStage::fade;
        // The length left belongs to the note being faded out; counting it
        // down during the fade would drop the new note when it ran out.
        fixed_length.reset();
    } else {
        start(note, rate, detune);
    }
}

void SynthVoice::release() {
    switch (stage) {
        case SynthStage::idle:
        case SynthStage::release:
            return;
        case SynthStage::fade:
            pending.reset();
            return;
        case SynthStage::attack:
        case SynthStage::decay:
        case SynthStage::sustain:
            stage = SynthStage::release;
            return;
    }
}

void SynthVoice::go_idle() {
    stage = SynthStage::idle;
    level = 0.0;
    note_id = 0;
}

void SynthVoice::take_loudness(const SynthFrameSettings& s) {
    loudness = (0.25 + 0.75 * velocity * velocity) * s.gain;
}

void SynthVoice::enter_run(SynthLaneRun& r, std::size_t slot) {
    r.voice[slot] = this;
    r.level[slot] = level;
    r.envelope[slot] = filter_envelope;
    r.counter[slot] = static_cast<double>(control_counter);
    r.stage[slot] = static_cast<double>(stage);
    r.expires[slot] = fixed_length ? *fixed_length : no_frame;
    r.velocity[slot] = velocity;
    r.a1[slot] = a1;
    r.a2[slot] = a2;
    r.a3[slot] = a3;
    r.phase1[slot] = phase1;
    r.phase2[slot] = phase2;
    r.increment1[slot] = increment1;
    r.increment2[slot] = increment2;
    r.ic1[slot] = ic1;
    r.ic2[slot] = ic2;
    r.loudness[slot] = loudness;
    r.count[slot] = r.frames;
    r.restart[slot] = r.frames;
}

void SynthVoice::leave_run(const SynthLaneRun& r, std::size_t slot) {
    phase1 = r.phase1[slot];
    phase2 = r.phase2[slot];
    ic1 = r.ic1[slot];
    ic2 = r.ic2[slot];
    const bool fell_idle = r.count[slot] < r.frames;
    // A voice that fell idle was left as it was then by synth_envelope_turn.
    if (!fell_idle) {
        stage = static_cast<SynthStage>(r.stage[slot]);
        level = r.level[slot];
        filter_envelope = r.envelope[slot];
        control_counter = static_cast<std::uint32_t>(r.counter[slot]);
    }
    // The length left counts down once at the start of every frame the
    // voice renders, its last one included, from the frame after a restart
    // that gave it a new length.
    if (fixed_length) {
        const std::size_t first = r.restart[slot] < r.frames ? r.restart[slot] + 1 : 0;
        const std::size_t after = fell_idle ? r.count[slot] + 1 : r.frames;
        if (after > first) *fixed_length -= static_cast<std::uint32_t>(after - first);
    }
}

void work_out_synth_coefficients(SynthLaneRun& r, const SynthFrameSettings& s) {
    // In steps over every update of the run, so that the library's calls
    // follow one another and the divisions around them overlap: the
    // envelopes' powers of two, then the frequencies, then the tangents of
    // those that changed, then the coefficients.
    SynthCoefficientWork& w = r.work;
    const std::size_t stride = r.stride;
    std::size_t updates = 0;
    for (std::size_t i = 0; i < r.frames; ++i)
        for (std::uint32_t due = r.due[i]; due != 0; due &= due - 1) {
            const auto slot = static_cast<std::size_t>(std::countr_zero(due));
            const double velocity = i >= r.restart[slot] ? r.restart_velocity[slot] : r.velocity[slot];
            w.slot[updates] = static_cast<std::uint8_t>(slot);
            w.at[updates] = static_cast<std::uint16_t>(i * stride + slot);
            w.octaves[updates] = (0.5 + 0.5 * velocity) * r.filter_envelope[i * stride + slot] * s.envelope_octaves;
            ++updates;
        }
    // Once the filter envelope has died away (or where it has no depth) the
    // power is 1 exactly, and the tangent of the same frequency need not be
    // taken again.
    for (std::size_t u = 0; u < updates; ++u)
        w.power[u] = std::fabs(w.octaves[u]) < 0x1p-60 ? 1.0 : std::exp2(w.octaves[u]);
    std::size_t changed = 0;
    for (std::size_t u = 0; u < updates; ++u) {
        SynthVoice& v = *r.voice[w.slot[u]];
        // The upper limit wins where the two cross (rates below 36 Hz), so
        // the filter stays stable.
        const double fc = std::min(std::max(s.cutoff * w.power[u], 16.0), 0.45 * s.rate);
        w.changes[u] = fc != v.coefficient_frequency || s.damping != v.k || s.rate != v.coefficient_rate;
        if (!w.changes[u]) continue;
        v.coefficient_frequency = fc;
        v.coefficient_rate = s.rate;
        v.k = s.damping;
        w.angle[changed++] = std::numbers::pi * fc / s.rate;
    }
    for (std::size_t c = 0; c < changed; ++c) w.tangent[c] = std::tan(w.angle[c]);
    for (std::size_t c = 0; c < changed; ++c) {
        const double g = w.tangent[c];
        w.a1[c] = 1.0 / (1.0 + g * (g + s.damping));
        w.a2[c] = g * w.a1[c];
        w.a3[c] = g * w.a2[c];
    }
    for (std::size_t u = 0, c = 0; u < updates; ++u) {
        SynthVoice& v = *r.voice[w.slot[u]];
        if (w.changes[u]) {
            v.a1 = w.a1[c];
            v.a2 = w.a2[c];
            v.a3 = w.a3[c];
            ++c;
        }
        r.next_a1[w.at[u]] = v.a1;
        r.next_a2[w.at[u]] = v.a2;
        r.next_a3[w.at[u]] = v.a3;
    }
}

void synth_envelope_expiry(SynthLaneRun& r, std::size_t frame) {
    r.next_expiry = no_frame;
    for (std::size_t slot = 0; slot < r.lanes; ++slot) {
        if (r.expires[slot] == frame) {
            r.expires[slot] = no_frame;
            // A voice that fell idle renders no more frames, and keeps what
            // was left of its length.
            if (static_cast<SynthStage>(r.stage[slot]) == SynthStage::idle) continue;
            SynthVoice& v = *r.voice[slot];
            v.fixed_length.reset();
            switch (static_cast<SynthStage>(r.stage[slot])) {
                case SynthStage::attack:
                case SynthStage::decay:
                case SynthStage::sustain:
                    r.stage[slot] = static_cast<double>(SynthStage::release);
                    break;
                case SynthStage::fade:
                    v.pending.reset();
                    break;
                case SynthStage::idle:
                case SynthStage::release:
                    break;
            }
        }
        r.next_expiry = std::min(r.next_expiry, r.expires[slot]);
    }
}

void synth_envelope_turn(SynthLaneRun& r, std::size_t frame, std::uint32_t slots) {
    const SynthFrameSettings& s = *r.settings;
    for (; slots != 0; slots &= slots - 1) {
        const auto slot = static_cast<std::size_t>(std::countr_zero(slots));
        SynthVoice& v = *r.voice[slot];
        const std::size_t at = frame * r.stride + slot;
        const auto stage = static_cast<SynthStage>(r.stage[slot]);
        const auto fall_idle = [&] {
            v.stage = stage;
            v.level = r.level[slot];
            v.filter_envelope = r.envelope[slot];
            v.control_counter = static_cast<std::uint32_t>(r.counter[slot]);
            v.go_idle();
            r.stage[slot] = static_cast<double>(SynthStage::idle);
            r.count[slot] = frame;
        };
        switch (stage) {
            case SynthStage::attack:
                r.level[slot] = 1.0;
                r.amplitude[at] = 1.0;
                r.stage[slot] = static_cast<double>(SynthStage::decay);
                break;
            case SynthStage::decay:
                r.stage[slot] = static_cast<double>(SynthStage::sustain);
                break;
            case SynthStage::release:
                fall_idle();
                break;
            case SynthStage::fade: {
                if (!v.pending) {
                    fall_idle();
                    break;
                }
                // The pending note starts from silence in this frame, its
                // coefficients worked out at once with the filter envelope
                // at 0, and due again 8 frames later.
                v.start(*v.pending, s.rate, s.detune);
                v.take_loudness(s);
                r.stage[slot] = static_cast<double>(SynthStage::attack);
                r.level[slot] = 0.0;
                r.envelope[slot] = 0.0;
                r.counter[slot] = static_cast<double>(control_period);
                r.amplitude[at] = 0.0;
                r.due[frame] |= 1u << slot;
                r.restart[slot] = frame;
                r.restart_increment1[slot] = v.increment1;
                r.restart_increment2[slot] = v.increment2;
                r.restart_loudness[slot] = v.loudness;
                r.restart_velocity[slot] = v.velocity;
                if (v.fixed_length) {
                    r.expires[slot] = frame + 1 + *v.fixed_length;
                    r.next_expiry = std::min(r.next_expiry, r.expires[slot]);
                }
                break;
            }
            case SynthStage::idle:
            case SynthStage::sustain:
                break;
        }
    }
}

}  // namespace morvalet::devices
