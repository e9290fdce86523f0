/*
 * Builds display texts the views share. name_from_key swaps hyphens for spaces and upper-cases
 * only the first code point through ICU. shortcut_text joins a command's key labels from the view
 * model. hint_line calls shortcut_text for each hint and keeps only bound commands, so the status
 * bar never shows a hint without a key.
 */
#include "views/names.hpp"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "localization/localizer.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::views {

std::string name_from_key(std::string_view key) {
    std::string rest(key);
    std::replace(rest.begin(), rest.end(), '-', ' ');
    // Checked after the replace, since U8_NEXT needs at least one byte to read.
    if (rest.empty()) return rest;
    std::int32_t length = static_cast<std::int32_t>(rest.size());
    std::int32_t end = 0;
    UChar32 first = 0;
    // U8_NEXT decodes one code point and moves end past its bytes, so for "é x" end becomes 2 and
    // bytes from 2 on are kept unchanged.
    U8_NEXT(rest.data(), end, length, first);
    if (first < 0) return rest;  // not UTF-8 at its start: left as it is
    std::string upper;
    icu::UnicodeString(first).toUpper().toUTF8String(upper);
    return upper + rest.substr(static_cast<std::size_t>(end));
}

std::string shortcut_text(const studio::ViewModel& model, std::string_view command_id) {
    // Without shortcut labels in the model, every command reads as unbound.
    if (!model.shortcut_labels) return {};
    std::vector<std::string> keys = model.shortcut_labels->keys_for(command_id);
    if (keys.empty()) return {};
    // Only the first label decides the joiner for the whole text.
    bool ascii = std::all_of(keys.front().begin(), keys.front().end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0 && ascii) text += "+";
        text += keys[i];
    }
    return text;
}

}  // namespace morvalet::views

namespace morvalet::status_bar {

std::string hint_line(const studio::ViewModel& model, const localization::Localizer& localizer, std::string_view first,
                      std::span<const std::pair<std::string_view, std::string_view>> hints) {
    std::string line(first);
    for (const auto& [command, message] : hints) {
        std::string key = views::shortcut_text(model, command);
        if (key.empty()) continue;
        // The separator goes in only after some text, so an empty first gives no leading " · ".
        if (!line.empty()) line += " · ";
        line += localization::format_message(localizer, message, {{"key", std::string_view(key)}});
    }
    return line;
}

}  // namespace morvalet::status_bar
