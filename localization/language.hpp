#pragma once
// The languages the studio offers, with their compiled-in message files.
#include <optional>
#include <span>
#include <string_view>

namespace morvalet::localization {

struct Language {
    std::string_view code;      // the language tag, e.g. "pt-BR"
    std::string_view messages;  // the whole Fluent source of the language, UTF-8
};

// The sixteen languages in the order every language list shows them.
std::span<const Language> languages();

// The language whose code is exactly `code` (case-sensitive).
std::optional<Language> find_language(std::string_view code);

// Maps one POSIX locale value such as "pt_BR.UTF-8" to an offered language.
// A region or script in the value never changes the choice.
std::optional<Language> language_from_locale(std::string_view locale);

}  // namespace morvalet::localization
