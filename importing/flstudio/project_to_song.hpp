#pragma once
// A read FL Studio project as an imported song: a part for each channel the
// playlist plays, notes clips cut from the patterns it places (looping
// patterns repeated), audio clips for the channels that play a sample file,
// and the remarks on what a project cannot hold.
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "importing/song/imported_song.hpp"

namespace morvalet::flp {

struct FlpProject;

inline constexpr std::uint64_t most_scheduled_notes = 200000000;
inline constexpr std::uint64_t most_made_notes = 1000000;
inline constexpr std::size_t most_recordings = 20000;
inline constexpr std::uint64_t most_repeats = 4096;

base::Result<document::ImportedSong, document::ImportError> project_to_song(
    const FlpProject& project);

// The drum kit's key a channel's name points to (kick, snare, clap, hats,
// percussion), if any.
std::optional<std::uint8_t> drum_key_for_name(std::string_view name);

}  // namespace morvalet::flp
