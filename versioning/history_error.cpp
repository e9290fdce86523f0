/*
 * Turns each HistoryError alternative into display text with one visitor. Store errors defer to
 * store::describe, versioning errors to debug_text, and the two remaining kinds build their
 * sentence here.
 */
#include "versioning/history_error.hpp"

#include <fmt/format.h>

#include "versioning/debug_text.hpp"

namespace morvalet::versioning {

std::string describe(const HistoryError& error) {
    struct Text {
        std::string operator()(const HistoryError::Store& e) const { return store::describe(e.error); }
        std::string operator()(const HistoryError::Malformed& e) const {
            return "an object is not what it should be: " + e.text;
        }
        std::string operator()(const HistoryError::NewerFormat& e) const {
            std::string text = "made with a newer Morvalet";
            // The parenthesised version appears only when the head recorded who wrote it.
            if (e.written_by) text += " (" + e.written_by->version + ")";
            return text + fmt::format(", in format {} where this one knows up to {}", e.format, known_history_format);
        }
        std::string operator()(const HistoryError::Inconsistent& e) const {
            return "the history does not hold together: " + debug_text(e.error);
        }
    };
    // The visitor has one overload per alternative, so adding an alternative without an overload
    // stops the build.
    return std::visit(Text{}, error.value);
}

}  // namespace morvalet::versioning
