#pragma once
// Project shortcuts: small JSON files that stand for a project kept on this
// computer by naming its identity, wherever the person puts them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.hpp"
#include "document/io_error.hpp"
#include "platform/json/error.hpp"

namespace morvalet::document {

struct ShortcutTarget {
    std::string identity;  // 32 lowercase hexadecimal digits
    std::string name;      // for messages only
};

struct ShortcutError {
    struct Io {
        IoError error;
    };
    struct Newer {
        std::optional<std::string> version;
    };
    struct Damaged {
        std::string reason;
    };
    struct Occupied {};
    std::variant<Io, Newer, Damaged, Occupied> value;
};

std::string describe_shortcut_error(const ShortcutError& error);
inline std::string describe(const ShortcutError& error) { return describe_shortcut_error(error); }

// The JSON reader's text of a failure, with its position when known.
std::string shortcut_json_failure(const platform::json::ReadError& error);

// The shortcut's target; none when the file is no shortcut at all (too long,
// not a JSON object, no `kind` of "shortcut"). Reading changes nothing.
base::Result<std::optional<ShortcutTarget>, ShortcutError> read_shortcut(
    const std::filesystem::path& path);

// The text this program writes for a shortcut.
std::string shortcut_text(std::string_view identity, std::string_view name);

// Writes a shortcut whole; an existing shortcut is replaced, anything else at
// the path is left alone (`Occupied`).
base::Status<ShortcutError> write_shortcut(const std::filesystem::path& path,
                                           std::string_view identity, std::string_view name);

}  // namespace morvalet::document
