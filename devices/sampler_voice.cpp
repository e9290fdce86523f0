#include "devices/sampler_voice.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/panic.hpp"

namespace morvalet::devices {
namespace {

// The engine hands every share it lets go of back to the feeder, which keeps
// it until the voices have dropped theirs: a voice is never the last holder,
// so the samples are never freed here, on the audio thread. A last share
// would mean that invariant broke; debug builds stop on it.
void drop_share(SharedSample& share) {
#ifndef NDEBUG
    if (share && share.use_count() == 1)
        base::panic("a sampler voice let go of the last share of a recording on the audio thread");
#endif
    share.reset();
}

inline float as_float(float value) { return value; }
inline float as_float(std::int16_t value) { return static_cast<float>(value) * (1.0f / 32768.0f); }

// Four-point Catmull-Rom interpolation at `f` between x0 and x1, in 32-bit
// floats.
inline float catmull_rom(float xm1, float x0, float x1, float x2, float f) {
    const float c1 = (x1 - xm1) * 0.5f;
    const float c3 = 2.0f * (x0 - x1) + (x2 - x0) * 0.5f + c1;
    return ((c3 * f - (x0 - x1 + c1 + c3)) * f + c1) * f + x0;
}

template <class T>
struct Channel {
    const T* data = nullptr;
    std::size_t size = 0;

    // A frame past the channel's end reads as silence.
    float at(std::size_t k) const { return k < size ? as_float(data[k]) : 0.0f; }

    float read(std::size_t i0, std::size_t last_frame, float f) const {
        return catmull_rom(at(i0 == 0 ? 0 : i0 - 1), at(i0), at(i0 + 1), at(std::min(i0 + 2, last_frame)), f);
    }
    // The same where all four frames lie inside the channel: 1 ≤ i0 and
    // i0 + 2 < size.
    float read_inside(std::size_t i0, float f) const {
        const T* x = data + i0;
        return catmull_rom(as_float(x[-1]), as_float(x[0]), as_float(x[1]), as_float(x[2]), f);
    }
};

// One channel plays on both sides; of more than two, the first two play.
template <class T, bool Stereo>
struct Reader {
    Channel<T> left;
    Channel<T> right;
    std::size_t last_frame = 0;
    // Frames i0 from 1 up to here read without any bounds test.
    std::size_t inside_end = 0;

    Reader(Channel<T> l, Channel<T> r, std::size_t frames) : left(l), right(Stereo ? r : l) {
        last_frame = frames == 0 ? 0 : frames - 1;
        const std::size_t size = std::min({left.size, right.size, frames});
        inside_end = size >= 3 ? size - 2 : 0;
    }

    void read(std::size_t i0, float f, float& y_left, float& y_right) const {
        if (i0 >= 1 && i0 < inside_end) [[likely]] {
            y_left = left.read_inside(i0, f);
            y_right = Stereo ? right.read_inside(i0, f) : y_left;
            return;
        }
        y_left = left.read(i0, last_frame, f);
        y_right = Stereo ? right.read(i0, last_frame, f) : y_left;
    }
};

struct SilentReader {
    void read(std::size_t, float, float& y_left, float& y_right) const { y_left = y_right = 0.0f; }
};

template <class T>
Channel<T> channel(const std::vector<std::vector<T>>& channels, std::size_t index) {
    return {channels[index].data(), channels[index].size()};
}

}  // namespace

double sampler_release_coefficient(double seconds, std::uint32_t rate) {
    return std::exp(-6.907755278982137 / std::fmax(seconds * static_cast<double>(rate), 1.0));
}

void SamplerVoice::begin(VoiceStart start) {
    if (!is_idle() && gain * level > sampler_audibility_limit) {
        // It sounds on while it fades but already answers to the new note.
        note_id = start.note_id;
        end = start.end;
        has_key = start.has_key;
        key = start.key;
        release_recording = start.release_recording;
        sequenced = start.sequenced;
        held_by_pedal = false;
        if (pending_start) drop_share(pending_start->sample);
        pending_start = std::move(start);
        pending_release.reset();
        fade_out(0.006);
        return;
    }
    start_now(std::move(start));
}

void SamplerVoice::start_now(VoiceStart start) {
    if (pending_start) {
        drop_share(pending_start->sample);
        pending_start.reset();
    }
    pending_release.reset();
    note_id = start.note_id;
    end = start.end;
    has_key = start.has_key;
    key = start.key;
    release_recording = start.release_recording;
    sequenced = start.sequenced;
    velocity = start.velocity;
    ratio = start.ratio;
    gain = start.gain;
    drop_share(sample);
    sample = std::move(start.sample);
    held_by_pedal = false;
    stage = SamplerStage::playing;
    position = 0.0;
    level = 1.0;
    release_coefficient = 1.0;
    fade_step = 0.0;
    frames_played = 0;
    window_peak = 0.0;
    peak_envelope = 0.0;
    initial_peak = 0.0;
}

void SamplerVoice::fade_out(double seconds) {
    const double step = level / std::fmax(seconds * static_cast<double>(sample_rate), 1.0);
    if (stage == SamplerStage::fading && fade_step > step) return;
    fade_step = step;
    stage = SamplerStage::fading;
}

void SamplerVoice::release_over(double seconds) {
    stage = SamplerStage::releasing;
    release_coefficient = sampler_release_coefficient(seconds, sample_rate);
}

void SamplerVoice::go_idle() {
    drop_share(sample);
    if (pending_start) {
        drop_share(pending_start->sample);
        pending_start.reset();
    }
    pending_release.reset();
    note_id = 0;
    has_key = false;
    key = 0;
    release_recording = false;
    sequenced = false;
    held_by_pedal = false;
    level = 0.0;
    stage = SamplerStage::idle;
}

void SamplerVoice::end_note() {
    if (!pending_start) {
        go_idle();
        return;
    }
    VoiceStart next = std::move(*pending_start);
    pending_start.reset();
    const std::optional<double> release = std::exchange(pending_release, std::nullopt);
    start_now(std::move(next));
    if (release) release_over(*release);
}

template <class Reader>
std::size_t SamplerVoice::render_with(const Reader& reader, std::span<const double> pitch,
                                      std::span<float> left, std::span<float> right, std::size_t first,
                                      std::size_t last, std::size_t write_limit) {
    // The last frame that may start an interpolation: i0 must stay below it.
    const double last_start = static_cast<double>(sample->frames) - 1.0;
    const double initial_window = 0.15 * static_cast<double>(sample_rate);
    const bool steady = release_recording || pitch.empty();
    // Any change of stage ends this loop, so it is fixed here.
    const bool releasing = stage == SamplerStage::releasing;
    const bool fading = stage == SamplerStage::fading;
    // Kept in locals: the compiler cannot tell that the output's stores
    // leave the voice alone.
    double pos = position;
    double lvl = level;
    std::uint64_t played = frames_played;
    float peak = static_cast<float>(window_peak);  // a float's magnitude or 0: exact
    const double step = fading ? fade_step : 0.0;
    const double coefficient = release_coefficient;
    float* const out_left = left.data();
    float* const out_right = right.data();
    std::size_t i = first;
    bool ended = false;
    for (; i < last; ++i) {
        // Also ends a position that is not a number or infinite.
        if (!(pos < last_start)) {
            ended = true;
            break;
        }
        const std::size_t i0 = pos > 0.0 ? static_cast<std::size_t>(static_cast<std::int64_t>(pos)) : 0;
        const float f = static_cast<float>(pos - static_cast<double>(i0));
        float y_left = 0.0f, y_right = 0.0f;
        reader.read(i0, f, y_left, y_right);
        if (!std::isfinite(y_left)) [[unlikely]] y_left = 0.0f;
        if (!std::isfinite(y_right)) [[unlikely]] y_right = 0.0f;
        peak = std::max(peak, std::max(std::fabs(y_left), std::fabs(y_right)));

        if (releasing) {
            lvl *= coefficient;
        } else if (fading) {
            lvl -= step;
        }
        if (lvl <= 0.0) [[unlikely]] {
            lvl = 0.0;
            ended = true;
            break;
        }
        if (i < write_limit) [[likely]] {
            const double g = gain * lvl;
            out_left[i] += static_cast<float>(y_left * g);
            out_right[i] += static_cast<float>(y_right * g);
        }

        pos += steady ? ratio : ratio * pitch[i - first];
        ++played;
        if ((played & 63) == 0) [[unlikely]] {
            peak_envelope = std::max(peak_envelope * 0.95, static_cast<double>(peak));
            if (static_cast<double>(played) < initial_window)
                initial_peak = std::max(initial_peak, static_cast<double>(peak));
            peak = 0.0f;
            if (played > sample_rate && gain * peak_envelope < sampler_audibility_limit) {
                ended = true;
                break;
            }
        }
        if ((releasing || fading) && gain * lvl < sampler_audibility_limit) [[unlikely]] {
            ended = true;
            break;
        }
    }
    position = pos;
    level = lvl;
    frames_played = played;
    window_peak = peak;
    if (!ended) return last;
    // A pending note starts from the frame after the one that ended this.
    end_note();
    return i + 1;
}

void SamplerVoice::render(std::span<const double> pitch, std::span<float> left, std::span<float> right,
                          std::size_t first, std::size_t last, std::size_t write_limit) {
    std::size_t i = first;
    while (i < last && !is_idle()) {
        if (!sample) {
            if (!pending_start) {
                go_idle();
                return;
            }
            end_note();
            continue;
        }
        const SampleData& data = *sample;
        const std::span<const double> rest = pitch.empty() ? pitch : pitch.subspan(i - first);
        if (data.format == SampleFormat::int16) {
            const auto& channels = data.int16_channels;
            if (channels.empty()) {
                i = render_with(SilentReader{}, rest, left, right, i, last, write_limit);
            } else if (channels.size() == 1) {
                const Reader<std::int16_t, false> reader(channel(channels, 0), {}, data.frames);
                i = render_with(reader, rest, left, right, i, last, write_limit);
            } else {
                const Reader<std::int16_t, true> reader(channel(channels, 0), channel(channels, 1), data.frames);
                i = render_with(reader, rest, left, right, i, last, write_limit);
            }
        } else {
            const auto& channels = data.float_channels;
            if (channels.empty()) {
                i = render_with(SilentReader{}, rest, left, right, i, last, write_limit);
            } else if (channels.size() == 1) {
                const Reader<float, false> reader(channel(channels, 0), {}, data.frames);
                i = render_with(reader, rest, left, right, i, last, write_limit);
            } else {
                const Reader<float, true> reader(channel(channels, 0), channel(channels, 1), data.frames);
                i = render_with(reader, rest, left, right, i, last, write_limit);
            }
        }
    }
}

}  // namespace morvalet::devices
