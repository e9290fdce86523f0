/*
 * Reads and writes the test pictures as PNG, compares pictures pixel by pixel, and hands pairs of
 * files to ImageMagick's compare command. write_png stores every row unfiltered as 8-bit RGBA in
 * one zlib stream. read_png accepts non-interlaced 8-bit RGB or RGBA with any of the five row
 * filters, and widens RGB to opaque RGBA. check_reference ties these together: in update mode it
 * overwrites the reference; otherwise it writes the picture to a scratch folder and asks
 * compare_absolute_error for the count of differing pixels. Failures come back as messages inside
 * std::expected.
 */
#include "render/testing/image.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

extern char** environ;

namespace morvalet::render::testing {
namespace {

// Big-endian, the byte order PNG uses for all its integers.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t get_u32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Layout: length, four-byte type, data, then a CRC-32 computed over the type and data only, not
// the length.
void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

// Picks whichever of left (a), above (b) and upper-left (c) is closest to a + b - c, preferring a
// and then b on ties. Example: a = 10, b = 20, c = 15 gives p = 15 and distances 5, 5, 0, so c is
// returned.
int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

std::expected<void, std::string> write_png(const std::filesystem::path& path, const Image& image) {
    std::vector<std::uint8_t> raw;
    raw.reserve((std::size_t{image.width} * 4 + 1) * image.height);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        // Filter type 0 precedes each row, so the bytes that follow are stored unchanged.
        raw.push_back(0);
        auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * image.width * 4);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(image.width) * 4);
    }
    // compressBound is the worst-case size; compress2 then sets packed_size to the real length,
    // which trims the buffer.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return std::unexpected("the picture could not be compressed");
    packed.resize(packed_size);

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, image.width);
    put_u32(header, image.height);
    // Bit depth 8 and colour type 6 (RGBA), followed by default compression, default filter method
    // and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open or a failed write both show up in the stream state that flush returns.
    if (!file.flush()) return std::unexpected(fmt::format("{} could not be written", path.string()));
    return {};
}

std::expected<Image, std::string> read_png(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::unexpected(fmt::format("{} could not be read", path.string()));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0)
        return std::unexpected("not a PNG file");
    std::uint32_t width = 0, height = 0;
    int channels = 0;
    std::vector<std::uint8_t> packed;
    std::size_t at = 8;
    bool ended = false;
    // Every chunk needs at least 12 bytes (length, type and CRC). Reading stops at IEND or when
    // fewer bytes remain.
    while (at + 12 <= bytes.size() && !ended) {
        std::uint32_t length = get_u32(&bytes[at]);
        // Compares the length with what is left after the 12 fixed bytes, so at + length + 12 is
        // never formed and cannot wrap.
        if (length > bytes.size() - at - 12) return std::unexpected("a PNG chunk runs past the end of the file");
        const std::uint8_t* type = &bytes[at + 4];
        const std::uint8_t* data = &bytes[at + 8];
        // The CRC covers the type and the data, matching what put_chunk writes.
        if (crc32(0, type, length + 4) != get_u32(data + length)) return std::unexpected("a PNG chunk is damaged");
        // An IHDR of any other length is passed over, which leaves channels at 0 and makes the
        // header check below reject the file.
        if (std::memcmp(type, "IHDR", 4) == 0 && length == 13) {
            width = get_u32(data);
            height = get_u32(data + 4);
            if (data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0 || (data[9] != 6 && data[9] != 2))
                return std::unexpected("only 8-bit RGB and RGBA PNG files are read");
            // Colour type 6 is RGBA with four bytes per pixel; type 2 is RGB with three.
            channels = data[9] == 6 ? 4 : 3;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The picture data may be split over several IDAT chunks, which together form one zlib
            // stream.
            packed.insert(packed.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        at += std::size_t{length} + 12;
    }
    // The 16384 cap bounds the buffer allocated from the header's numbers, at most (16384 × 4 + 1)
    // × 16384 bytes.
    if (channels == 0 || width == 0 || height == 0 || width > 16384 || height > 16384)
        return std::unexpected("the PNG file has no usable header");
    std::size_t stride = std::size_t{width} * channels;
    std::vector<std::uint8_t> raw((stride + 1) * height);
    uLongf raw_size = static_cast<uLongf>(raw.size());
    // The decompressed size must be exactly one filter byte plus one row for each line.
    if (uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        raw_size != raw.size())
        return std::unexpected("the PNG picture data is damaged");
    Image image(width, height);
    // previous starts as zeros, which is what the filters assume for the row above the first.
    std::vector<std::uint8_t> previous(stride, 0), row(stride);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* line = &raw[y * (stride + 1)];
        std::uint8_t filter = line[0];
        for (std::size_t i = 0; i < stride; ++i) {
            // a, b and c are the same channel's bytes to the left, above and above-left; the first
            // pixel's left neighbours count as 0.
            int a = i >= std::size_t(channels) ? row[i - channels] : 0;
            int b = previous[i];
            int c = i >= std::size_t(channels) ? previous[i - channels] : 0;
            int x = line[1 + i];
            switch (filter) {
            case 0: break;
            case 1: x += a; break;
            case 2: x += b; break;
            // The average rounds down. The cast to uint8 below makes every sum wrap modulo 256, as
            // the filters require.
            case 3: x += (a + b) / 2; break;
            case 4: x += paeth(a, b, c); break;
            default: return std::unexpected("the PNG picture data is damaged");
            }
            row[i] = static_cast<std::uint8_t>(x);
        }
        for (std::uint32_t px = 0; px < width; ++px) {
            std::uint8_t* out = image.data_at(px, y);
            for (int k = 0; k < channels; ++k) out[k] = row[px * channels + k];
            // RGB pixels become opaque RGBA.
            if (channels == 3) out[3] = 255;
        }
        // The unfiltered row is what the next row's filters refer to.
        previous = row;
    }
    return image;
}

// Compares red, green and blue only, with colours scaled to 0..255; alpha is ignored. Example: r =
// 0.2 expects 51, so a pixel value of 55 passes and 56 fails.
bool looks_like(Rgba pixel, const Color& color) {
    const float c[] = {color.r, color.g, color.b};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(static_cast<float>(pixel[i]) - c[i] * 255) > 4) return false;
    return true;
}

int largest_difference(const Image& a, const Image& b) {
    // 256 exceeds any possible channel difference, so images of different sizes never pass a
    // threshold.
    if (a.width != b.width || a.height != b.height) return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) largest = std::max(largest, std::abs(a.pixels[i] - b.pixels[i]));
    return largest;
}

std::expected<long, std::string> compare_absolute_error(const std::filesystem::path& a, const std::filesystem::path& b,
                                                        double fuzz_percent) {
    int out[2];
    if (pipe(out) != 0) return std::unexpected("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both standard output and standard error of the child go into the pipe, so the metric is
    // captured whichever stream carries it.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string fuzz = fmt::format("{}%", fuzz_percent);
    std::string first = a.string(), second = b.string();
    // null: discards the difference image, leaving only the metric text.
    const char* argv[] = {"compare", "-metric", "AE", "-fuzz", fuzz.c_str(), first.c_str(), second.c_str(), "null:", nullptr};
    pid_t child = 0;
    int spawned = posix_spawnp(&child, "compare", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that read sees end of file once the child has exited.
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    // When the spawn failed, no child held the write end, so the read above ended at once.
    if (spawned != 0) return std::unexpected("ImageMagick's compare is not installed");
    int status = 0;
    waitpid(child, &status, 0);
    // compare exits 0 for equal, 1 for different pictures, 2 on errors.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::unexpected("compare failed: " + text);
    char* end = nullptr;
    // The leading number in the output, possibly written with an exponent, is the count of
    // differing pixels; it is truncated to long.
    double count = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return std::unexpected("compare said: " + text);
    return static_cast<long>(count);
}

std::expected<long, std::string> check_reference(const Image& image, const std::filesystem::path& folder,
                                                 const std::string& name, const std::filesystem::path& scratch,
                                                 double fuzz_percent) {
    std::filesystem::path reference = folder / name;
    const char* update = std::getenv("MORVALET_UPDATE_REFERENCES");
    // Only the exact value 1 turns on update mode, in which nothing is compared and 0 is returned.
    if (update != nullptr && std::string(update) == "1") {
        if (auto written = write_png(reference, image); !written) return std::unexpected(written.error());
        return 0;
    }
    std::filesystem::path drawn = scratch / name;
    // The drawn picture is saved in scratch under the reference's name.
    if (auto written = write_png(drawn, image); !written) return std::unexpected(written.error());
    return compare_absolute_error(drawn, reference, fuzz_percent);
}

}  // namespace morvalet::render::testing
