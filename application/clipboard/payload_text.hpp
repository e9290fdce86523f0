#pragma once
// The text form of copied notes and clips on the system clipboard: the tag
// line "morvalet-clipboard/1", a line feed and one compact JSON object. Any
// running studio reads it back, checking every value by the song's rules.
#include <optional>
#include <string>
#include <string_view>

#include "views/view_model/clipboard_payload.hpp"

namespace morvalet::application {

inline constexpr std::string_view clipboard_tag = "morvalet-clipboard/1";

// Never fails: a store path that is not UTF-8 leaves the JSON part empty,
// which no reader takes as a payload.
std::string write_clipboard_text(const studio::ClipboardPayload& payload);

// The payload the text carries, or none when it is anything but a valid
// version-1 payload. No reason is given.
std::optional<studio::ClipboardPayload> read_clipboard_text(std::string_view text);

// Whether the text's first line begins with "morvalet-clipboard/", of any
// version: such a text is never pasted into a text field.
bool is_clipboard_payload(std::string_view text);

}  // namespace morvalet::application
