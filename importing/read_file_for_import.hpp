#pragma once
// The reading step of an import: the whole file into memory, through the
// reader of other programs' files, then the song's recordings looked for on
// the disk beside it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "base/result.hpp"
#include "importing/song/imported_song.hpp"

namespace morvalet::document {

inline constexpr std::uint64_t most_imported_file_bytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t most_recording_bytes = std::uint64_t{4} << 30;

using OtherProjectReader =
    std::function<base::Result<ImportedSong, ImportError>(std::span<const std::uint8_t>)>;

// Either the reader refused the file (or it is above 1 GiB), or the file
// could not be read at all, with the system's text.
struct ImportReadFailure {
    std::optional<ImportError> refusal;
    std::string unreadable;
};

base::Result<ImportedFile, ImportReadFailure> read_file_for_import(
    const std::filesystem::path& path, const OtherProjectReader& reader);

// Looks for each recording of the song beside `imported` (its folder, then
// the two above it, for a relative candidate), appending a remark for each
// one that is missing, too large or no audio.
std::vector<FoundRecording> find_recordings(ImportedSong& song,
                                            const std::filesystem::path& imported);

}  // namespace morvalet::document
