/*
 * Writes 8-bit RGBA pixels to a PNG file through libpng, over a stdio stream on a newly opened
 * descriptor. write_png checks the buffer against the size, creates or truncates the file and
 * hands the stream to encode. It then flushes and closes whatever the outcome. libpng errors reach
 * on_png_error, which copies the message into the caller's EncoderFailure and jumps back to the
 * setjmp inside encode.
 */
#include "platform/png/png_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <png.h>

#include "base/system_error_text.hpp"

namespace morvalet::png {
namespace png_file {

// The message is kept in a fixed array, cut at 255 bytes by snprintf, so it needs no destructor
// that the jump out of libpng would skip.
struct EncoderFailure {
    char text[256] = {};
};

// The error pointer is the EncoderFailure passed in at creation. png_longjmp returns to the setjmp
// in encode with value 1.
void on_png_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<EncoderFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->text, sizeof failure->text, "%s", message ? message : "the PNG encoder failed");
    png_longjmp(png, 1);
}

// Warnings are dropped and do not stop encoding.
void on_png_warning(png_structp, png_const_charp) {}

// Encodes into `file`; the encoder's text on failure. Kept free of objects
// with destructors, since a failure jumps out of libpng.
bool encode(std::FILE* file, std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba,
            EncoderFailure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
    if (png == nullptr) {
        std::snprintf(failure.text, sizeof failure.text, "the PNG encoder could not be made");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(failure.text, sizeof failure.text, "the PNG encoder could not be made");
        return false;
    }
    // setjmp returns 0 when first called. It returns non-zero only after on_png_error jumps back,
    // and then both structures are freed here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (std::uint32_t row = 0; row < height; ++row)
        png_write_row(png, rgba + static_cast<std::size_t>(row) * width * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace png_file

std::expected<void, std::string> write_png(const std::filesystem::path& path, std::uint32_t width,
                                           std::uint32_t height, std::span<const std::uint8_t> rgba) {
    // A 3 by 2 picture needs 24 bytes. Bytes beyond that are allowed and ignored.
    if (rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return std::unexpected(std::string("the picture is smaller than its size says"));
    // O_TRUNC replaces any earlier contents. The 0666 mode is narrowed by the process umask.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::unexpected("cannot write " + path.string() + ": " + base::system_error_text(errno));
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        int error = errno;
        ::close(fd);
        return std::unexpected("cannot write " + path.string() + ": " + base::system_error_text(error));
    }
    // Each thread gets its own buffer, so writes on different threads never share one. setvbuf
    // must come before any output on the stream.
    static thread_local char buffer[8192];
    std::setvbuf(file, buffer, _IOFBF, sizeof buffer);
    png_file::EncoderFailure failure;
    bool encoded = png_file::encode(file, width, height, rgba.data(), failure);
    // Flush and close run even when encoding failed, so the stream and descriptor are always
    // released.
    bool flushed = std::fflush(file) == 0;
    int error = errno;
    bool closed = std::fclose(file) == 0;
    // An encoder failure is reported in preference to a write or close error.
    if (!encoded) return std::unexpected(std::string(failure.text));
    if (!flushed || !closed) return std::unexpected("cannot write " + path.string() + ": " + base::system_error_text(error));
    return {};
}

}  // namespace morvalet::png
