#pragma once
// Takes whose files are still in a project's takes folder: found, their
// WAV headers repaired, and their files removed once stored.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/object_id.hpp"
#include "units/rational.hpp"

namespace morvalet::takes {

// A take's WAV file as it is handed on to be stored.
struct TakeFile {
    std::filesystem::path path;
    std::string project;
    model::ObjectId track;
    units::Rational start;
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;
    std::optional<std::string> note;  // why the writer stopped early
    std::uint64_t frames = 0;         // whole frames in the data
};

// The takes of the project `identity` left in `folder`, their headers
// rewritten to the whole frames the files hold (a part frame is cut off),
// sorted by path. Never fails: what cannot be used is left as it is and
// left out. Only regular files are changed; a link is never followed.
std::vector<TakeFile> find_unsaved_takes(const std::filesystem::path& folder, std::string_view identity);

// Removes the WAV file and then its record, ignoring every failure.
void remove_take_files(const std::filesystem::path& wav);

}  // namespace morvalet::takes
