/*
 * Keeps the fixed table of offered languages with their compiled-in message texts, and looks
 * languages up in it either by exact code or by a POSIX locale value cut down to its bare language
 * and then mapped through a few aliases.
 */
#include "localization/language.hpp"

#include <array>
#include <string>

#include "localization/embedded_messages.hpp"
#include "base/text.hpp"

namespace morvalet::localization {
namespace {

// The order here is the order languages() hands out, and the tests pin it.
const std::array<Language, 16> language_table{{
    {"en", embedded::messages_en},
    {"de", embedded::messages_de},
    {"es", embedded::messages_es},
    {"fr", embedded::messages_fr},
    {"it", embedded::messages_it},
    {"nl", embedded::messages_nl},
    {"pl", embedded::messages_pl},
    {"pt-BR", embedded::messages_pt_BR},
    {"ru", embedded::messages_ru},
    {"uk", embedded::messages_uk},
    {"tr", embedded::messages_tr},
    {"ja", embedded::messages_ja},
    {"ko", embedded::messages_ko},
    {"zh-Hans", embedded::messages_zh_Hans},
    {"id", embedded::messages_id},
    {"vi", embedded::messages_vi},
}};


}  // namespace

std::span<const Language> languages() { return language_table; }

std::optional<Language> find_language(std::string_view code) {
    for (const Language& language : language_table)
        if (language.code == code) return language;
    return std::nullopt;
}

std::optional<Language> language_from_locale(std::string_view locale) {
    std::string_view value = locale.substr(0, locale.find_first_of(".@"));
    value = value.substr(0, value.find_first_of("_-"));
    std::string part;
    for (char c : value) part += base::ascii_lower(c);
    // Every Portuguese or Chinese locale goes to the one offered variant, and the older code "in"
    // goes to "id".
    if (part == "pt")
        part = "pt-BR";
    else if (part == "zh")
        part = "zh-Hans";
    else if (part == "in")
        part = "id";
    // Values such as "" or ".UTF-8" leave nothing to look up.
    if (part.empty()) return std::nullopt;
    for (const Language& language : language_table)
        if (base::equal_ignoring_ascii_case(language.code, part)) return language;
    return std::nullopt;
}

}  // namespace morvalet::localization
