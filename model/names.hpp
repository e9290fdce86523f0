#pragma once
// Names in the song: trimmed display names and kebab-form catalogue names.
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "model/rule_error.hpp"

namespace morvalet::model {

// `text` without leading and trailing Unicode White_Space; none when nothing
// is left. Inner white space is kept.
std::optional<std::string> trim_name(std::string_view text);

// True when `text` is lowercase words (a-z, 0-9) joined by single hyphens.
bool is_kebab_name(std::string_view text);

// An owned copy of `text` when it is in kebab form.
std::optional<std::string> kebab_name(std::string_view text);

// The name rule of tracks, markers, edited names and lines of work.
base::Result<std::string, RuleError> read_name(std::string_view text);

}  // namespace morvalet::model
