#include "devices/sampler_voice.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <array>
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

// catmull_rom in four lanes at once, with the same operations in the same
// order, so either way gives the same bits.
inline __m128 catmull_rom(__m128 xm1, __m128 x0, __m128 x1, __m128 x2, __m128 f) {
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 c1 = _mm_mul_ps(_mm_sub_ps(x1, xm1), half);
    const __m128 c3 = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(_mm_set1_ps(2.0f), _mm_sub_ps(x0, x1)), _mm_mul_ps(_mm_sub_ps(x2, x0), half)), c1);
    const __m128 b = _mm_add_ps(_mm_add_ps(_mm_sub_ps(x0, x1), c1), c3);
    const __m128 y = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_mul_ps(c3, f), b), f), c1);
    return _mm_add_ps(_mm_mul_ps(y, f), x0);
}

// y − y is 0 exactly where y is finite: the rest reads as silence.
inline __m128 finite_or_silent(__m128 y) { return _mm_and_ps(y, _mm_cmpeq_ps(_mm_sub_ps(y, y), _mm_setzero_ps())); }
inline float finite_or_silent(float y) { return y - y == 0.0f ? y : 0.0f; }

// Frames i0 − 1 to i0 + 2 from four starts, gathered into xm1, x0, x1 and
// x2 with the starts across the lanes.
inline void four_starts(const float* data, const std::size_t* i0, __m128& xm1, __m128& x0, __m128& x1,
                        __m128& x2) {
    xm1 = _mm_loadu_ps(data + i0[0] - 1);
    x0 = _mm_loadu_ps(data + i0[1] - 1);
    x1 = _mm_loadu_ps(data + i0[2] - 1);
    x2 = _mm_loadu_ps(data + i0[3] - 1);
    _MM_TRANSPOSE4_PS(xm1, x0, x1, x2);
}
inline void four_starts(const std::int16_t* data, const std::size_t* i0, __m128& xm1, __m128& x0, __m128& x1,
                        __m128& x2) {
    const auto load = [data](std::size_t k) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + k - 1));
    };
    const __m128i ab = _mm_unpacklo_epi16(load(i0[0]), load(i0[1]));
    const __m128i cd = _mm_unpacklo_epi16(load(i0[2]), load(i0[3]));
    const __m128i low = _mm_unpacklo_epi32(ab, cd);   // xm1 then x0, four starts each
    const __m128i high = _mm_unpackhi_epi32(ab, cd);  // x1 then x2
    // Sign-extended to 32 bits, then value × 2^−15 exactly.
    const __m128 scale = _mm_set1_ps(1.0f / 32768.0f);
    const auto widen_low = [scale](__m128i v) {
        return _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16)), scale);
    };
    const auto widen_high = [scale](__m128i v) {
        return _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16)), scale);
    };
    xm1 = widen_low(low);
    x0 = widen_high(low);
    x1 = widen_low(high);
    x2 = widen_high(high);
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

// One channel plays on both sides; of more than two, the first two play.
template <class T, bool Stereo>
struct Reader {
    static constexpr bool stereo = Stereo;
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

    bool inside(std::size_t i0) const { return i0 >= 1 && i0 < inside_end; }

    // Frames k < n starting at i0[k], f[k] past it, into out_left[k] (and
    // out_right[k] in stereo): four at a time across the lanes wherever
    // all four read inside the recording, one at a time elsewhere, with the
    // same bits either way.
    void read_run(const std::size_t* i0, const float* f, std::size_t n, float* out_left, float* out_right) const {
        std::size_t k = 0;
        for (; k + 4 <= n; k += 4) {
            const std::size_t* at = i0 + k;
            if (inside(at[0]) && inside(at[1]) && inside(at[2]) && inside(at[3])) [[likely]] {
                const __m128 fraction = _mm_loadu_ps(f + k);
                __m128 xm1, x0, x1, x2;
                four_starts(left.data, at, xm1, x0, x1, x2);
                _mm_storeu_ps(out_left + k, finite_or_silent(catmull_rom(xm1, x0, x1, x2, fraction)));
                if constexpr (Stereo) {
                    four_starts(right.data, at, xm1, x0, x1, x2);
                    _mm_storeu_ps(out_right + k, finite_or_silent(catmull_rom(xm1, x0, x1, x2, fraction)));
                }
            } else {
                for (std::size_t j = k; j < k + 4; ++j) read_one(i0[j], f[j], j, out_left, out_right);
            }
        }
        for (; k < n; ++k) read_one(i0[k], f[k], k, out_left, out_right);
    }

    void read_one(std::size_t i0, float f, std::size_t k, float* out_left, float* out_right) const {
        out_left[k] = finite_or_silent(left.read(i0, last_frame, f));
        if constexpr (Stereo) out_right[k] = finite_or_silent(right.read(i0, last_frame, f));
    }
};

struct SilentReader {
    static constexpr bool stereo = false;
    void read_run(const std::size_t*, const float*, std::size_t n, float* out_left, float*) const {
        std::fill_n(out_left, n, 0.0f);
    }
};

// A frame's first sample and the fraction past it, for a position that is
// a number.
inline std::int64_t start_of(double p) { return static_cast<std::int64_t>(std::max(p, 0.0)); }
inline float fraction_of(double p, std::int64_t i0) { return static_cast<float>(p - static_cast<double>(i0)); }

// The bend of a voice that does not bend: ratio × 1 is the ratio exactly.
constexpr std::array<double, 64> no_bend = [] {
    std::array<double, 64> ones{};
    ones.fill(1.0);
    return ones;
}();

// The largest of four lanes.
inline float largest_lane(__m128 v) {
    v = _mm_max_ps(v, _mm_movehl_ps(v, v));
    return _mm_cvtss_f32(_mm_max_ss(v, _mm_shuffle_ps(v, v, 1)));
}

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
    // The window's peak so far, per side and lane (a float's magnitude or
    // 0: exact, in any order).
    __m128 peaks_left = _mm_set1_ps(static_cast<float>(window_peak));
    __m128 peaks_right = peaks_left;
    const double step = fading ? fade_step : 0.0;
    const double coefficient = release_coefficient;
    const double voice_gain = gain;
    const double voice_ratio = ratio;
    float* const out_left = left.data();
    float* const out_right = right.data();
    const double* const pitch_of = pitch.data();
    std::size_t i = first;
    bool ended = false;
    // A run of frames at a time, never across a fold of the peaks: first
    // each frame's position, then every frame's interpolation, which hangs
    // on the positions alone, then the level of each frame, and last the
    // output and the peaks, four frames at a time.
    constexpr std::size_t window = 64;
    alignas(16) std::size_t starts[window];
    alignas(16) float fractions[window];
    alignas(16) float run_left[window];
    alignas(16) float run_right_store[Reader::stereo ? window : 1];
    float* const run_right = Reader::stereo ? run_right_store : run_left;
    // In 32 bits: the product is stored as a float anyway.
    alignas(16) float scales[window];
    static_assert(no_bend.size() == window);
    while (i < last && !ended) {
        const std::size_t run = std::min<std::size_t>(window - (played & (window - 1)), last - i);
        // Frames that start inside the recording; a position that is not
        // a number or infinite also ends them.
        const double* const bend = steady ? no_bend.data() : pitch_of + (i - first);
        std::size_t ready = 0;
        double p = pos;
        for (; ready < run && p < last_start; ++ready) {
            const std::int64_t i0 = start_of(p);
            starts[ready] = static_cast<std::size_t>(i0);
            fractions[ready] = fraction_of(p, i0);
            p += voice_ratio * bend[ready];
        }
        reader.read_run(starts, fractions, ready, run_left, run_right);

        // Frames whose output is added, and frames whose peak counts: also
        // the frame on which the level reaches 0.
        std::size_t sounding = ready;
        std::size_t peaked = ready;
        bool run_ends = ready < run;
        bool quiet = false;  // ended by the frame it played last
        if (releasing || fading) {
            for (std::size_t k = 0; k < ready; ++k) {
                if (releasing)
                    lvl *= coefficient;
                else
                    lvl -= step;
                if (lvl <= 0.0) [[unlikely]] {
                    lvl = 0.0;
                    sounding = k;
                    peaked = k + 1;
                    run_ends = true;
                    break;
                }
                scales[k] = static_cast<float>(voice_gain * lvl);
                if (voice_gain * lvl < sampler_audibility_limit) [[unlikely]] {
                    sounding = peaked = k + 1;
                    run_ends = quiet = true;
                    break;
                }
            }
        } else if (lvl <= 0.0 && ready > 0) [[unlikely]] {
            lvl = 0.0;
            sounding = 0;
            peaked = 1;
            run_ends = true;
        } else {
            std::fill_n(scales, ready, static_cast<float>(voice_gain * lvl));
        }

        for (std::size_t k = 0; k < peaked; ++k) {
            // Four at a time; the last few one at a time in the low lane.
            const bool four = k + 4 <= peaked;
            const __m128 magnitude = _mm_set1_ps(-0.0f);
            const __m128 y_left = four ? _mm_loadu_ps(run_left + k) : _mm_load_ss(run_left + k);
            const __m128 y_right = four ? _mm_loadu_ps(run_right + k) : _mm_load_ss(run_right + k);
            peaks_left = _mm_max_ps(peaks_left, _mm_andnot_ps(magnitude, y_left));
            peaks_right = _mm_max_ps(peaks_right, _mm_andnot_ps(magnitude, y_right));
            if (four) k += 3;
        }
        const std::size_t written = i < write_limit ? std::min(sounding, write_limit - i) : 0;
        std::size_t k = 0;
        for (; k + 4 <= written; k += 4) {
            const __m128 scale = _mm_load_ps(scales + k);
            _mm_storeu_ps(out_left + i + k,
                          _mm_add_ps(_mm_loadu_ps(out_left + i + k), _mm_mul_ps(_mm_load_ps(run_left + k), scale)));
            _mm_storeu_ps(out_right + i + k, _mm_add_ps(_mm_loadu_ps(out_right + i + k),
                                                        _mm_mul_ps(_mm_load_ps(run_right + k), scale)));
        }
        for (; k < written; ++k) {
            out_left[i + k] += run_left[k] * scales[k];
            out_right[i + k] += run_right[k] * scales[k];
        }

        if (sounding == ready) {
            pos = p;
        } else {
            // Ended early, which is rare: stepped again as far as it played.
            for (std::size_t k = 0; k < sounding; ++k) pos += voice_ratio * bend[k];
        }
        played += sounding;
        i += sounding;
        if (sounding > 0 && (played & (window - 1)) == 0) {
            const double peak = std::max(largest_lane(peaks_left), largest_lane(peaks_right));
            peak_envelope = std::max(peak_envelope * 0.95, peak);
            if (static_cast<double>(played) < initial_window) initial_peak = std::max(initial_peak, peak);
            peaks_left = peaks_right = _mm_setzero_ps();
            if (played > sample_rate && voice_gain * peak_envelope < sampler_audibility_limit) run_ends = quiet = true;
        }
        if (run_ends) {
            ended = true;
            // `i` is to be the frame that ended the voice: the frame it could
            // not play, or the last one it played when that made it inaudible.
            if (quiet) --i;
        }
    }
    position = pos;
    level = lvl;
    frames_played = played;
    window_peak = std::max(largest_lane(peaks_left), largest_lane(peaks_right));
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
