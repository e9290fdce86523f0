#pragma once
// A read Standard MIDI File as an imported song: the tempo and its changes,
// one time signature, the markers, and a part for each track and channel
// that plays notes, with the remarks on what a project cannot hold.
#include "base/result.hpp"
#include "importing/song/imported_song.hpp"

namespace morvalet::midi_file {

struct MidiFile;

inline constexpr std::size_t most_parts = 2000;
inline constexpr std::size_t most_curve_points = 20000;

// `Empty` when no part plays notes (or every part overflows), `TooLarge`
// above 2,000 parts.
base::Result<document::ImportedSong, document::ImportError> file_to_song(const MidiFile& file);

}  // namespace morvalet::midi_file
