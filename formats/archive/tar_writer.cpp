#include "formats/archive/tar_writer.hpp"

#include <fmt/core.h>

#include <cstring>

namespace morvalet::archive {
namespace {

// Writes `value` as `width - 1` zero-padded octal digits and a NUL.
void put_octal(char* field, std::size_t width, std::uint64_t value) {
    auto digits = fmt::format("{:0{}o}", value, width - 1);
    std::memcpy(field, digits.data(), width - 1);
    field[width - 1] = '\0';
}

}  // namespace

base::Result<TarBlock, std::string> ustar_file_header(std::string_view name, std::uint64_t size) {
    if (size > largest_ustar_size)
        return base::fail(fmt::format("{} is too large for the archive", name));
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return base::fail(fmt::format("\"{}\" cannot be an entry name", name));

    std::string_view prefix;
    std::string_view rest = name;
    if (name.size() > 100) {
        // The prefix ends just before a "/" and the rest after it fits the
        // name field; take the latest such "/" that keeps the prefix short.
        auto cut = name.substr(0, 156).rfind('/');
        if (cut == std::string_view::npos || cut == 0 || name.size() - cut - 1 > 100 ||
            cut + 1 == name.size())
            return base::fail(fmt::format("{} is too long a name for the archive", name));
        prefix = name.substr(0, cut);
        rest = name.substr(cut + 1);
    }

    TarBlock block{};
    char* b = block.data();
    std::memcpy(b + 0, rest.data(), rest.size());
    put_octal(b + 100, 8, 0644);
    put_octal(b + 108, 8, 0);
    put_octal(b + 116, 8, 0);
    put_octal(b + 124, 12, size);
    put_octal(b + 136, 12, 0);
    b[156] = '0';
    std::memcpy(b + 257, "ustar", 6);  // with its NUL
    std::memcpy(b + 263, "00", 2);
    put_octal(b + 329, 8, 0);
    put_octal(b + 337, 8, 0);
    if (!prefix.empty()) std::memcpy(b + 345, prefix.data(), prefix.size());

    // The checksum is the sum of the header's bytes with its own field
    // counted as eight blanks; written as six digits, a NUL and a blank.
    std::memset(b + 148, ' ', 8);
    unsigned sum = 0;
    for (char c : block) sum += static_cast<unsigned char>(c);
    auto digits = fmt::format("{:06o}", sum);
    std::memcpy(b + 148, digits.data(), 6);
    b[154] = '\0';
    b[155] = ' ';
    return block;
}

}  // namespace morvalet::archive
