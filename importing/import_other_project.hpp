#pragma once
// Another program's whole file as an imported song: the first bytes pick the
// reader (a Standard MIDI File, a gzip-compressed Live Set, an FL Studio
// project); the name of the file plays no part. A pure function of the bytes.
#include <cstdint>
#include <span>

#include "base/result.hpp"
#include "importing/song/imported_song.hpp"

namespace morvalet::formats {

base::Result<document::ImportedSong, document::ImportError> import_other_project(
    std::span<const std::uint8_t> bytes);

// The gzip branch: a Live Set's reader. Until one is linked in, no gzip
// stream is a format this studio reads.
base::Result<document::ImportedSong, document::ImportError> read_gzip_project(
    std::span<const std::uint8_t> bytes);

}  // namespace morvalet::formats
