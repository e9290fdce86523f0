#include "devices/drum_kit_kernel.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "devices/kernel_constants.hpp"
#include "devices/sine_of_turns.hpp"

namespace morvalet::devices {
namespace {


// A 0-to-1 setting is judged as the 32-bit float it is kept as.
bool unit_float(const KernelValue& value) {
    if (value.kind != KernelValueKind::number) return false;
    const double v = value.number;
    if (!(v > -1.0 && v < 2.0)) return false;  // NaN and infinities too; keeps the narrowing defined
    const float narrowed = static_cast<float>(v);
    return narrowed >= 0.0f && narrowed <= 1.0f;
}

// A velocity from outside that is not a number, or out of 0 to 1, would
// make every sample of the hit undefined or unbounded.
float hit_velocity(float velocity) {
    if (!std::isfinite(velocity)) return 0.0f;
    return std::clamp(velocity, 0.0f, 1.0f);
}

// The noise seed of the hit counted `count`: it depends on the hit count
// alone, so two kits given the same hits sound the same.
std::uint32_t noise_seed(std::uint64_t count) {
    const std::uint64_t mixed = (count + 2) * 0x9E3779B97F4A7C15ull;
    const std::uint32_t seed = static_cast<std::uint32_t>(mixed >> 32);
    return seed == 0 ? 1u : seed;
}

// Resonance of the filtered sounds, indexed by key − 38.
float resonance_of(std::uint8_t key) {
    switch (key) {
        case drum_keys::snare: return 0.2f;
        case drum_keys::clap: return 0.55f;
        default: return 0.1f;
    }
}

// Uniform white noise in [−1, 1) from the voice's 32-bit xorshift.
double next_noise(DrumVoice& voice) {
    std::uint32_t u = voice.noise_state;
    u ^= u << 13;
    u ^= u >> 17;
    u ^= u << 5;
    voice.noise_state = u;
    return static_cast<double>(u) * 0x1p-32 * 2.0 - 1.0;
}

void filter(DrumVoice& v, double input) {
    const double t = input - v.ic2;
    v.band = v.a1 * v.ic1 + v.a2 * t;
    v.low = v.ic2 + v.a2 * v.ic1 + v.a3 * t;
    v.high = input - v.k * v.band - v.low;
    v.ic1 = 2.0 * v.band - v.ic1;
    v.ic2 = 2.0 * v.low - v.ic2;
}

void end_voice(DrumVoice& voice) {
    voice.active = false;
    voice.note_id = 0;
}

}  // namespace

DrumKitKernel::DrumKitKernel(std::uint32_t sample_rate)
    // A rate of 0 Hz never comes from a device; holding it at 1 keeps every
    // division below defined.
    : rate_(std::max(sample_rate, 1u)) {
    for (DrumVoice& voice : voices_) voice.sample_rate = rate_;
}

bool DrumKitKernel::set_parameter(std::uint32_t number, KernelValue value) {
    if ((number != 201 && number != 202) || !unit_float(value)) return false;
    (number == 201 ? decay_ : tone_) = static_cast<float>(value.number);
    return true;
}

double DrumKitKernel::filter_frequency(std::uint8_t key) const {
    const double tone = tone_;
    double fc = 0.0;
    switch (key) {
        case drum_keys::snare: fc = 1800.0 + 4000.0 * tone; break;
        case drum_keys::clap: fc = 900.0 + 900.0 * tone; break;
        case drum_keys::closed_hat:
        case drum_keys::open_hat: fc = 5000.0 + 4000.0 * tone; break;
        default: return 0.0;
    }
    // The upper limit comes last: below 36 Hz the two limits cross, and the
    // tangent must stay below a quarter turn.
    return std::min(std::max(fc, 16.0), 0.45 * static_cast<double>(rate_));
}

void DrumKitKernel::trigger(std::int32_t key, std::uint64_t note_id, float velocity) {
    const std::uint64_t count = hit_counter_++;
    if (key != drum_keys::kick && key != drum_keys::snare && key != drum_keys::clap &&
        key != drum_keys::closed_hat && key != drum_keys::open_hat)
        return;
    const auto drum = static_cast<std::uint8_t>(key);

    if (drum == drum_keys::closed_hat) {
        for (DrumVoice& voice : voices_) {
            if (voice.active && voice.key == drum_keys::open_hat && !voice.choking) {
                voice.choking = true;
                voice.choke_gain = 1.0;
            }
        }
    }

    DrumVoice* chosen = nullptr;
    for (DrumVoice& voice : voices_) {
        if (!voice.active) {
            chosen = &voice;
            break;
        }
    }
    if (chosen == nullptr) {
        chosen = &voices_[0];
        for (DrumVoice& voice : voices_)
            if (voice.note_id < chosen->note_id) chosen = &voice;
    }

    DrumVoice& v = *chosen;
    v.active = true;
    v.key = drum;
    v.velocity = hit_velocity(velocity);
    v.note_id = note_id;
    v.choking = false;
    v.choke_gain = 1.0;
    v.frames_played = 0;
    v.phase = 0.0;
    v.ic1 = v.ic2 = v.band = v.low = v.high = 0.0;
    v.noise_state = noise_seed(count);
    // A voice taken over from a kernel of another rate plays new hits at
    // this kernel's rate.
    v.sample_rate = rate_;
    if (drum != drum_keys::kick) {
        const double rate = static_cast<double>(rate_);
        const double g = std::tan(std::numbers::pi * filter_frequency(drum) / rate);
        v.k = 2.0 - 1.94 * static_cast<double>(resonance_of(drum));
        v.a1 = 1.0 / ((v.k + g) * g + 1.0);
        v.a2 = g * v.a1;
        v.a3 = g * v.a2;
    }
}

void DrumKitKernel::note_event(const NoteEvent& event, EventContext& context) {
    if (event.kind != NoteEventKind::note_on) return;
    const std::optional<std::uint8_t> key = live_key(event.pitch());
    if (!key) return;
    trigger(*key, context.take_note_id(), event.velocity);
}

namespace {

// Frames between the exact exponentials of a running decay: the products
// in between drift by less than 1e-14 of its value.
constexpr std::uint64_t decay_anchor_frames = 64;

// e^(−rate × t) for the frame `frame` (t = frame / sample rate) of a hit, as
// a product of the previous frame's value and `step` = e^(−rate / sample
// rate), worked out exactly every decay_anchor_frames frames and when the
// rate changes (a new hit, another decay setting). The exponential per frame
// was the kit's largest cost.
struct RunningDecay {
    double rate;
    double step;

    double next(DrumVoice& v, std::size_t slot, std::uint64_t frame, double t) const {
        if (frame % decay_anchor_frames == 0 || v.decay_rates[slot] != rate) {
            v.decay_rates[slot] = rate;
            v.decays[slot] = std::exp(-rate * t);
        } else {
            v.decays[slot] *= step;
        }
        return v.decays[slot];
    }
};

RunningDecay running_decay(double rate, double sample_rate) {
    return {rate, std::exp(-rate / sample_rate)};
}

// phase − floor(phase) for a phase that is not negative, without the
// library call where it is below 1.
double wrap_positive(double phase) { return phase < 1.0 ? phase : phase - std::floor(phase); }

// The sound of one hit of `key` for frames [first, last): `sound(frame, t)`
// gives the frame's sample before the choke; the end time is in seconds.
template <typename Sound>
void play(DrumVoice& v, double end, std::span<float> left, std::span<float> right, std::size_t first,
          std::size_t last, std::size_t write_limit, Sound sound) {
    const double rate = static_cast<double>(v.sample_rate);
    const double choke_step = 1.0 / (0.004 * rate);
    const double loudness = (0.8 * static_cast<double>(v.velocity) + 0.2) * 0.55;
    for (std::size_t i = first; i < last; ++i) {
        const std::uint64_t frame = v.frames_played;
        const double t = static_cast<double>(frame) / rate;
        ++v.frames_played;
        double s = sound(frame, t);
        if (v.choking) {
            v.choke_gain -= choke_step;
            if (v.choke_gain <= 0.0) {
                end_voice(v);
                return;
            }
            s *= v.choke_gain;
        }
        if (t > end) {
            end_voice(v);
            return;
        }
        if (i < write_limit) {
            const auto y = static_cast<float>(loudness * s);
            left[i] += y;
            right[i] += y;
        }
    }
}

}  // namespace

void DrumKitKernel::render(std::span<float> left, std::span<float> right, std::size_t first,
                           std::size_t last, std::size_t write_limit) {
    if (first >= last) return;
    const double d = decay_;
    for (DrumVoice& v : voices_) {
        if (!v.active) continue;
        const double rate = static_cast<double>(v.sample_rate);
        switch (v.key) {
            case drum_keys::kick: {
                const double n_time = 0.5 * d + 0.18;
                const RunningDecay pitch = running_decay(38.0, rate);
                const RunningDecay body = running_decay(5.0 / n_time, rate);
                play(v, 2.2 * n_time, left, right, first, last, write_limit, [&](std::uint64_t frame, double t) {
                    v.phase = wrap_positive(v.phase + (110.0 * pitch.next(v, 0, frame, t) + 45.0) / rate);
                    double click = 0.0;
                    if (t < 0.004) click = (1.0 - t / 0.004) * next_noise(v) * 0.3;
                    return body.next(v, 1, frame, t) * sine_of_turns(v.phase) + click;
                });
                break;
            }
            case drum_keys::snare: {
                const double k_time = 0.2 * d + 0.12;
                const RunningDecay tone = running_decay(30.0, rate);
                const RunningDecay noise = running_decay(4.0 / k_time, rate);
                const double step = 185.0 / rate;
                play(v, 2.0 * k_time, left, right, first, last, write_limit, [&](std::uint64_t frame, double t) {
                    filter(v, next_noise(v));
                    v.phase = wrap_positive(v.phase + step);
                    return 0.6 * tone.next(v, 0, frame, t) * sine_of_turns(v.phase) +
                           0.8 * noise.next(v, 1, frame, t) * v.high;
                });
                break;
            }
            case drum_keys::clap: {
                const RunningDecay tail = running_decay(14.0 - 6.0 * d, rate);
                play(v, 0.5, left, right, first, last, write_limit, [&](std::uint64_t frame, double t) {
                    filter(v, next_noise(v));
                    const double burst = t < 0.03 ? std::exp(-300.0 * std::fmod(t, 0.01)) : 0.0;
                    return std::max(burst, 0.7 * tail.next(v, 0, frame, t)) * v.band * 1.6;
                });
                break;
            }
            default: {  // the hats
                const double k_time = v.key == drum_keys::closed_hat ? 0.03 * d + 0.035 : 0.35 * d + 0.2;
                const RunningDecay noise = running_decay(4.0 / k_time, rate);
                play(v, 2.5 * k_time, left, right, first, last, write_limit, [&](std::uint64_t frame, double t) {
                    filter(v, next_noise(v));
                    return noise.next(v, 0, frame, t) * v.high * 0.45;
                });
                break;
            }
        }
    }
}

void DrumKitKernel::process(ProcessContext& context) {
    const std::size_t n = context.left.size();
    const std::size_t write_limit = context.frames();
    std::size_t position = 0;
    for (const TimedNoteEvent& event : context.events) {
        const std::size_t until = event.frame < n ? static_cast<std::size_t>(event.frame) : n;
        render(context.left, context.right, position, until, write_limit);
        if (event.kind == TimedNoteEventKind::note_on) {
            const std::int32_t key = key_of_pitch(event.pitch);
            if (key >= 0 && key <= 127) trigger(key, event.note_id, event.velocity);
        }
        position = std::max(position, until);
    }
    render(context.left, context.right, position, n, write_limit);
}

void DrumKitKernel::reset() {
    for (DrumVoice& voice : voices_) end_voice(voice);
}

bool DrumKitKernel::take_over(Kernel& old) {
    DrumKitKernel* previous = same_type_as<DrumKitKernel>(old);
    if (previous == nullptr) return false;
    std::swap(voices_, previous->voices_);
    hit_counter_ = previous->hit_counter_;
    return true;
}

TypeIdentity DrumKitKernel::as_any() const { return typeid(DrumKitKernel); }

}  // namespace morvalet::devices
