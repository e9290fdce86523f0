#pragma once
// How an export (or a benchmark run, which renders the same way) can fail:
// asked to stop, the engine could not render, something the song needs could
// not be made ready, or a file could not be written.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvalet::exporting {

enum class ExportErrorKind : std::uint8_t { Cancelled, Render, Incomplete, Write };

// The kind's own name, as the debugging form writes it.
std::string_view kind_name(ExportErrorKind kind);

struct ExportError {
    ExportErrorKind kind = ExportErrorKind::Render;
    std::string text;  // empty for Cancelled

    static ExportError cancelled() { return {ExportErrorKind::Cancelled, {}}; }
    static ExportError render(std::string text) { return {ExportErrorKind::Render, std::move(text)}; }
    static ExportError incomplete(std::string text) {
        return {ExportErrorKind::Incomplete, std::move(text)};
    }
    static ExportError write(std::string text) { return {ExportErrorKind::Write, std::move(text)}; }

    friend bool operator==(const ExportError&, const ExportError&) = default;
};

// The bare text, as a process keeps it; for Cancelled, which has none, the
// kind's name.
std::string describe(const ExportError& error);

// The debugging form the command line shows: `Cancelled`, or the kind's name
// with the text as a quoted string, e.g. Write("TooLong").
std::string debug_form(const ExportError& error);

}  // namespace morvalet::exporting
