#pragma once
// Names for what a request creates (tracks, markers, bookmarks, clips):
// a message in the person's language, trimmed; none when nothing is left,
// and then the request makes nothing.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "localization/localizer.hpp"

namespace morvalet::studio {

class Studio;

std::optional<std::string> created_name(const Studio& studio, std::string_view message_id,
                                        std::initializer_list<localization::MessageArgument> arguments = {});

}  // namespace morvalet::studio
