#pragma once
// The kinds of a path dropped on the window, each told from the path's last
// component alone, except that a folder holding exactly one project file is
// a project too. A name that is not valid text, "..", or a path without a
// file name is of no kind. The extension is the text after the name's last
// "." when that dot is not its first character, compared in ASCII lower case.
#include <filesystem>

namespace morvalet::file_drop {

// "morvalet", or a folder that holds exactly one project file.
bool is_project_file(const std::filesystem::path& path);
// Another program's project or a MIDI file: "mid", "midi", "als", "flp".
bool is_other_program_project(const std::filesystem::path& path);
// The whole name ends in ".tar.zst".
bool is_instrument_bundle(const std::filesystem::path& path);
// "wav", "wave", "aif", "aiff", "aifc", "flac", "mp3", "ogg", "oga", "opus",
// "m4a", "caf".
bool is_audio_file(const std::filesystem::path& path);

}  // namespace morvalet::file_drop
