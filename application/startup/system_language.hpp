#pragma once
// The language the desktop asks for, among the offered ones.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace morvalet::application {

// From LANGUAGE's colon-separated entries, then the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty; none when no candidate is
// offered (callers then use "en").
std::optional<std::string> system_language();

// The same over a lookup of the environment (none: the variable is unset).
std::optional<std::string> system_language_from(
    const std::function<std::optional<std::string>(std::string_view)>& variable);

}  // namespace morvalet::application
