/*
 * Checks and normalises names: trimmed display names for things users edit, and kebab-form names
 * such as preset ids.
 */
#include "model/names.hpp"

#include "base/text.hpp"

namespace morvalet::model {

std::optional<std::string> trim_name(std::string_view text) {
    const std::string_view trimmed = base::trim_white_space(text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

bool is_kebab_name(std::string_view text) {
    // A leading or trailing hyphen fails here, so the loop only has to catch bad characters and
    // doubled hyphens.
    if (text.empty() || text.front() == '-' || text.back() == '-') return false;
    char previous = 0;
    for (const char c : text) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // A hyphen is allowed only after a non-hyphen, so in a--b the second hyphen fails;
        // uppercase letters, spaces and other bytes always fail.
        if (!word && !(c == '-' && previous != '-')) return false;
        previous = c;
    }
    return true;
}

std::optional<std::string> kebab_name(std::string_view text) {
    if (!is_kebab_name(text)) return std::nullopt;
    return std::string(text);
}

base::Result<std::string, RuleError> read_name(std::string_view text) {
    auto trimmed = trim_name(text);
    // A name made only of white space fails with the name rule's text.
    if (!trimmed) return base::fail(RuleError{rule_text::name});
    return std::move(*trimmed);
}

}  // namespace morvalet::model
