#include "formats/instruments/format_error.hpp"

#include <fmt/format.h>

namespace morvalet::formats {

std::string describe(const FormatError& error) {
    if (auto* malformed = std::get_if<FormatError::Malformed>(&error.error))
        return fmt::format("not a valid instrument file: {}", malformed->text);
    if (auto* invalid = std::get_if<FormatError::Invalid>(&error.error))
        return fmt::format("invalid instrument: {}", fmt::join(invalid->problems, "; "));
    return fmt::format("the catalogue needs a reader of format {}, newer than this build",
                       std::get<FormatError::Newer>(error.error).format);
}

}  // namespace morvalet::formats
