#pragma once
// The cache of prepared variants in the project's store folder, so that a
// stretch is computed once per project. Under the root, "prepared" holds one
// folder per first two hexadecimal digits of a variant's name (the BLAKE3
// digest of its key's text) and in it the variant as "<name>.pcm":
//
//   offset 0   8 bytes   "mrvprep1"
//          8   u32       sample rate, not 0
//         12   u32       channels, 1 or 2
//         16   u64       frames
//         24   f32 × channels × frames, planar: channel 0, then channel 1
//
// all little-endian, and exactly that long. A variant is written to its
// ".partial" sibling and renamed over the finished name, so a reader sees
// none or a whole one. The folder is kept within cache_limit bytes by
// removing the least recently used variants: reading one marks it used.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/result.hpp"
#include "devices/sample_data.hpp"
#include "document/io_error.hpp"
#include "playback/plan/plan.hpp"

namespace morvalet::prepared {

using plan::PreparedKey;

inline constexpr std::uint64_t cache_limit = 1073741824;

// root / "prepared" / first two digits / name ".pcm".
std::filesystem::path path(const std::filesystem::path& root, const PreparedKey& key);

// The cached variant; none when there is none or it is not a whole prepared
// file, which the caller then computes again.
std::optional<devices::SampleData> read(const std::filesystem::path& root, const PreparedKey& key);

// Stores a variant of one or two channels, then trims the cache. A variant
// that is not stored still plays, so callers may ignore the result.
base::Status<document::IoError> write(const std::filesystem::path& root, const PreparedKey& key,
                                      const devices::SampleData& variant);

}  // namespace morvalet::prepared
