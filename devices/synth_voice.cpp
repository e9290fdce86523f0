#include "devices/synth_voice.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/sample.hpp"

namespace morvalet::devices {
namespace {

// Below this the oscillators would alias past the Nyquist frequency, and a
// phase could step more than a whole cycle at once.
constexpr double max_increment = 0.49;
constexpr std::uint32_t control_period = 8;  // frames between filter updates

// The correction that takes the step out of a naive saw at the wrap, two
// samples wide.
double poly_blep(double phase, double dt) {
    if (dt <= 0.0) return 0.0;
    if (phase < dt) {
        const double t = phase / dt;
        return 2.0 * t - t * t - 1.0;
    }
    if (phase > 1.0 - dt) {
        const double t = (phase - 1.0) / dt;
        return t * t + 2.0 * t + 1.0;
    }
    return 0.0;
}

double oscillator(SynthWaveform waveform, double phase, double dt) {
    switch (waveform) {
        case SynthWaveform::saw:
            return 2.0 * phase - 1.0 - poly_blep(phase, dt);
        case SynthWaveform::square: {
            double shifted = phase + 0.5;
            if (shifted >= 1.0) shifted -= 1.0;
            return (phase < 0.5 ? 1.0 : -1.0) + poly_blep(phase, dt) - poly_blep(shifted, dt);
        }
        case SynthWaveform::triangle:
            return 4.0 * std::fabs(phase - 0.5) - 1.0;
        case SynthWaveform::sine:
            return std::sin(2.0 * std::numbers::pi * phase);
    }
    return 0.0;
}

double advance(double phase, double dt) {
    phase += dt;
    return phase >= 1.0 ? phase - 1.0 : phase;
}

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

void SynthVoice::update_coefficients(const SynthFrameSettings& s) {
    double fc = s.cutoff * std::exp2((0.5 + 0.5 * velocity) * filter_envelope * s.envelope_octaves);
    // The upper limit wins where the two cross (rates below 36 Hz), so the
    // filter stays stable.
    fc = std::min(std::max(fc, 16.0), 0.45 * s.rate);
    const double g = std::tan(std::numbers::pi * fc / s.rate);
    k = s.damping;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
    control_counter = control_period;
}

void SynthVoice::render(const SynthFrameSettings& s, std::span<float> left, std::span<float> right,
                        std::size_t first, std::size_t last, std::size_t write_limit) {
    if (first >= last) return;
    const bool gliding = s.modulate && std::fabs(s.pitch_factor - s.bend_target) >= 1e-9;
    double glide_left = gliding ? s.pitch_factor - s.bend_target : 0.0;
    // The voice's own velocity, worked out again when a pending note starts
    // within this call.
    const auto loudness_of = [&s](double v) { return (0.25 + 0.75 * v * v) * s.gain; };
    double loudness = loudness_of(velocity);

    for (std::size_t frame = first; frame < last; ++frame) {
        if (fixed_length) {
            if (*fixed_length > 0) {
                --*fixed_length;
            } else {
                fixed_length.reset();
                release();
            }
        }

        double amplitude = 0.0;
        switch (stage) {
            case SynthStage::idle:
                return;
            case SynthStage::attack:
                level += s.attack_step;
                filter_envelope = level;
                amplitude = level;
                if (level >= 1.0) {
                    level = 1.0;
                    stage = SynthStage::decay;
                    amplitude = 1.0;
                }
                break;
            case SynthStage::decay:
                level = (level - s.sustain) * s.decay_coefficient + s.sustain;
                filter_envelope *= s.decay_coefficient;
                amplitude = level;
                if (std::fabs(level - s.sustain) < 0.0005) stage = SynthStage::sustain;
                break;
            case SynthStage::sustain:
                level = s.sustain;
                filter_envelope *= s.decay_coefficient;
                amplitude = s.sustain;
                break;
            case SynthStage::release:
                level *= s.release_coefficient;
                filter_envelope *= s.release_coefficient;
                amplitude = level;
                if (level < 0.0001) {
                    go_idle();
                    return;
                }
                break;
            case SynthStage::fade:
                level -= s.fade_step;
                amplitude = level;
                if (level <= 0.0) {
                    if (!pending) {
                        go_idle();
                        return;
                    }
                    start(*pending, s.rate, s.detune);
                    update_coefficients(s);
                    loudness = loudness_of(velocity);
                    amplitude = 0.0;
                }
                break;
        }
        filter_envelope = dsp::flush_tiny(filter_envelope);

        if (control_counter == 0) update_coefficients(s);
        --control_counter;

        double factor = 1.0;
        if (s.modulate) {
            factor = s.bend_target + glide_left;
            glide_left *= s.glide;
        }
        // A bend of up to two octaves could push a high note's increment
        // past half a cycle; it is held where the note's own pitch is held.
        const double dt1 = s.modulate ? std::min(increment1 * factor, max_increment) : increment1;
        const double dt2 = s.modulate ? std::min(increment2 * factor, max_increment) : increment2;

        const double x =
            0.5 * (oscillator(s.waveform, phase1, dt1) + oscillator(s.waveform, phase2, dt2));
        phase1 = advance(phase1, dt1);
        phase2 = advance(phase2, dt2);

        const double t = x - ic2;
        const double band = a1 * ic1 + a2 * t;
        const double low = ic2 + a2 * ic1 + a3 * t;
        ic1 = dsp::flush_tiny(2.0 * band - ic1);
        ic2 = dsp::flush_tiny(2.0 * low - ic2);

        if (frame < write_limit) {
            const double y = loudness * low * amplitude;
            left[frame] = dsp::write_sample(dsp::read_sample(left[frame]) + y);
            right[frame] = dsp::write_sample(dsp::read_sample(right[frame]) + y);
        }
    }
}

}  // namespace morvalet::devices
