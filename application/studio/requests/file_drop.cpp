/*
 * Sorts dropped paths by their lower-cased last component. lower_name rejects empty, ".", ".." and
 * non-UTF-8 names, lower_extension takes the extension split_name finds in that name, and
 * extension_among tests the extension against a fixed list. Only is_project_file touches the file
 * system, and only when the extension is not "morvalet".
 */
#include "application/studio/requests/file_drop.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "document/project/project_file.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::file_drop {

namespace file_drop_names {

// The last component in ASCII lower case; none when it is no name.
std::optional<std::string> lower_name(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == ".." || !base::is_valid_utf8(name)) return std::nullopt;
    // Lower-casing happens only after the UTF-8 check, byte by byte with ascii_lower.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), base::ascii_lower);
    return lower;
}

std::optional<std::string> lower_extension(const std::filesystem::path& path) {
    auto name = lower_name(path);
    if (!name) return std::nullopt;
    const auto extension = paths::split_name(*name).extension;
    if (!extension) return std::nullopt;
    return std::string(*extension);
}

template <std::size_t N>
bool extension_among(const std::filesystem::path& path, const std::array<std::string_view, N>& extensions) {
    const auto extension = lower_extension(path);
    // A linear search of the small list; a path with no extension never matches.
    return extension && std::ranges::find(extensions, *extension) != extensions.end();
}

}  // namespace file_drop_names

bool is_project_file(const std::filesystem::path& path) {
    const auto extension = file_drop_names::lower_extension(path);
    // A "morvalet" extension counts without checking that anything exists at the path; a missing
    // extension compares unequal here.
    if (extension == "morvalet") return true;
    if (!file_drop_names::lower_name(path)) return false;
    std::error_code failed;
    // A path whose metadata cannot be read is no project.
    if (!std::filesystem::is_directory(path, failed) || failed) return false;
    return document::folder_holds_project(path);
}

bool is_other_program_project(const std::filesystem::path& path) {
    static constexpr std::array<std::string_view, 4> extensions{"mid", "midi", "als", "flp"};
    return file_drop_names::extension_among(path, extensions);
}

bool is_instrument_bundle(const std::filesystem::path& path) {
    const auto name = file_drop_names::lower_name(path);
    // Tests the whole lowered name rather than its extension, since the extension after the last
    // dot alone would be "zst".
    return name && name->ends_with(".tar.zst");
}

bool is_audio_file(const std::filesystem::path& path) {
    static constexpr std::array<std::string_view, 12> extensions{"wav", "wave", "aif",  "aiff", "aifc", "flac",
                                                                 "mp3", "ogg",  "oga",  "opus", "m4a",  "caf"};
    return file_drop_names::extension_among(path, extensions);
}

}  // namespace morvalet::file_drop
