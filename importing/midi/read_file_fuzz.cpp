// Fuzz target for the Standard MIDI File reader and its conversion into an
// imported song: any bytes give a file or a read error, and a file gives a
// song or an import error, never a crash; every note lasts at least a tick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "importing/midi/file_to_song.hpp"
#include "formats/midi/read_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::midi_file;
    const auto file = read_file(std::span(data, size));
    if (!file) return 0;
    for (const MidiTrack& track : file->tracks)
        for (const MidiFileNote& note : track.notes)
            if (note.length == 0 || note.channel > 15 || note.key > 127 || note.velocity == 0)
                std::abort();
    (void)file_to_song(*file);
    return 0;
}
