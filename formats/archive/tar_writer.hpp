#pragma once
// Writing POSIX ustar archives: plain-file headers with fixed metadata (mode
// 0644, owner and group 0 without names, modification time 0), so that the
// same files always give the same archive bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace morvalet::archive {

inline constexpr std::size_t tar_block_size = 512;

// The largest size an ustar size field holds: eleven octal digits.
inline constexpr std::uint64_t largest_ustar_size = 077777777777ULL;

using TarBlock = std::array<char, tar_block_size>;

// The header block of a regular file `name` of `size` bytes. A name longer
// than 100 bytes is split at a "/" into the prefix field (at most 155 bytes)
// and the name field. Fails with a lower-case text when the name does not fit
// or the size is above `largest_ustar_size`.
base::Result<TarBlock, std::string> ustar_file_header(std::string_view name, std::uint64_t size);

// The number of zero bytes that follow `size` bytes of content so that the
// next header starts on a block boundary.
constexpr std::size_t tar_padding(std::uint64_t size) {
    return static_cast<std::size_t>((tar_block_size - size % tar_block_size) % tar_block_size);
}

// The end-of-archive marker is two blocks of zeros.
inline constexpr std::size_t tar_end_marker_size = 2 * tar_block_size;

}  // namespace morvalet::archive
