#include "devices/synth_voice.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <emmintrin.h>

#include "devices/sine_of_turns.hpp"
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

inline double oscillator(SynthWaveform waveform, double phase, double dt) {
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
            return sine_of_turns(phase);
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
    control_counter = control_period;
    // Once the filter envelope has died away (or where it has no depth) the
    // power is 1 exactly, and the tangent of the same frequency need not be
    // taken again.
    const double octaves = (0.5 + 0.5 * velocity) * filter_envelope * s.envelope_octaves;
    double fc = s.cutoff * (std::fabs(octaves) < 0x1p-60 ? 1.0 : std::exp2(octaves));
    // The upper limit wins where the two cross (rates below 36 Hz), so the
    // filter stays stable.
    fc = std::min(std::max(fc, 16.0), 0.45 * s.rate);
    if (fc == coefficient_frequency && s.damping == k && s.rate == coefficient_rate) return;
    coefficient_frequency = fc;
    coefficient_rate = s.rate;
    const double g = std::tan(std::numbers::pi * fc / s.rate);
    k = s.damping;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

void SynthVoice::take_loudness(const SynthFrameSettings& s) {
    loudness = (0.25 + 0.75 * velocity * velocity) * s.gain;
}

std::size_t SynthVoice::render_run(const SynthFrameSettings& s, const double* factor,
                                std::size_t frames, SynthLanes& lanes, std::size_t lane) {
    const auto pick = [&]<bool modulate>() -> std::size_t {
        switch (s.waveform) {
            case SynthWaveform::saw:
                return render_frames<SynthWaveform::saw, modulate>(s, factor, frames, lanes, lane);
            case SynthWaveform::square:
                return render_frames<SynthWaveform::square, modulate>(s, factor, frames, lanes, lane);
            case SynthWaveform::triangle:
                return render_frames<SynthWaveform::triangle, modulate>(s, factor, frames, lanes, lane);
            case SynthWaveform::sine:
                return render_frames<SynthWaveform::sine, modulate>(s, factor, frames, lanes, lane);
        }
        return 0;
    };
    const std::size_t made = s.modulate ? pick.template operator()<true>() : pick.template operator()<false>();
    lanes.count[lane] = made;
    return made;
}

template <SynthWaveform waveform, bool modulate>
std::size_t SynthVoice::render_frames(const SynthFrameSettings& s, const double* factor,
                                       std::size_t frames, SynthLanes& lanes, std::size_t lane) {
    // The state that changes every frame is kept in locals: the stores into
    // `lanes` could otherwise alias it and force it through memory. It goes
    // back into the voice around the rare calls that read or change it.
    SynthStage now = stage;
    double lvl = level, envelope = filter_envelope, p1 = phase1, p2 = phase2, m1 = ic1, m2 = ic2;
    std::uint32_t counter = control_counter;
    const auto copy = [&](bool into_voice) {
        const auto one = [into_voice](auto& member, auto& local) {
            if (into_voice) {
                member = local;
            } else {
                local = member;
            }
        };
        one(stage, now);
        one(level, lvl);
        one(filter_envelope, envelope);
        one(phase1, p1);
        one(phase2, p2);
        one(control_counter, counter);
        one(ic1, m1);
        one(ic2, m2);
    };
    const auto save = [&] { copy(true); };
    const auto load = [&] { copy(false); };
    const double sustain = s.sustain, decay = s.decay_coefficient, release_by = s.release_coefficient;
    for (std::size_t i = 0; i < frames; ++i) {
        if (fixed_length) [[unlikely]] {
            if (*fixed_length > 0) {
                --*fixed_length;
            } else {
                fixed_length.reset();
                stage = now;
                release();
                now = stage;
            }
        }

        double amplitude = 0.0;
        switch (now) {
            case SynthStage::idle:
                save();
                return i;
            case SynthStage::attack:
                lvl += s.attack_step;
                envelope = lvl;
                amplitude = lvl;
                if (lvl >= 1.0) {
                    lvl = 1.0;
                    now = SynthStage::decay;
                    amplitude = 1.0;
                }
                break;
            case SynthStage::decay:
                lvl = (lvl - sustain) * decay + sustain;
                envelope *= decay;
                amplitude = lvl;
                if (std::fabs(lvl - sustain) < 0.0005) now = SynthStage::sustain;
                break;
            case SynthStage::sustain:
                lvl = sustain;
                envelope *= decay;
                amplitude = sustain;
                break;
            case SynthStage::release:
                lvl *= release_by;
                envelope *= release_by;
                amplitude = lvl;
                if (lvl < 0.0001) {
                    save();
                    go_idle();
                    return i;
                }
                break;
            case SynthStage::fade:
                lvl -= s.fade_step;
                amplitude = lvl;
                if (lvl <= 0.0) {
                    save();
                    if (!pending) {
                        go_idle();
                        return i;
                    }
                    start(*pending, s.rate, s.detune);
                    update_coefficients(s);
                    take_loudness(s);
                    load();
                    amplitude = 0.0;
                }
                break;
        }
        envelope = dsp::flush_tiny(envelope);

        if (counter == 0) [[unlikely]] {
            save();
            update_coefficients(s);
            load();
        }
        --counter;

        // A bend of up to two octaves could push a high note's increment
        // past half a cycle; it is held where the note's own pitch is held.
        double dt1 = increment1, dt2 = increment2;
        if constexpr (modulate) {
            dt1 = std::min(increment1 * factor[i], max_increment);
            dt2 = std::min(increment2 * factor[i], max_increment);
        }
        const double x = 0.5 * (oscillator(waveform, p1, dt1) + oscillator(waveform, p2, dt2));
        p1 = advance(p1, dt1);
        p2 = advance(p2, dt2);

        const double t = x - m2;
        const double band = a1 * m1 + a2 * t;
        const double low = m2 + a2 * m1 + a3 * t;
        m1 = dsp::flush_tiny(2.0 * band - m1);
        m2 = dsp::flush_tiny(2.0 * low - m2);
        lanes.output[lane][i] = loudness * low * amplitude;
    }
    save();
    return frames;
}

namespace {

// dsp::read_sample of two samples: a sample that is not finite reads as 0.
inline __m128d finite_or_zero(__m128d value) {
    return _mm_and_pd(_mm_cmpeq_pd(_mm_sub_pd(value, value), _mm_setzero_pd()), value);
}

inline __m128d load_two(const float* samples) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples))));
}

inline void store_two(float* samples, __m128d value) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(samples), _mm_castps_si128(_mm_cvtpd_ps(value)));
}

void add_one_frame(const SynthLanes& lanes, std::size_t used, float& sample, std::size_t i) {
    for (std::size_t lane = 0; lane < used; ++lane)
        if (i < lanes.count[lane])
            sample = dsp::write_sample(dsp::read_sample(sample) + lanes.output[lane][i]);
}

}  // namespace

void add_synth_outputs(const SynthLanes& lanes, std::size_t used, std::span<float> left,
                       std::span<float> right, std::size_t frames) {
    // Two frames at a time while every lane's voice sounds. Each sum is
    // narrowed to 32 bits and read back (0 when not finite) before the next
    // lane's is added, as dsp::write_sample and dsp::read_sample do.
    std::size_t all_sound = frames;
    for (std::size_t lane = 0; lane < used; ++lane) all_sound = std::min(all_sound, lanes.count[lane]);
    std::size_t i = 0;
    if (used != 0) {
        for (; i + 2 <= all_sound; i += 2) {
            __m128d l = finite_or_zero(load_two(&left[i]));
            __m128d r = finite_or_zero(load_two(&right[i]));
            for (std::size_t lane = 0; lane < used; ++lane) {
                const __m128d y = _mm_load_pd(&lanes.output[lane][i]);
                l = finite_or_zero(_mm_cvtps_pd(_mm_cvtpd_ps(_mm_add_pd(l, y))));
                r = finite_or_zero(_mm_cvtps_pd(_mm_cvtpd_ps(_mm_add_pd(r, y))));
            }
            store_two(&left[i], l);
            store_two(&right[i], r);
        }
    }
    for (; i < frames; ++i) {
        add_one_frame(lanes, used, left[i], i);
        add_one_frame(lanes, used, right[i], i);
    }
}

}  // namespace morvalet::devices
