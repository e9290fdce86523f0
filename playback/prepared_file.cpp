/*
 * Stores and loads prepared variants as flat files named by the BLAKE3 digest of the key's text.
 * write streams the header and planar float samples through BufferedWriter into a partial file,
 * commits it, then trims the cache. read checks the header against the file's size before pulling
 * in the samples in chunks, then bumps the file's modification time so the trim sees it as used.
 * Any defect read finds gives none rather than an error.
 */
#include "playback/prepared_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/fresh_pages.hpp"
#include "base/unique_fd.hpp"
#include "diagnostics/folders.hpp"
#include "document/whole_file.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "platform/paths/path.hpp"
#include "playback/plan/keys.hpp"
#include "playback/sample_buffer.hpp"

namespace morvalet::prepared {

namespace {

namespace fs = std::filesystem;

// The samples are stored as the machine holds them.
static_assert(std::endian::native == std::endian::little);

constexpr std::string_view magic = "mrvprep1";
constexpr std::size_t header_size = 24;
// The most samples for which 24 + 4 × samples fits in 64 bits.
constexpr std::uint64_t most_samples = 4611686018427387897ULL;
constexpr std::size_t write_buffer_size = 8192;

// Equal keys give equal text and so the same file; path uses the first two hex characters as the
// subfolder.
std::string variant_name(const PreparedKey& key) {
    const std::string text = plan::prepared_key_text(key);
    return units::content_hash_to_hex(units::ContentHash{blake3::hash(std::string_view(text))});
}

// Loops because read may return fewer bytes than asked. An interrupted call is retried, while end
// of file (0) or any other error fails, so a file shorter than it claims reads as none.
bool read_fully(int fd, void* into, std::size_t size) {
    auto* out = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::read(fd, out, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Appends `frames` samples read from `fd` to `channel`, whose storage is
// reserved. Through a small buffer that stays in the processor's cache, so
// the samples are written into the channel once, rather than once as the
// zeros of a resize and again by the read.
bool append_samples(int fd, std::vector<float>& channel, std::uint64_t frames) {
    // 32 × 1024 floats, 128 KiB, live on the stack. Because the caller reserved frames floats, the
    // inserts never reallocate; a failed read leaves the channel partly filled, and read discards
    // it.
    constexpr std::size_t chunk_frames = 32 * 1024;
    std::array<float, chunk_frames> chunk;
    while (frames > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, chunk_frames));
        if (!read_fully(fd, chunk.data(), n * sizeof(float))) return false;
        channel.insert(channel.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
        frames -= n;
    }
    return true;
}

// Copies sizeof(T) bytes in machine order, which the static_assert pins to the file's
// little-endian order.
template <class T>
T little(const unsigned char* bytes) {
    T value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Writes through a fixed buffer; remembers the first failure's errno.
class BufferedWriter {
public:
    explicit BufferedWriter(int fd) : fd_(fd) {}

    // Flushes each time the buffer fills. Once an error is kept, the rest of the data is dropped,
    // so the caller checks error() once at the end.
    void put(const void* data, std::size_t size) {
        const auto* in = static_cast<const unsigned char*>(data);
        while (size > 0 && error_ == 0) {
            const std::size_t room = buffer_.size() - used_;
            const std::size_t n = std::min(room, size);
            std::memcpy(buffer_.data() + used_, in, n);
            used_ += n;
            in += n;
            size -= n;
            if (used_ == buffer_.size()) flush();
        }
    }
    template <class T>
    void put_value(T value) {
        put(&value, sizeof value);
    }
    // Must follow the last put, or the partly filled tail is never written. Failures that are not
    // operating-system errors are kept as EIO, so error() is nonzero whenever a write failed.
    void flush() {
        if (error_ == 0) {
            auto written = files::write_all(fd_, std::as_bytes(std::span(buffer_.data(), used_)));
            if (!written)
                error_ = written.error().kind == files::FileError::Kind::os ? written.error().code : EIO;
        }
        used_ = 0;
    }
    int error() const { return error_; }

private:
    int fd_;
    std::array<unsigned char, write_buffer_size> buffer_{};
    std::size_t used_ = 0;
    int error_ = 0;
};

// Writes exactly variant.frames samples whatever the channel's length: a longer channel is cut and
// a shorter one padded with zeros. 16-bit samples become value / 32768, so −32768 gives −1.0 and
// 16384 gives 0.5.
void put_channel(BufferedWriter& out, const devices::SampleData& variant, std::size_t channel) {
    const std::size_t frames = variant.frames;
    std::size_t present = 0;
    if (variant.format == devices::SampleFormat::float32) {
        const auto& samples = variant.float_channels[channel];
        present = std::min(frames, samples.size());
        out.put(samples.data(), present * sizeof(float));
    } else {
        const auto& samples = variant.int16_channels[channel];
        present = std::min(frames, samples.size());
        for (std::size_t i = 0; i < present; ++i)
            out.put_value(static_cast<float>(samples[i]) * (1.0f / 32768.0f));
    }
    for (std::size_t i = present; i < frames; ++i) out.put_value(0.0f);
}

}  // namespace

fs::path path(const fs::path& root, const PreparedKey& key) {
    const std::string name = variant_name(key);
    return root / "prepared" / name.substr(0, 2) / (name + ".pcm");
}

std::optional<devices::SampleData> read(const fs::path& root, const PreparedKey& key) {
    const fs::path file = path(root, key);
    if (paths::holds_nul(file.native())) return std::nullopt;
    // Not blocking: something other than a file in the variant's place (a
    // FIFO, say) must not hold the reader.
    const base::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return std::nullopt;
    struct stat st {};
    // fstat on the open descriptor checks the very file that will be read; anything but a regular
    // file reads as none.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;

    std::array<unsigned char, header_size> header{};
    if (!read_fully(fd.get(), header.data(), header.size())) return std::nullopt;
    if (std::memcmp(header.data(), magic.data(), magic.size()) != 0) return std::nullopt;
    const auto rate = little<std::uint32_t>(header.data() + 8);
    const auto channels = little<std::uint32_t>(header.data() + 12);
    const auto frames = little<std::uint64_t>(header.data() + 16);
    if (rate == 0 || (channels != 1 && channels != 2)) return std::nullopt;
    // frames is bounded before its product with channels is formed.
    if (frames > most_samples / channels) return std::nullopt;
    const std::uint64_t expected = header_size + std::uint64_t{4} * channels * frames;
    // The exact size rejects trailing or missing bytes and guarantees append_samples finds frames
    // samples per channel. Example: stereo with 3 frames must be 24 + 4 × 2 × 3 = 48 bytes.
    if (static_cast<std::uint64_t>(st.st_size) != expected) return std::nullopt;

    std::vector<std::vector<float>> samples(channels);
    try {
        for (auto& channel : samples) {
            channel.reserve(frames);
            base::prepare_fresh_pages(channel.data(), frames * sizeof(float));
            if (!append_samples(fd.get(), channel, frames)) return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        // A file larger than memory is as good as none: the variant is
        // computed again.
        return std::nullopt;
    }

    // Marks the variant used for the cache's trimming; the access time stays.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    (void)::futimens(fd.get(), times);

    // If from_channels refuses the channels, the file reads as none, like a damaged one.
    auto variant = playback::from_channels(rate, std::move(samples));
    if (!variant) return std::nullopt;
    return std::move(*variant);
}

base::Status<document::IoError> write(const fs::path& root, const PreparedKey& key,
                                      const devices::SampleData& variant) {
    // Channels come from the vector the format uses, frames from variant.frames; put_channel pads
    // or cuts each channel to it.
    const std::size_t channels = variant.format == devices::SampleFormat::float32
                                     ? variant.float_channels.size()
                                     : variant.int16_channels.size();
    if (channels != 1 && channels != 2)
        return base::fail(document::io_error(document::IoKind::InvalidInput,
                                             "a prepared recording has one or two channels"));
    if (variant.rate == 0)
        return base::fail(document::io_error(document::IoKind::InvalidInput,
                                             "a prepared recording needs a rate"));

    const fs::path target = path(root, key);
    if (paths::holds_nul(target.native())) return base::fail(document::nul_in_path_error());
    // The sibling "<name>.partial" sits in the same folder as the target, so the commit replaces
    // the finished name with a whole file.
    fs::path partial = target;
    partial.replace_extension("partial");
    auto file = files::PartialFile::create(target, partial, {.create_folders = true});
    if (!file) return base::fail(document::io_error_from_file_error(file.error()));

    BufferedWriter out(file->fd());
    out.put(magic.data(), magic.size());
    out.put_value(variant.rate);
    out.put_value(static_cast<std::uint32_t>(channels));
    out.put_value(static_cast<std::uint64_t>(variant.frames));
    // Channels written one after the other give the planar layout.
    for (std::size_t c = 0; c < channels; ++c) put_channel(out, variant, c);
    out.flush();
    // Dropping the partial file before its commit removes it.
    if (out.error() != 0) return base::fail(document::io_error_from_errno(out.error()));
    if (auto committed = file->commit(); !committed)
        return base::fail(document::io_error_from_file_error(committed.error()));

    // The cache stays within its limit; a trim that fails costs nothing but
    // space.
    (void)diagnostics::trim_to_size(root / "prepared", cache_limit);
    return {};
}

}  // namespace morvalet::prepared
