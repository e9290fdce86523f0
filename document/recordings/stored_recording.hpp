#pragma once
// An audio file's bytes kept in the project's content store as a recording,
// decoded once to measure and analyse it, ready to be placed as a clip.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/recordings/recorded_clip.hpp"

namespace morvalet::store {
class Store;
}

namespace morvalet::document {

// Stores the bytes first (so that a file that is then no audio still leaves
// them in the store, referenced by nothing), decodes them with the hint,
// measures the first channel and takes the analysis from the store's cache
// or works it out and caches it. The clip is named `name` trimmed, or
// "Audio" when nothing is left. Failures, with the name as given:
// "the recording could not be stored: …", "… cannot be used: …",
// "… is not audio this studio can read: …", "… holds no audio".
std::expected<StoredRecording, std::string> store_recording_as_clip(const store::Store& store,
                                                                    std::vector<std::uint8_t> bytes,
                                                                    std::optional<std::string_view> extension,
                                                                    std::string_view name);

// The largest audio file read whole to be stored.
inline constexpr std::uint64_t most_audio_file_bytes = std::uint64_t{4} << 30;

// One chosen audio file read whole and stored as above, its clip named by
// the file name without its extension ("Audio" when that is no text), its
// extension the decoding's hint. A file that cannot be read gives
// "… could not be read: …" with the path as given.
std::expected<StoredRecording, std::string> audio_files_to_tracks(const store::Store& store,
                                                                  const std::filesystem::path& path);

}  // namespace morvalet::document
