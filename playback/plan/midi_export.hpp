#pragma once
// The song's notes as the bytes of a Standard MIDI File: one part per track
// that has notes, swing included, in whole ticks of 960 to the beat.
#include <cstdint>
#include <vector>

#include "base/result.hpp"
#include "formats/midi/write_song.hpp"
#include "model/records.hpp"

namespace morvalet::plan {

// Notes that cannot be placed (outside their clip's window, a key outside
// 0..255, an overflowing position) are left out; the writer's refusal is
// passed on.
base::Result<std::vector<std::uint8_t>, midi_file::MidiWriteError> export_midi(
    const model::ProjectRecord& song);

}  // namespace morvalet::plan
