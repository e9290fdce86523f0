#pragma once
// The person's answer to the crash report question and what the question
// shows.
#include <cstdint>
#include <string>

namespace morvalet::studio {

enum class CrashReportAnswer : std::uint8_t {
    Send = 0,
    Always = 1,   // send, and from now on without asking
    Decline = 2,  // delete these reports
    Never = 3,    // delete these, and every later one without asking
};

// What the crash report question shows: the reports' texts as they would be
// sent, and whether only plug-ins stopped (which picks its sentence).
struct CrashReportQuestion {
    std::string text;
    bool plugin_only = false;
    friend bool operator==(const CrashReportQuestion&, const CrashReportQuestion&) = default;
};

}  // namespace morvalet::studio
