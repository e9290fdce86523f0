#pragma once
// Turning stops into crash reports: the process-wide crash context, the
// panic hook, and the run markers that reveal runs which ended without one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/crash_report.hpp"
#include "diagnostics/unique_fd.hpp"

namespace morvalet::diagnostics {

// This run's marker file in "running", held under an exclusive flock for as
// long as the run lives.
struct RunMarker {
    std::filesystem::path path;
    UniqueFd file;
};

// Where a stop was raised.
struct SourcePlace {
    std::string_view file;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    static SourcePlace from(const std::source_location& where) {
        return {where.file_name(), where.line(), where.column()};
    }
};

// The facts of one stop.
struct PanicFacts {
    std::string message;
    std::optional<std::string> location;  // file:line:column
    std::optional<std::string> thread;
    std::vector<Frame> stack;  // innermost first
};

}  // namespace morvalet::diagnostics

namespace morvalet::crash {

// Sets up the crash context for `journal_folder`, turns markers of ended runs
// into "unknown" reports, marks this run and hooks base::panic and
// std::terminate. Returns this run's marker, or nothing when none could be
// made or when the context was already set up (then nothing else happens).
std::optional<diagnostics::RunMarker> install(const std::filesystem::path& journal_folder,
                                             diagnostics::BuildIdentity build);

// Ends this run's marker at a normal end of the program.
void remove_running_marker(diagnostics::RunMarker& marker);

// Records a stop on the calling thread: the previous hook, a journal line, a
// stored report and the removal of the run's marker. `payload` is the stop's
// text, or nothing when its payload was not text.
void panic_hook(std::optional<std::string_view> payload, std::optional<diagnostics::SourcePlace> place);

// The "application" report of a stop; texts masked and cut, at most 64 frames.
diagnostics::CrashReport report_from_panic(const diagnostics::PanicFacts& facts, diagnostics::BuildIdentity build,
                                           diagnostics::System system, std::uint64_t seconds_running);

// The graphics adapter that later reports name; ignored before install.
void set_graphics(std::string text);

// Stores the report of a plug-in host that ended unexpectedly; ignored
// before install.
void record_plugin_host_end(diagnostics::PluginDescription plugin, std::string_view ended,
                            const std::vector<std::string>& output);

}  // namespace morvalet::crash
