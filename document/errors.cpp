/*
 * Turns each failure variant into a single line of English by visiting it with a set of lambdas.
 * Embedded texts such as I/O and history descriptions come from their own `describe` functions. It
 * also maps a history failure to a project failure, so that a newer store layout or history format
 * reads as a newer project.
 */
#include "document/errors.hpp"

namespace morvalet::document {
namespace {

// Gathers the `operator()` of every lambda into one visitor. The guide below lets `Overload{...}`
// deduce its lambda types.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

// Without a version the text has no parentheses.
std::string describe_newer_version(const std::optional<std::string>& version) {
    if (!version) return "a newer Morvalet";
    return "a newer Morvalet (" + *version + ")";
}

std::string describe_lock_refusal(bool elsewhere) {
    if (elsewhere) return "this project is open on another computer that shares its folder; close it there first";
    return "this project is already open in another Morvalet on this computer; work on it there, or close it there "
           "first";
}

std::string describe_error(const DocumentError& error) {
    return std::visit(
        Overload{
            [](const DocumentError::Io& e) { return describe_io_error(e.error); },
            [](const DocumentError::NotAProject& e) { return "not a project: " + e.reason; },
            [](const DocumentError::OnlyProjectFile&) {
                // Building a `std::string` here makes this lambda return the same type as the
                // others, which `std::visit` requires. A bare literal would return `const char*`.
                return std::string(
                    "this is only the project's file: its history and recordings are in the folder it came from. "
                    "Open the project from that folder, or send a project as one file with Save project as file");
            },
            [](const DocumentError::Newer& e) {
                return "this project was made with " + describe_newer_version(e.version) +
                       "; update Morvalet to open it. Nothing in it was changed";
            },
            [](const DocumentError::History& e) { return "the history could not be used: " + versioning::describe(e.error); },
            [](const DocumentError::AlreadyOpen& e) { return describe_lock_refusal(e.elsewhere); },
        },
        error.value);
}

std::string describe_file_format_error(const FileFormatError& error) {
    return std::visit(Overload{
                          [](const FileFormatError::Unreadable& e) { return "could not be read: " + e.error.text; },
                          [](const FileFormatError::Damaged& e) { return "damaged: " + e.reason; },
                          [](const FileFormatError::Newer&) { return std::string(made_with_newer_text); },
                      },
                      error.value);
}

std::string describe_import_error(const ImportError& error) {
    return std::visit(Overload{
                          [](const ImportError::UnknownFormat&) { return std::string("not a format this studio reads"); },
                          [](const ImportError::Damaged& e) { return "the file is damaged: " + e.reason; },
                          [](const ImportError::TooMuch&) { return std::string("the file holds more than a song can"); },
                          [](const ImportError::Nothing&) { return std::string("the file holds nothing to bring over"); },
                      },
                      error.value);
}

DocumentError history_error_to_document_error(versioning::HistoryError error) {
    if (const auto* store = std::get_if<versioning::HistoryError::Store>(&error.value)) {
        // Only a newer layout among store failures counts as a newer project, and it carries no
        // version. Every other store failure falls through to `History`.
        if (std::holds_alternative<store::StoreError::NewerLayout>(store->error.kind)) return {DocumentError::Newer{}};
    }
    if (const auto* newer = std::get_if<versioning::HistoryError::NewerFormat>(&error.value)) {
        std::optional<std::string> version;
        // The version comes from the writer named in the history's head, when there is one.
        if (newer->written_by) version = newer->written_by->version;
        return {DocumentError::Newer{std::move(version)}};
    }
    return {DocumentError::History{std::move(error)}};
}

}  // namespace morvalet::document
