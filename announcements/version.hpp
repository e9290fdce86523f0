#pragma once
// The program version's text form: three decimal numbers joined by ".".
#include <optional>
#include <string>
#include <string_view>

#include "announcements/announcement.hpp"

namespace morvalet::announcements {

// The version in `text`, or none: exactly three parts of ASCII digits, each
// without a leading zero unless it is "0", each at most 4294967295.
std::optional<Version> parse_version(std::string_view text);

// "0.5.1"; always reads back as the same version.
std::string version_text(const Version& version);

}  // namespace morvalet::announcements
