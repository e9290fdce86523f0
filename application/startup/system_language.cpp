/*
 * Finds the interface language by collecting candidate locale names from the environment and
 * returning the code of the first one the localization recognises. The environment lookup is a
 * parameter, so the same walk can run over any given set of variables.
 */
#include "application/startup/system_language.hpp"

#include <cstdlib>
#include <vector>

#include "base/utf8.hpp"
#include "localization/language.hpp"

namespace morvalet::application {

std::optional<std::string> system_language_from(
    const std::function<std::optional<std::string>(std::string_view)>& variable) {
    // Missing or not UTF-8 counts as empty.
    const auto text = [&](std::string_view name) {
        auto value = variable(name);
        return value && base::is_valid_utf8(*value) ? *value : std::string();
    };
    std::vector<std::string> candidates;
    const std::string language = text("LANGUAGE");
    // Even an empty or colon-free LANGUAGE yields one candidate, which may be empty. For example,
    // "de:fr" gives "de" then "fr", and "a::b" gives "a", an empty entry, then "b".
    for (std::size_t start = 0;;) {
        const std::size_t colon = language.find(':', start);
        candidates.push_back(language.substr(start, colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    for (const std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = text(name);
        if (value.empty()) continue;
        candidates.push_back(std::move(value));
        break;
    }
    for (const std::string& candidate : candidates)
        if (const auto offered = localization::language_from_locale(candidate)) return std::string(offered->code);
    return std::nullopt;
}

std::optional<std::string> system_language() {
    return system_language_from([](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    });
}

}  // namespace morvalet::application
