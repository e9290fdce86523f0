/*
 * Picks where a file dialog starts and what name it proposes. music_folder_in reads user-dirs.dirs
 * text line by line and keeps the last XDG_MUSIC_DIR value that is quoted, is under $HOME or
 * absolute, and is not the home folder itself. user_music_folder finds that file through the
 * environment and hands its text to that parser. dialog_start_folder skips the lookup for opening
 * a project file and importing audio. proposed_file_name picks the song's or the listed project's
 * name by dialog kind.
 */
#include "views/view_model/file_dialog_request.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace morvalet::studio {

namespace file_dialog_request {

// Strips spaces, tabs and carriage returns, so CRLF lines parse too: "  a b\r" gives "a b". A line
// of only these characters gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace file_dialog_request

std::optional<std::filesystem::path> music_folder_in(std::string_view user_dirs, const std::filesystem::path& home) {
    using file_dialog_request::trimmed;
    constexpr std::string_view key = "XDG_MUSIC_DIR=";
    std::optional<std::filesystem::path> found;
    while (!user_dirs.empty()) {
        const auto end = user_dirs.find('\n');
        const std::string_view line = trimmed(user_dirs.substr(0, end));
        // Moves past the newline. A last line without one empties the text and ends the loop.
        user_dirs = end == std::string_view::npos ? std::string_view{} : user_dirs.substr(end + 1);
        if (!line.starts_with(key)) continue;
        std::string_view value = trimmed(line.substr(key.size()));
        // The value is written in double quotes; anything else is not the
        // desktop's form and names nothing.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        std::filesystem::path folder;
        // "$HOME/Music" becomes home/"Music" once substr(1) drops the slash. A bare "$HOME" gives
        // home itself, which is rejected below.
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            // With no home folder known, a $HOME line cannot be resolved and is skipped.
            if (home.empty()) continue;
            const std::string_view rest = value.substr(std::string_view("$HOME").size());
            folder = home / std::filesystem::path(std::string(rest.empty() ? rest : rest.substr(1)));
        } else if (value.starts_with('/')) {
            folder = std::filesystem::path(std::string(value));
        } else {
            continue;
        }
        // Normalizing first lets "$HOME/" and "$HOME/." match home: with home "/home/a" both
        // become "/home/a/", which equals (home / "") normalized.
        folder = folder.lexically_normal();
        if (!home.empty() && folder == (home / "").lexically_normal()) continue;
        if (!home.empty() && folder == home.lexically_normal()) continue;
        found = folder;  // the last line counts, as the desktop reads it
    }
    return found;
}

std::optional<std::filesystem::path> user_music_folder() {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    // XDG_CONFIG_HOME counts only when it is absolute. An empty or relative value falls back to
    // $HOME/.config.
    if (config && *config == '/') folder = config;
    else if (home && *home) folder = std::filesystem::path(home) / ".config";
    else return std::nullopt;
    std::ifstream in(folder / "user-dirs.dirs", std::ios::binary);
    if (!in) return std::nullopt;
    // The file is a few lines; anything past 64 KiB is not the desktop's.
    std::string text;
    // Reads at most 64 KiB. gcount then shrinks the buffer to the bytes actually read, so a
    // 200-byte file yields 200 characters.
    text.resize(64 * 1024);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // An unset HOME passes an empty path, so every $HOME line is skipped.
    return music_folder_in(text, home ? std::filesystem::path(home) : std::filesystem::path());
}

std::optional<std::filesystem::path> dialog_start_folder(FileDialogKind kind) {
    if (kind == FileDialogKind::OpenProjectFile || kind == FileDialogKind::ImportAudioFiles) return std::nullopt;
    return user_music_folder();
}

std::optional<std::string> proposed_file_name(FileDialogKind kind, std::string_view song_name,
                                              std::string_view listed_name) {
    std::string_view name;
    switch (kind) {
        case FileDialogKind::SaveCopy:
        case FileDialogKind::ExportMix:
        case FileDialogKind::CreateShortcut:
        case FileDialogKind::ExportMidi: name = song_name; break;
        case FileDialogKind::ExportListedProject: name = listed_name; break;
        case FileDialogKind::OpenProjectFile:
        case FileDialogKind::ExportAllProjects:
        case FileDialogKind::ImportAudioFiles:
        case FileDialogKind::ImportProject: return std::nullopt;
    }
    // An empty name proposes nothing rather than an empty file name.
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

}  // namespace morvalet::studio
