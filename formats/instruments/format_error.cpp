/*
 * Turns a FormatError into three texts: a sentence for users, the bare fault for a message that
 * already names what was read, and a debug form. Each function tests Malformed and Invalid with
 * get_if and falls through to Newer through std::get, so an alternative added to the variant would
 * make that std::get throw std::bad_variant_access.
 */
#include "formats/instruments/format_error.hpp"

#include <fmt/format.h>

#include "base/debug_text.hpp"

namespace morvalet::formats {

std::string describe(const FormatError& error) {
    if (auto* malformed = std::get_if<FormatError::Malformed>(&error.error))
        return fmt::format("not a valid instrument file: {}", malformed->text);
    if (auto* invalid = std::get_if<FormatError::Invalid>(&error.error))
        return fmt::format("invalid instrument: {}", fmt::join(invalid->problems, "; "));
    return fmt::format("the catalogue needs a reader of format {}, newer than this build",
                       std::get<FormatError::Newer>(error.error).format);
}

std::string what_is_wrong(const FormatError& error) {
    if (auto* malformed = std::get_if<FormatError::Malformed>(&error.error)) return malformed->text;
    if (auto* invalid = std::get_if<FormatError::Invalid>(&error.error))
        return fmt::format("{}", fmt::join(invalid->problems, "; "));
    return fmt::format("it needs a reader of format {}, newer than this build",
                       std::get<FormatError::Newer>(error.error).format);
}

std::string debug_form(const FormatError& error) {
    if (auto* malformed = std::get_if<FormatError::Malformed>(&error.error))
        return "Malformed(" + base::debug_quoted(malformed->text) + ")";
    if (auto* invalid = std::get_if<FormatError::Invalid>(&error.error)) {
        std::string out = "Invalid([";
        // Each problem is appended through base::append_debug_quoted, and a ", " goes before every
        // problem but the first, so two problems read Invalid([…, …]).
        for (std::size_t i = 0; i < invalid->problems.size(); ++i) {
            if (i > 0) out += ", ";
            base::append_debug_quoted(out, invalid->problems[i]);
        }
        return out + "])";
    }
    return fmt::format("Newer({})", std::get<FormatError::Newer>(error.error).format);
}

}  // namespace morvalet::formats
