#pragma once
// The person's home folder is written as "~" in the journal and in crash
// reports, so that neither carries the account name.
#include <optional>
#include <string>
#include <string_view>

namespace morvalet::diagnostics {

// HOME when it is set and longer than one byte.
std::optional<std::string> home_folder();

// Remembers `path` (trailing "/" and "\" removed) as the text to mask, when
// what remains is longer than one byte.
void set_home_text(std::string_view path);

// `text` with every occurrence of the home text, and of its form with the
// other kind of slash, replaced by "~".
std::string mask_home_folder(std::string_view text);

}  // namespace morvalet::diagnostics
