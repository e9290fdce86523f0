/*
 * Checks that the crash report question joins the waiting reports' texts with a blank line between
 * them, and says plugin_only only when every report is a plug-in host's. It also checks that the
 * question is given at most once a run and leaves the waiting reports in place.
 */
#include <gtest/gtest.h>

#include "application/studio/record/studio_fixture_for_tests.hpp"

namespace morvalet::studio {
namespace crash_question_test {

using testing::stored_crash_report;

TEST(CrashQuestion, JoinsTheTextsAndSaysWhetherOnlyPlugInsStopped) {
    // One plug-in host crash shared by the cases; an application or unknown crash among the
    // reports turns plugin_only false.
    const auto plugin = diagnostics::Crashed::plugin_host({"Reverb", "Maker", "1.0", "clap", "org.reverb"}, "signal 11");
    const struct {
        std::vector<diagnostics::StoredReport> waiting;
        std::optional<CrashReportQuestion> question;
    } cases[] = {
        {{stored_crash_report(plugin, "{\"one\": 1}"), stored_crash_report(diagnostics::Crashed::application(), "{\"two\": 2}")},
         CrashReportQuestion{"{\"one\": 1}\n\n{\"two\": 2}", false}},
        {{stored_crash_report(plugin, "a"), stored_crash_report(plugin, "b")}, CrashReportQuestion{"a\n\nb", true}},
        {{stored_crash_report(diagnostics::Crashed::unknown(), "c")}, CrashReportQuestion{"c", false}},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case, since the once-a-run flag stays set on the studio after
        // the first ask.
        testing::StudioFixture fixture;
        auto studio = fixture.open();
        studio->crash_reports.waiting = c.waiting;
        EXPECT_EQ(studio->crash_report_question(), c.question);
        // Asked once a run, even while the reports still wait.
        EXPECT_EQ(studio->crash_report_question(), std::nullopt);
        // Asking takes no report out of the waiting list.
        EXPECT_EQ(studio->crash_reports.waiting.size(), c.waiting.size());
    }
}

}  // namespace crash_question_test
}  // namespace morvalet::studio
