#include "playback/wav_export.hpp"

#include <xmmintrin.h>
#include <emmintrin.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "base/unique_fd.hpp"
#include "document/io_error.hpp"
#include "document/whole_file.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "platform/paths/path.hpp"
#include "storage/store_error.hpp"

namespace morvalet::exporting {
namespace {

// Samples are stored in the file as the machine holds them.
static_assert(std::endian::native == std::endian::little);

constexpr std::uint32_t wav_rate = 48000;
constexpr std::uint32_t channel_count = 2;

WavExportError system_failure(WavExportFailure failure, int code, const std::filesystem::path& file) {
    return WavExportError{failure, code, document::io_error_from_errno(code).text, file};
}

// The generator's state after one step: xorshift of 13, 17 and 5.
std::uint32_t step(std::uint32_t state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// A map of the generator's state that is linear over GF(2), as the images
// of the state's 32 bits: any number of steps is one, made by squaring.
class StateJump {
public:
    static StateJump steps(std::uint64_t count) {
        StateJump result, power;
        for (std::size_t b = 0; b < 32; ++b) {
            result.image_[b] = std::uint32_t{1} << b;
            power.image_[b] = step(std::uint32_t{1} << b);
        }
        for (; count != 0; count >>= 1) {
            if (count & 1) result = result.then(power);
            power = power.then(power);
        }
        return result;
    }

    std::uint32_t operator()(std::uint32_t state) const {
        std::uint32_t out = 0;
        for (std::size_t b = 0; b < 32; ++b)
            if (state >> b & 1) out ^= image_[b];
        return out;
    }

private:
    // This map, then `next`.
    StateJump then(const StateJump& next) const {
        StateJump both;
        for (std::size_t b = 0; b < 32; ++b) both.image_[b] = next(image_[b]);
        return both;
    }
    std::array<std::uint32_t, 32> image_{};
};

// Triangular dither of one 24-bit step at most either way: the difference of
// two uniform values from one xorshift generator, run over the left channel
// and then the right one, so the same song always dithers the same way.
// A file is written frame by frame, so each channel has a generator of its
// own, the right one started where the sequence stands after the whole left
// channel, and each gives its values a batch at a time. Each step waits for
// the one before, so a batch is made in sixteen parts side by side, each
// generator started where the sequence stands at the start of its part:
// four lanes of a vector, and four vectors whose chains of steps the
// processor overlaps.
class Dither {
public:
    static constexpr std::uint32_t seed = 0x9E3779B9u;

    // The generator `samples` values into the sequence.
    static Dither after(std::uint64_t samples) { return Dither(StateJump::steps(2 * samples)(seed)); }

    // The next out.size() values of the sequence, in order.
    void fill(std::span<float> out) {
        constexpr std::size_t vectors = 4;
        constexpr std::size_t lanes = 4 * vectors;
        const std::size_t part = out.size() / lanes;
        std::size_t done = 0;
        if (part >= 4) {
            if (part != jump_part_) {
                jump_ = StateJump::steps(2 * std::uint64_t{part});
                jump_part_ = part;
            }
            alignas(16) std::array<std::uint32_t, lanes> states{state_};
            for (std::size_t lane = 1; lane < lanes; ++lane) states[lane] = jump_(states[lane - 1]);
            __m128i state[vectors];
            for (std::size_t v = 0; v < vectors; ++v)
                state[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(states.data() + 4 * v));
            float* parts[lanes];
            for (std::size_t lane = 0; lane < lanes; ++lane) parts[lane] = out.data() + lane * part;
            std::size_t i = 0;
            for (; i + 4 <= part; i += 4) {
                // Four values of each part: d[v][k] holds the k-th of them
                // for the four parts of vector v.
                __m128 d[vectors][4];
                for (std::size_t k = 0; k < 4; ++k)
                    for (std::size_t v = 0; v < vectors; ++v) {
                        state[v] = four_steps(state[v]);
                        const __m128 u1 = four_to_float(state[v]);
                        state[v] = four_steps(state[v]);
                        const __m128 u2 = four_to_float(state[v]);
                        const __m128 unit = _mm_set1_ps(0x1p-32f);
                        d[v][k] = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(u1, unit), _mm_mul_ps(u2, unit)),
                                             _mm_set1_ps(0x1p-23f));
                    }
                for (std::size_t v = 0; v < vectors; ++v) {
                    _MM_TRANSPOSE4_PS(d[v][0], d[v][1], d[v][2], d[v][3]);
                    for (std::size_t lane = 0; lane < 4; ++lane) _mm_storeu_ps(parts[4 * v + lane] + i, d[v][lane]);
                }
            }
            for (std::size_t v = 0; v < vectors; ++v)
                _mm_store_si128(reinterpret_cast<__m128i*>(states.data() + 4 * v), state[v]);
            for (; i < part; ++i)
                for (std::size_t lane = 0; lane < lanes; ++lane) parts[lane][i] = next(states[lane]);
            state_ = states[lanes - 1];
            done = lanes * part;
        }
        for (std::size_t i = done; i < out.size(); ++i) out[i] = next(state_);
    }

private:
    explicit Dither(std::uint32_t state) : state_(state) {}

    static __m128i four_steps(__m128i state) {
        state = _mm_xor_si128(state, _mm_slli_epi32(state, 13));
        state = _mm_xor_si128(state, _mm_srli_epi32(state, 17));
        return _mm_xor_si128(state, _mm_slli_epi32(state, 5));
    }
    // As static_cast<float> of each: both halves are exact in floats, so
    // their sum is rounded once, to the float nearest the whole.
    static __m128 four_to_float(__m128i values) {
        const __m128 high = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(values, 16)), _mm_set1_ps(65536.0f));
        return _mm_add_ps(high, _mm_cvtepi32_ps(_mm_and_si128(values, _mm_set1_epi32(0xFFFF))));
    }
    static float next(std::uint32_t& state) {
        state = step(state);
        const float u1 = static_cast<float>(state);
        state = step(state);
        const float u2 = static_cast<float>(state);
        constexpr float unit = 0x1p-32f;
        constexpr float lowest_bit = 0x1p-23f;  // one 24-bit step
        return (u1 * unit - u2 * unit) * lowest_bit;
    }
    std::uint32_t state_;
    StateJump jump_;  // 2 × jump_part_ steps
    std::size_t jump_part_ = 0;
};

std::int32_t to_24_bit(float sample) {
    if (!std::isfinite(sample)) sample = 0.0f;
    // Rounded half away from zero, as std::round does: a float scaled by
    // 2^23 has at most 24 significant bits, so adding the half is exact (or,
    // below 2^-29, cannot reach 1) and truncating then rounds it.
    const double scaled = static_cast<double>(std::clamp(sample, -1.0f, 1.0f)) * 8388608.0;
    const auto rounded = static_cast<std::int64_t>(scaled + std::copysign(0.5, scaled));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rounded, -8388608, 8388607));
}

// Four samples as to_24_bit gives them, side by side. The clamp is taken
// before the truncation, where it gives the same integers: only a sum above
// 8388607 can round beyond the range.
__m128i four_to_24_bit(__m128 samples) {
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), samples);
    const __m128 finite = _mm_cmplt_ps(magnitude, _mm_set1_ps(std::numeric_limits<float>::infinity()));
    const __m128 clamped =
        _mm_min_ps(_mm_max_ps(_mm_and_ps(samples, finite), _mm_set1_ps(-1.0f)), _mm_set1_ps(1.0f));
    const auto rounded = [](__m128d wide) {
        const __m128d scaled = _mm_mul_pd(wide, _mm_set1_pd(8388608.0));
        const __m128d half = _mm_or_pd(_mm_and_pd(scaled, _mm_set1_pd(-0.0)), _mm_set1_pd(0.5));
        return _mm_cvttpd_epi32(_mm_min_pd(_mm_add_pd(scaled, half), _mm_set1_pd(8388607.0)));
    };
    return _mm_unpacklo_epi64(rounded(_mm_cvtps_pd(clamped)), rounded(_mm_cvtps_pd(_mm_movehl_ps(clamped, clamped))));
}

// Four samples with what is not finite made 0.
__m128 four_finite(__m128 samples) {
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), samples);
    return _mm_and_ps(samples, _mm_cmplt_ps(magnitude, _mm_set1_ps(std::numeric_limits<float>::infinity())));
}

// Writes through one large buffer, so the file sees few large writes and the
// frames are turned into bytes in place.
class BufferedFile {
public:
    explicit BufferedFile(int fd) : fd_(fd), buffer_(buffer_size) {}

    base::Status<int> put(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            if (used_ == buffer_.size()) MORVALET_CHECK(flush());
            const std::size_t take = std::min(bytes.size(), buffer_.size() - used_);
            std::memcpy(buffer_.data() + used_, bytes.data(), take);
            used_ += take;
            bytes = bytes.subspan(take);
        }
        return {};
    }

    // The free end of the buffer, at least `least` bytes (far less than the
    // buffer) after a flush where needed; `filled` then counts what was put.
    base::Result<std::span<std::uint8_t>, int> room(std::size_t least) {
        if (buffer_.size() - used_ < least) MORVALET_CHECK(flush());
        return std::span<std::uint8_t>(buffer_).subspan(used_);
    }
    void filled(std::size_t bytes) { used_ += bytes; }

    // Gives the errno of a failed write.
    base::Status<int> flush() {
        const auto written = files::write_all(fd_, std::as_bytes(std::span(buffer_.data(), used_)));
        if (!written) return base::fail(written.error().kind == files::FileError::Kind::os ? written.error().code : EIO);
        written_ += used_;
        used_ = 0;
        // The disk starts on each few megabytes as they are written, not all
        // of them at the final sync. Only a hint: its failure changes nothing.
        if (written_ - started_ >= writeback_bytes) {
            (void)::sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_),
                                    SYNC_FILE_RANGE_WRITE);
            started_ = written_;
        }
        return {};
    }

private:
    static constexpr std::size_t buffer_size = std::size_t{1} << 20;
    static constexpr std::uint64_t writeback_bytes = std::uint64_t{4} << 20;
    std::uint64_t written_ = 0, started_ = 0;
    int fd_;
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;
};

// The 44 or 58 header bytes, built in place: nothing here needs the heap.
class HeaderBytes {
public:
    void text(std::string_view four) {
        for (char c : four) push(static_cast<std::uint8_t>(c));
    }
    void u16(std::uint16_t value) {
        for (int i = 0; i < 2; ++i) push(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void u32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) push(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    std::span<const std::uint8_t> bytes() const { return {data_.data(), size_}; }

private:
    void push(std::uint8_t byte) { data_[size_++] = byte; }
    std::array<std::uint8_t, 64> data_{};
    std::size_t size_ = 0;
};

HeaderBytes header_of(std::uint32_t frames, WavSamples samples) {
    const bool is_float = samples == WavSamples::float_32;
    const std::uint32_t bytes_per_sample = is_float ? 4 : 3;
    const std::uint32_t frame_size = channel_count * bytes_per_sample;
    const std::uint32_t data_size = frames * frame_size;
    HeaderBytes header;
    header.text("RIFF");
    header.u32((is_float ? 50 : 36) + data_size);
    header.text("WAVE");
    header.text("fmt ");
    header.u32(is_float ? 18 : 16);
    header.u16(is_float ? 3 : 1);
    header.u16(channel_count);
    header.u32(wav_rate);
    header.u32(wav_rate * frame_size);
    header.u16(static_cast<std::uint16_t>(frame_size));
    header.u16(static_cast<std::uint16_t>(bytes_per_sample * 8));
    if (is_float) {
        header.u16(0);
        header.text("fact");
        header.u32(4);
        header.u32(frames);
    }
    header.text("data");
    header.u32(data_size);
    return header;
}

// Frames are scaled by `gain`, dithered (integer files) and turned into bytes
// in the file's buffer, a batch of frames at a time and four frames at a
// time within it, reading each sample once.
base::Status<int> write_frames(BufferedFile& file, std::span<const float> left, std::span<const float> right,
                               WavSamples samples, float gain) {
    const bool is_float = samples == WavSamples::float_32;
    const std::size_t frame_size = is_float ? 8 : 6;
    // A 24-bit frame is stored as 8 bytes whose last two the next overwrites.
    constexpr std::size_t slack = 2;
    constexpr std::size_t batch = 4096;
    Dither dither_left = Dither::after(0), dither_right = Dither::after(left.size());
    alignas(16) float dl[batch], dr[batch];
    const __m128 scale = _mm_set1_ps(gain);
    std::size_t at = 0;
    while (at < left.size()) {
        const std::size_t n = std::min(left.size() - at, batch);
        const std::span<std::uint8_t> room = MORVALET_TRY(file.room(n * frame_size + slack));
        std::uint8_t* out = room.data();
        std::size_t i = at;
        const std::size_t end = at + n;
        if (is_float) {
            for (; i + 4 <= end; i += 4, out += 32) {
                const __m128 l = four_finite(_mm_mul_ps(_mm_loadu_ps(&left[i]), scale));
                const __m128 r = four_finite(_mm_mul_ps(_mm_loadu_ps(&right[i]), scale));
                _mm_storeu_ps(reinterpret_cast<float*>(out), _mm_unpacklo_ps(l, r));
                _mm_storeu_ps(reinterpret_cast<float*>(out + 16), _mm_unpackhi_ps(l, r));
            }
            for (; i < end; ++i, out += 8) {
                const __m128 frame = four_finite(_mm_setr_ps(left[i] * gain, right[i] * gain, 0.0f, 0.0f));
                _mm_storel_pi(reinterpret_cast<__m64*>(out), frame);
            }
        } else {
            dither_left.fill({dl, n});
            dither_right.fill({dr, n});
            alignas(16) std::int32_t l[4], r[4];
            const auto put = [&](std::size_t k) {
                const std::uint64_t frame = (static_cast<std::uint32_t>(l[k]) & 0xFFFFFFu) |
                                            std::uint64_t{static_cast<std::uint32_t>(r[k]) & 0xFFFFFFu} << 24;
                std::memcpy(out, &frame, 8);
                out += 6;
            };
            // The dither is added to the scaled sample, each step rounded to
            // a float as it is taken one at a time.
            for (; i + 4 <= end; i += 4) {
                const std::size_t k = i - at;
                const __m128 x_left = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&left[i]), scale), _mm_load_ps(&dl[k]));
                const __m128 x_right = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&right[i]), scale), _mm_load_ps(&dr[k]));
                _mm_store_si128(reinterpret_cast<__m128i*>(l), four_to_24_bit(x_left));
                _mm_store_si128(reinterpret_cast<__m128i*>(r), four_to_24_bit(x_right));
                for (std::size_t f = 0; f < 4; ++f) put(f);
            }
            for (; i < end; ++i) {
                l[0] = to_24_bit(left[i] * gain + dl[i - at]);
                r[0] = to_24_bit(right[i] * gain + dr[i - at]);
                put(0);
            }
        }
        file.filled(static_cast<std::size_t>(out - room.data()));
        at = end;
    }
    return {};
}

}  // namespace

std::string describe(const WavExportError& error) {
    switch (error.failure) {
        case WavExportFailure::unequal_channels: return "channels of different lengths";
        case WavExportFailure::nul_in_name: return std::string(paths::nul_in_path_text);
        case WavExportFailure::too_long: return "the song is longer than a WAV file can hold";
        case WavExportFailure::cannot_write:
        case WavExportFailure::cannot_create:
        case WavExportFailure::cannot_finish:
        case WavExportFailure::cannot_move: break;
    }
    // The file the person asked for, whichever step of writing it failed.
    if (error.file.empty()) return error.system_text;
    return store::path_text(error.file) + ": " + error.system_text;
}

std::uint64_t max_wav_frames(WavSamples samples) {
    const std::uint64_t largest = 0xFFFFFFFFu;
    return samples == WavSamples::float_32 ? (largest - 50) / 8 : (largest - 36) / 6;
}

base::Status<WavExportError> write_wav(const std::filesystem::path& target, std::span<const float> left,
                                       std::span<const float> right, WavSamples samples, float gain) {
    if (left.size() != right.size()) return base::fail(WavExportError{WavExportFailure::unequal_channels});

    if (paths::holds_nul(target.native())) return base::fail(WavExportError{WavExportFailure::nul_in_name});
    auto created = files::PartialFile::create_owned(target);
    if (!created) return base::fail(system_failure(WavExportFailure::cannot_create, created.error().code, target));
    // Dropped on any failure below, the partial file goes with it.
    files::PartialFile partial = std::move(*created);

    if (left.size() > max_wav_frames(samples)) return base::fail(WavExportError{WavExportFailure::too_long});
    const auto frames = static_cast<std::uint32_t>(left.size());

    BufferedFile file(partial.fd());
    if (auto put = file.put(header_of(frames, samples).bytes()); !put) {
        return base::fail(system_failure(WavExportFailure::cannot_write, put.error(), target));
    }
    if (auto put = write_frames(file, left, right, samples, gain); !put) {
        return base::fail(system_failure(WavExportFailure::cannot_write, put.error(), target));
    }
    if (auto flushed = file.flush(); !flushed) {
        return base::fail(system_failure(WavExportFailure::cannot_finish, flushed.error(), target));
    }
    if (auto committed = partial.commit(); !committed) {
        const files::FileError& error = committed.error();
        if (error.step == files::FileError::Step::sync) {
            return base::fail(system_failure(WavExportFailure::cannot_finish, error.code, target));
        }
        return base::fail(WavExportError{WavExportFailure::cannot_move, error.code,
                                         document::io_error_from_file_error(error).text, target});
    }
    return {};
}

}  // namespace morvalet::exporting
