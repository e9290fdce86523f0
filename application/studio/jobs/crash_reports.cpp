/*
 * Starts the sending of stored crash reports and carries out the user's answer to the question of
 * sending them. Send hands the waiting reports to the detached sender. Decline deletes their
 * files. Always and Never first store the setting, then fall through to Send or Decline.
 */
#include "application/studio/jobs/crash_reports.hpp"

#include <unistd.h>

#include <system_error>

#include "application/studio/record/studio.hpp"
#include "diagnostics/crash_send.hpp"

namespace morvalet::crash_reports {

void start_sending(std::string endpoint, std::vector<diagnostics::StoredReport> reports) {
    if (reports.empty()) return;
    try {
        // The catch below handles std::system_error, the error the standard library raises when a
        // thread cannot be started.
        crash::start_sending_reports(std::move(endpoint), std::move(reports)).detach();
    } catch (const std::system_error&) {
        // No thread: the reports are found again at the next start.
    }
}

}  // namespace morvalet::crash_reports

namespace morvalet::studio {

void Studio::answer_crash_reports(CrashReportAnswer answer) {
    // Whatever the answer, the question is not asked again in this run.
    std::vector<diagnostics::StoredReport> reports = std::move(crash_reports.waiting);
    // The moved-from vector is cleared so it is surely empty, whatever the move left behind.
    crash_reports.waiting.clear();
    const auto remove_files = [&reports] {
        // The result of unlink is discarded, so a file that cannot be removed is passed over
        // silently.
        for (const auto& report : reports) (void)::unlink(report.path.c_str());
    };
    switch (answer) {
        case CrashReportAnswer::Always:
            settings.crash_reports = "always";
            save_settings();
            [[fallthrough]];
        case CrashReportAnswer::Send:
            crash_reports::start_sending(crash_reports.endpoint, std::move(reports));
            return;
        case CrashReportAnswer::Never:
            settings.crash_reports = "never";
            save_settings();
            [[fallthrough]];
        case CrashReportAnswer::Decline: remove_files(); return;
    }
}

}  // namespace morvalet::studio
