/*
 * Builds ParameterName values from text. from_text checks the length and the kebab form, copies
 * the bytes into the inline array and stores the length in its last slot. builtin stops the
 * program on a bad name, while read_parameter_name turns one into the rule error.
 */
#include "model/parameter_name.hpp"

#include <algorithm>

#include "base/panic.hpp"
#include "model/names.hpp"

namespace morvalet::model {

std::optional<ParameterName> ParameterName::from_text(std::string_view text) {
    if (text.size() > max_length || !is_kebab_name(text)) return std::nullopt;
    ParameterName name;
    std::copy(text.begin(), text.end(), name.bytes_.begin());
    // The length is at most 31, so it fits in one char.
    name.bytes_[max_length] = static_cast<char>(text.size());
    return name;
}

ParameterName ParameterName::builtin(std::string_view text) {
    auto name = from_text(text);
    if (!name) base::panic("a built-in parameter name is lowercase words joined by hyphens");
    return *name;
}

base::Result<ParameterName, RuleError> read_parameter_name(std::string_view text) {
    auto name = ParameterName::from_text(text);
    if (!name) return base::fail(RuleError{rule_text::parameter_name});
    return *name;
}

}  // namespace morvalet::model
