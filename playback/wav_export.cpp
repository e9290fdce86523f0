#include "playback/wav_export.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>

#include "base/unique_fd.hpp"
#include "document/io_error.hpp"
#include "document/whole_file.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::exporting {
namespace {

constexpr std::uint32_t wav_rate = 48000;
constexpr std::uint32_t channel_count = 2;

WavExportError system_failure(WavExportFailure failure, int code) {
    return WavExportError{failure, code, document::io_error_from_errno(code).text};
}

// Triangular dither of one 24-bit step at most either way: the difference of
// two uniform values from one xorshift generator, run over the left channel
// and then the right one, so the same song always dithers the same way.
class Dither {
public:
    void apply(std::span<float> samples) {
        for (float& sample : samples) {
            const float u1 = static_cast<float>(next());
            const float u2 = static_cast<float>(next());
            constexpr float unit = 0x1p-32f;
            constexpr float step = 0x1p-23f;
            sample += (u1 * unit - u2 * unit) * step;
        }
    }

private:
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    std::uint32_t state_ = 0x9E3779B9u;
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

// Writes through one buffer of 8192 bytes, so the file sees few large writes.
class BufferedFile {
public:
    explicit BufferedFile(int fd) : fd_(fd) {}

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
    static constexpr std::uint64_t writeback_bytes = std::uint64_t{4} << 20;
    std::uint64_t written_ = 0, started_ = 0;
    int fd_;
    std::array<std::uint8_t, 8192> buffer_{};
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

// Frames are turned into bytes a batch at a time, so the file sees one copy
// of each batch.
base::Status<int> write_frames(BufferedFile& file, std::span<const float> left, std::span<const float> right,
                               WavSamples samples) {
    constexpr std::size_t batch_frames = 1024;
    std::array<std::uint8_t, batch_frames * 8> bytes;
    for (std::size_t start = 0; start < left.size(); start += batch_frames) {
        const std::size_t n = std::min(batch_frames, left.size() - start);
        std::uint8_t* out = bytes.data();
        if (samples == WavSamples::float_32) {
            for (std::size_t i = start; i < start + n; ++i)
                for (const float side : {left[i], right[i]}) {
                    const float sample = std::isfinite(side) ? side : 0.0f;
                    std::uint32_t bits;
                    std::memcpy(&bits, &sample, sizeof bits);
                    for (std::size_t b = 0; b < 4; ++b) *out++ = static_cast<std::uint8_t>(bits >> (8 * b));
                }
        } else {
            for (std::size_t i = start; i < start + n; ++i)
                for (const float side : {left[i], right[i]}) {
                    const auto value = static_cast<std::uint32_t>(to_24_bit(side));
                    for (std::size_t b = 0; b < 3; ++b) *out++ = static_cast<std::uint8_t>(value >> (8 * b));
                }
        }
        MORVALET_CHECK(file.put({bytes.data(), static_cast<std::size_t>(out - bytes.data())}));
    }
    return {};
}

}  // namespace

std::string describe(const WavExportError& error) {
    switch (error.failure) {
        case WavExportFailure::unequal_channels: return "channels of different lengths";
        case WavExportFailure::nul_in_name: return std::string(paths::nul_in_path_text);
        case WavExportFailure::too_long: return "TooLong";
        case WavExportFailure::cannot_write:
            return "Io(os error " + std::to_string(error.code) + ": " + error.system_text + ")";
        case WavExportFailure::cannot_create:
        case WavExportFailure::cannot_finish:
        case WavExportFailure::cannot_move: return error.system_text;
    }
    return error.system_text;
}

std::uint64_t max_wav_frames(WavSamples samples) {
    const std::uint64_t largest = 0xFFFFFFFFu;
    return samples == WavSamples::float_32 ? (largest - 50) / 8 : (largest - 36) / 6;
}

base::Status<WavExportError> write_wav(const std::filesystem::path& target, std::span<float> left,
                                       std::span<float> right, WavSamples samples) {
    if (left.size() != right.size()) return base::fail(WavExportError{WavExportFailure::unequal_channels});
    if (samples == WavSamples::integer_24) {
        Dither dither;
        dither.apply(left);
        dither.apply(right);
    }

    if (paths::holds_nul(target.native())) return base::fail(WavExportError{WavExportFailure::nul_in_name});
    auto created = files::PartialFile::create(target, document::partial_path(target));
    if (!created) return base::fail(system_failure(WavExportFailure::cannot_create, created.error().code));
    // Dropped on any failure below, the partial file goes with it.
    files::PartialFile partial = std::move(*created);

    if (left.size() > max_wav_frames(samples)) return base::fail(WavExportError{WavExportFailure::too_long});
    const auto frames = static_cast<std::uint32_t>(left.size());

    BufferedFile file(partial.fd());
    if (auto put = file.put(header_of(frames, samples).bytes()); !put) {
        return base::fail(system_failure(WavExportFailure::cannot_write, put.error()));
    }
    if (auto put = write_frames(file, left, right, samples); !put) {
        return base::fail(system_failure(WavExportFailure::cannot_write, put.error()));
    }
    if (auto flushed = file.flush(); !flushed) {
        return base::fail(system_failure(WavExportFailure::cannot_finish, flushed.error()));
    }
    if (auto committed = partial.commit(); !committed) {
        const files::FileError& error = committed.error();
        if (error.step == files::FileError::Step::sync) {
            return base::fail(system_failure(WavExportFailure::cannot_finish, error.code));
        }
        return base::fail(WavExportError{WavExportFailure::cannot_move, error.code,
                                         document::io_error_from_file_error(error).text});
    }
    return {};
}

}  // namespace morvalet::exporting
