#include "formats/archive/archive_error.hpp"

#include <fmt/core.h>

#include <cstring>

namespace morvalet::archive {

std::string os_error_text(int code) {
    char buffer[256];
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return fmt::format("{} (os error {})", text, code);
}

std::string describe(const ArchiveError& error) {
    return (error.kind == ArchiveError::Kind::Damaged ? "the file is damaged: " : "the file was refused: ") + error.text;
}

}  // namespace morvalet::archive
