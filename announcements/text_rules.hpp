#pragma once
// The rules the announcement files obey: which addresses they may hold,
// when a localised text is usable, and which of its texts is shown.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "announcements/announcement.hpp"

namespace morvalet::announcements {

// An "https://" address whose host is `site_domain` or one of its
// subdomains, in printable ASCII without "\", the host in lower-case
// letters, digits, "-" and "." only, without ports, user parts or
// punycode labels.
bool is_site_address(std::string_view text, std::string_view site_domain);

// Has an "en" entry, and every entry is non-empty once Unicode white space
// is trimmed from both ends.
bool is_valid_text(const LocalizedText& text);

// The text for the first preferred language that has one ("pt_BR" tries
// "pt-BR", then "pt"), else the English one, else none.
std::optional<std::string> choose_text(const LocalizedText& text, std::span<const std::string> preferred);

// `text` without Unicode white space at either end (UTF-8 in and out).
std::string_view trim_unicode_space(std::string_view text);

}  // namespace morvalet::announcements
