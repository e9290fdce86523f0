/*
 * Maps each export error kind to its name and builds an error's two text forms: the bare text a
 * process keeps, and the debugging form, whose text is quoted by the store's own quoting.
 */
#include "playback/export_error.hpp"

#include <array>

#include "storage/store_error.hpp"

namespace morvalet::exporting {

namespace {

constexpr std::array<std::string_view, 4> kind_names = {"Cancelled", "Render", "Incomplete", "Write"};

}  // namespace

std::string_view kind_name(ExportErrorKind kind) {
    // at() throws std::out_of_range for a value past the four names, so the array's order must
    // follow the enum's order.
    return kind_names.at(static_cast<std::size_t>(kind));
}

std::string describe(const ExportError& error) {
    if (error.kind == ExportErrorKind::Cancelled) return std::string(kind_name(error.kind));
    return error.text;
}

std::string debug_form(const ExportError& error) {
    std::string out(kind_name(error.kind));
    if (error.kind == ExportErrorKind::Cancelled) return out;
    out += '(';
    out += store::quoted_text(error.text);
    out += ')';
    return out;
}

}  // namespace morvalet::exporting
