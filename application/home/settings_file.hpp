#pragma once
// settings.json in the settings folder: every member of `studio::Settings`,
// read with a default for each one missing and written whole, members in
// byte order of their names, two spaces a level.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "views/view_model/settings.hpp"

namespace morvalet::settings {

struct ReadFailure {
    struct Unreadable {
        std::string error;  // the system's text
    };
    struct Newer {};
    struct Damaged {
        std::string text;
    };
    std::variant<Unreadable, Newer, Damaged> value;
};

// None when no file is there; the record with defaults filled in; or why it
// cannot be used.
std::expected<std::optional<studio::Settings>, ReadFailure> read_file(const std::filesystem::path& path);

// The settings a file's text holds, defaults filled in; damaged or newer.
std::expected<studio::Settings, ReadFailure> read_text(std::string_view text);

// The text settings.json holds for these settings.
std::string settings_text(const studio::Settings& settings);

// Replaces the file whole; refused with "made with a newer Morvalet" when the
// file there was written by a newer program, which is then left untouched.
std::expected<void, std::string> write_file(const studio::Settings& settings, const std::filesystem::path& path);

// The start note for a failed read.
std::string describe_read_failure(const ReadFailure& failure);

}  // namespace morvalet::settings
