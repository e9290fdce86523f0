#include "devices/sampler_voice.hpp"

#include <emmintrin.h>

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

// The left and right sample of one frame in the two low lanes.
using Frame = __m128;

inline Frame frame_of(float left, float right) { return _mm_setr_ps(left, right, 0.0f, 0.0f); }

// catmull_rom in both lanes at once, with the same operations in the same
// order, so either way gives the same bits.
inline Frame catmull_rom(Frame xm1, Frame x0, Frame x1, Frame x2, Frame f) {
    const Frame half = _mm_set1_ps(0.5f);
    const Frame c1 = _mm_mul_ps(_mm_sub_ps(x1, xm1), half);
    const Frame c3 = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(_mm_set1_ps(2.0f), _mm_sub_ps(x0, x1)), _mm_mul_ps(_mm_sub_ps(x2, x0), half)), c1);
    const Frame b = _mm_add_ps(_mm_add_ps(_mm_sub_ps(x0, x1), c1), c3);
    const Frame y = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_mul_ps(c3, f), b), f), c1);
    return _mm_add_ps(_mm_mul_ps(y, f), x0);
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
};

// The four frames i0 − 1 to i0 + 2 of two channels, as xm1, x0, x1 and x2
// with left and right in their two low lanes: `low` holds xm1 and x0, `high`
// x1 and x2.
inline void four_frames(const float* left, const float* right, Frame& low, Frame& high) {
    const __m128 l = _mm_loadu_ps(left);
    const __m128 r = _mm_loadu_ps(right);
    low = _mm_unpacklo_ps(l, r);
    high = _mm_unpackhi_ps(l, r);
}
inline void four_frames(const std::int16_t* left, const std::int16_t* right, Frame& low, Frame& high) {
    const __m128i l = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(left));
    const __m128i r = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(right));
    const __m128i pairs = _mm_unpacklo_epi16(l, r);
    // Sign-extended to 32 bits, then value × 2^−15 exactly.
    const __m128i low32 = _mm_srai_epi32(_mm_unpacklo_epi16(pairs, pairs), 16);
    const __m128i high32 = _mm_srai_epi32(_mm_unpackhi_epi16(pairs, pairs), 16);
    const Frame scale = _mm_set1_ps(1.0f / 32768.0f);
    low = _mm_mul_ps(_mm_cvtepi32_ps(low32), scale);
    high = _mm_mul_ps(_mm_cvtepi32_ps(high32), scale);
}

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

    Frame read(std::size_t i0, float f) const {
        if (i0 >= 1 && i0 < inside_end) [[likely]] {
            Frame low, high;
            four_frames(left.data + i0 - 1, right.data + i0 - 1, low, high);
            return catmull_rom(low, _mm_movehl_ps(low, low), high, _mm_movehl_ps(high, high), _mm_set1_ps(f));
        }
        const float y_left = left.read(i0, last_frame, f);
        return frame_of(y_left, Stereo ? right.read(i0, last_frame, f) : y_left);
    }

    // Two frames at once, the first in the two low lanes and the second in
    // the two high lanes: each lane goes through the same operations as in
    // `read`, so the bits are the same.
    void read_two(std::size_t a, float fa, std::size_t b, float fb, Frame& ya, Frame& yb) const {
        if (a >= 1 && a < inside_end && b >= 1 && b < inside_end) [[likely]] {
            Frame low_a, high_a, low_b, high_b;
            four_frames(left.data + a - 1, right.data + a - 1, low_a, high_a);
            four_frames(left.data + b - 1, right.data + b - 1, low_b, high_b);
            const Frame y = catmull_rom(_mm_movelh_ps(low_a, low_b), _mm_movehl_ps(low_b, low_a),
                                        _mm_movelh_ps(high_a, high_b), _mm_movehl_ps(high_b, high_a),
                                        _mm_setr_ps(fa, fa, fb, fb));
            ya = y;
            yb = _mm_movehl_ps(y, y);
            return;
        }
        ya = read(a, fa);
        yb = read(b, fb);
    }
};

// The larger of the two low lanes.
inline double lane_peak(Frame peaks) {
    return std::max(_mm_cvtss_f32(peaks), _mm_cvtss_f32(_mm_shuffle_ps(peaks, peaks, 1)));
}

struct SilentReader {
    Frame read(std::size_t, float) const { return _mm_setzero_ps(); }
    void read_two(std::size_t, float, std::size_t, float, Frame& ya, Frame& yb) const {
        ya = _mm_setzero_ps();
        yb = _mm_setzero_ps();
    }
};

// A frame's first sample and the fraction past it.
inline std::size_t start_of(double p) { return p > 0.0 ? static_cast<std::size_t>(static_cast<std::int64_t>(p)) : 0; }
inline float fraction_of(double p, std::size_t i0) { return static_cast<float>(p - static_cast<double>(i0)); }

// y − y is 0 exactly where y is finite: the rest reads as silence.
inline Frame finite_or_silent(Frame y) { return _mm_and_ps(y, _mm_cmpeq_ps(_mm_sub_ps(y, y), _mm_setzero_ps())); }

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
    // The window's peak so far, per side (a float's magnitude or 0: exact).
    Frame peaks = _mm_set1_ps(static_cast<float>(window_peak));
    const double step = fading ? fade_step : 0.0;
    const double coefficient = release_coefficient;
    const double voice_gain = gain;
    const double voice_ratio = ratio;
    // In 32 bits: the product is stored as a float anyway. Worked out again
    // only when the level moves.
    __m128 scale = _mm_set1_ps(static_cast<float>(voice_gain * lvl));
    float* const out_left = left.data();
    float* const out_right = right.data();
    std::size_t i = first;
    bool ended = false;
    // A run of frames at a time: first every frame's interpolation, which
    // hangs on the positions alone, so that the frames overlap freely; then
    // the level, peaks and output, frame by frame as before.
    constexpr std::size_t run_length = 64;
    Frame run_frames[run_length];
    while (i < last && !ended) {
        const std::size_t run = std::min(run_length, last - i);
        std::size_t ready = 0;
        double p = pos;
        // Two frames at a time while both start inside the recording.
        while (ready + 2 <= run) {
            const double q = p + (steady ? voice_ratio : voice_ratio * pitch[i + ready - first]);
            // Also ends a position that is not a number or infinite.
            if (!(p < last_start) || !(q < last_start)) break;
            const std::size_t a = start_of(p), b = start_of(q);
            Frame ya, yb;
            reader.read_two(a, fraction_of(p, a), b, fraction_of(q, b), ya, yb);
            run_frames[ready] = finite_or_silent(ya);
            run_frames[ready + 1] = finite_or_silent(yb);
            p = q + (steady ? voice_ratio : voice_ratio * pitch[i + ready + 1 - first]);
            ready += 2;
        }
        for (; ready < run; ++ready) {
            if (!(p < last_start)) break;
            const std::size_t i0 = start_of(p);
            run_frames[ready] = finite_or_silent(reader.read(i0, fraction_of(p, i0)));
            p += steady ? voice_ratio : voice_ratio * pitch[i + ready - first];
        }
        const std::size_t run_end = i + run;
        for (std::size_t k = 0; i < run_end; ++i, ++k) {
            if (k == ready) {
                ended = true;
                break;
            }
            const Frame y = run_frames[k];
            peaks = _mm_max_ps(peaks, _mm_andnot_ps(_mm_set1_ps(-0.0f), y));

            if (releasing || fading) {
                if (releasing)
                    lvl *= coefficient;
                else
                    lvl -= step;
                scale = _mm_set1_ps(static_cast<float>(voice_gain * lvl));
            }
            if (lvl <= 0.0) [[unlikely]] {
                lvl = 0.0;
                ended = true;
                break;
            }
            if (i < write_limit) [[likely]] {
                const __m128 scaled = _mm_mul_ps(y, scale);
                out_left[i] += _mm_cvtss_f32(scaled);
                out_right[i] += _mm_cvtss_f32(_mm_shuffle_ps(scaled, scaled, 1));
            }

            pos += steady ? voice_ratio : voice_ratio * pitch[i - first];
            ++played;
            if ((played & 63) == 0) [[unlikely]] {
                const double peak = lane_peak(peaks);
                peak_envelope = std::max(peak_envelope * 0.95, peak);
                if (static_cast<double>(played) < initial_window) initial_peak = std::max(initial_peak, peak);
                peaks = _mm_setzero_ps();
                if (played > sample_rate && voice_gain * peak_envelope < sampler_audibility_limit) {
                    ended = true;
                    break;
                }
            }
            if ((releasing || fading) && voice_gain * lvl < sampler_audibility_limit) [[unlikely]] {
                ended = true;
                break;
            }
        }
    }
    position = pos;
    level = lvl;
    frames_played = played;
    window_peak = lane_peak(peaks);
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
