// The crash report question, asked at most once in a run.
#include "application/studio/record/studio.hpp"

namespace morvalet::studio {

std::optional<CrashReportQuestion> Studio::crash_report_question() {
    if (crash_reports.waiting.empty() || crash_question_asked) return std::nullopt;
    crash_question_asked = true;
    CrashReportQuestion question{{}, true};
    for (const auto& report : crash_reports.waiting) {
        if (!question.text.empty()) question.text += "\n\n";
        question.text += report.text;
        // A crash of the studio itself, or of a process not known, is no
        // plug-in's.
        if (report.report.crashed.kind != diagnostics::Crashed::Kind::PluginHost) question.plugin_only = false;
    }
    return question;
}

}  // namespace morvalet::studio
