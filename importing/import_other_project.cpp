/*
 * Picks a reader for another program's file from its leading bytes and turns each reader's failure
 * into an ImportError. The MIDI reader's three errors map onto NotRecognised, Damaged or TooLarge;
 * the FL project reader's error passes through unchanged. An input shorter than four bytes can
 * only be a gzip stream or unrecognised.
 */
#include "importing/import_other_project.hpp"

#include <algorithm>
#include <string_view>

#include "importing/flstudio/project_to_song.hpp"
#include "importing/flstudio/read_project.hpp"
#include "importing/midi/file_to_song.hpp"
#include "formats/midi/read_file.hpp"

namespace morvalet::formats {

namespace {

using document::ImportError;
using Imported = base::Result<document::ImportedSong, ImportError>;

// False when the input is shorter than the mark; each char of the mark is cast to uint8_t, so it
// compares as an unsigned byte.
bool begins_with(std::span<const std::uint8_t> bytes, std::string_view mark) {
    return bytes.size() >= mark.size() &&
           std::ranges::equal(bytes.first(mark.size()), mark, [](std::uint8_t b, char c) {
               return b == static_cast<std::uint8_t>(c);
           });
}

Imported import_midi_file(std::span<const std::uint8_t> bytes) {
    auto file = midi_file::read_file(bytes);
    if (!file) {
        // A file that reads cleanly goes on to file_to_song, which can still fail on its own
        // terms.
        switch (file.error()) {
            case midi_file::MidiReadError::NotMidi:
                return base::fail(ImportError{ImportError::NotRecognised{}});
            case midi_file::MidiReadError::Unreadable:
                return base::fail(ImportError{ImportError::Damaged{"its header is unreadable"}});
            case midi_file::MidiReadError::TooLarge:
                return base::fail(ImportError{ImportError::TooLarge{}});
        }
    }
    return midi_file::file_to_song(*file);
}

Imported import_fl_project(std::span<const std::uint8_t> bytes) {
    auto project = flp::read_project(bytes);
    if (!project) return base::fail(std::move(project.error()));
    return flp::project_to_song(*project);
}

}  // namespace

Imported import_other_project(std::span<const std::uint8_t> bytes) {
    // The gzip mark is tested before the length check, so a two- or three-byte gzip stream still
    // reaches the Live Set reader and gets that reader's answer.
    const bool gzip = bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
    if (bytes.size() < 4) {
        if (gzip) return read_gzip_project(bytes);
        return base::fail(ImportError{ImportError::NotRecognised{}});
    }
    if (begins_with(bytes, "MThd")) return import_midi_file(bytes);
    if (gzip) return read_gzip_project(bytes);
    if (begins_with(bytes, "FLhd")) return import_fl_project(bytes);
    return base::fail(ImportError{ImportError::NotRecognised{}});
}

}  // namespace morvalet::formats
