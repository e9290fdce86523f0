/*
 * Tests the answers to the crash-report question, and opening the licences, on a Studio opened
 * from a fixture whose folder holds an open journal. Each test stores reports through the crash
 * store, gives an answer, then checks four things: which files remain, the journal lines, the
 * stored and saved settings, and whether a thread named "crash reports" still runs. Where the
 * sender works in the background, the test polls with eventually. A local Python server answers
 * one given status code per POST.
 */
#include "views/view_model/crash_reports.hpp"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "diagnostics/crash_store.hpp"
#include "diagnostics/journal.hpp"

namespace morvalet::studio {
namespace crash_reports_test {

namespace fs = std::filesystem;

// python3's http.server on 127.0.0.1, answering the given statuses to the
// POSTs it gets one by one, then ending; it gives up after ten quiet seconds.
class StatusServer {
public:
    // The statuses become a Python list literal. The server binds port 0, so the system picks a
    // free port, which the script prints as its first line. It then handles exactly as many
    // requests as there are codes.
    explicit StatusServer(const std::string& statuses) {
        const std::string script =
            "import http.server, sys\n"
            "codes = [" + statuses + "]\n"
            "class Answer(http.server.BaseHTTPRequestHandler):\n"
            "    def do_POST(self):\n"
            "        self.rfile.read(int(self.headers.get('Content-Length', 0)))\n"
            "        self.send_response(codes.pop(0))\n"
            "        self.send_header('Content-Length', '0')\n"
            "        self.end_headers()\n"
            "    def log_message(self, *args): pass\n"
            "server = http.server.HTTPServer(('127.0.0.1', 0), Answer)\n"
            "server.timeout = 10\n"
            "print(server.server_address[1], flush=True)\n"
            "for _ in range(len(codes)): server.handle_request()\n";
        std::ofstream(folder_ / "server.py") << script;
        pipe_ = ::popen(("python3 '" + (folder_ / "server.py").string() + "'").c_str(), "r");
        char line[32] = {};
        // When nothing is read, line stays zero-filled, so atoi gives port 0.
        if (pipe_ == nullptr || std::fgets(line, sizeof line, pipe_) == nullptr) ADD_FAILURE() << "no server";
        port_ = std::atoi(line);
    }
    ~StatusServer() {
        // pclose waits for the Python process to end, so destruction can last until every code has
        // been used or the server's timeouts run out.
        if (pipe_) ::pclose(pipe_);
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/reports"; }

private:
    base::testing::TemporaryFolder folder_;
    FILE* pipe_ = nullptr;
    int port_ = 0;
};

std::string read_text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Threads of this process named "crash reports".
bool sending_thread_running() {
    // Each entry of /proc/self/task is one thread of this process. Its comm file holds the thread
    // name followed by a newline, which is why the comparison includes "\n".
    for (const auto& task : fs::directory_iterator("/proc/self/task"))
        if (read_text(task.path() / "comm") == "crash reports\n") return true;
    return false;
}

// Waits for `done`; false when the hang deadline passed first.
template <class Done>
bool eventually(Done done) {
    return base::testing::eventually(done, std::chrono::milliseconds(10));
}

struct CrashReports : ::testing::Test {
    testing::StudioFixture fixture;
    fs::path journal_folder() const { return fixture.folder / "journal"; }
    std::string journal() const { return read_text(journal_folder() / "journal.log"); }

    CrashReports() {
        ::setenv("no_proxy", "127.0.0.1", 1);  // a proxy of the machine must not stand in between
        // The journal must be open before reports are stored or sent, so that their lines reach
        // journal.log, which journal() reads.
        EXPECT_TRUE(journal::open(journal_folder(), 1 << 20, 2));
    }
    std::vector<diagnostics::StoredReport> store(std::size_t count) {
        for (std::size_t n = 0; n < count; ++n) {
            auto report = diagnostics::CrashReport::create(diagnostics::Crashed::unknown(), {}, {}, n);
            // Each report gets its own time stamp. For n up to 9 the seconds field keeps two
            // digits, for example n = 3 gives 08:00:03.
            report.occurred = "2026-12-16T08:00:0" + std::to_string(n) + "Z";
            EXPECT_TRUE(crash::store_report(journal_folder(), report));
        }
        // Returns what the store lists from disk, so the paths are the real report files.
        return crash::list_reports(journal_folder());
    }
};

TEST_F(CrashReports, SendingRemovesTheSentReportAndKeepsTheOneThatFailed) {
    StatusServer server("200, 500");
    auto studio = fixture.open();
    // The server answers 200 to the first POST and 500 to the second. The test therefore expects
    // the first listed report to be removed and the second to be kept.
    studio->crash_reports = {store(2), server.address()};
    // The copy is taken before answering, because the answer moves the waiting list out.
    const auto reports = studio->crash_reports.waiting;
    ASSERT_EQ(reports.size(), 2u);

    studio->answer_crash_reports(CrashReportAnswer::Send);
    EXPECT_TRUE(studio->crash_reports.waiting.empty());
    // The failed report's journal line is awaited before any file is checked, so the sender has
    // dealt with both reports.
    ASSERT_TRUE(eventually([&] { return journal().find("a report was not sent") != std::string::npos; }));
    EXPECT_FALSE(fs::exists(reports[0].path));
    EXPECT_TRUE(fs::exists(reports[1].path));
    EXPECT_NE(journal().find(" I crash reports: a report was sent\n"), std::string::npos);
    EXPECT_NE(journal().find(" W crash reports: a report was not sent: the server answered 500\n"),
              std::string::npos);
    // The thread ends once it went through the reports; it was no process.
    EXPECT_TRUE(eventually([] { return !sending_thread_running(); }));
    // The sender is a thread, not a process, so the process list stays empty.
    EXPECT_TRUE(studio->processes->rows().empty());
    // Send alone leaves the setting as it was.
    EXPECT_EQ(studio->settings.crash_reports, "ask");
}

TEST_F(CrashReports, AlwaysStoresTheSettingEvenWithNothingToSend) {
    auto studio = fixture.open();
    // Nothing is waiting, so start_sending returns at once, yet the setting is still saved exactly
    // once.
    studio->answer_crash_reports(CrashReportAnswer::Always);
    EXPECT_EQ(studio->settings.crash_reports, "always");
    ASSERT_EQ(fixture.home_services.saved_settings.size(), 1u);
    EXPECT_EQ(fixture.home_services.saved_settings[0].crash_reports, "always");
    EXPECT_FALSE(sending_thread_running());
    EXPECT_EQ(journal().find("crash reports:"), std::string::npos);
}

TEST_F(CrashReports, AfterClearingTheCrashReportsTheAnswerSendsNothing) {
    auto studio = fixture.open();
    // The address is never contacted here, because clearing empties the list before the answer.
    studio->crash_reports = {store(1), "http://127.0.0.1:9/reports"};
    // Clearing must empty both the waiting list and the stored files.
    studio->clear_kept_data(KeptDataKind::CrashReports);
    EXPECT_TRUE(studio->crash_reports.waiting.empty());
    EXPECT_TRUE(crash::list_reports(journal_folder()).empty());
    studio->answer_crash_reports(CrashReportAnswer::Send);
    EXPECT_FALSE(sending_thread_running());
    EXPECT_EQ(journal().find("crash reports:"), std::string::npos);
}

TEST_F(CrashReports, DecliningDeletesTheReportsAndNeverAlsoStoresTheSetting) {
    // Both answers share one fixture, so saved_settings collects across the loop, and only Never
    // may add an entry.
    for (const auto answer : {CrashReportAnswer::Decline, CrashReportAnswer::Never}) {
        auto studio = fixture.open();
        studio->crash_reports = {store(2), "http://127.0.0.1:9/reports"};
        studio->answer_crash_reports(answer);
        EXPECT_TRUE(studio->crash_reports.waiting.empty());
        EXPECT_TRUE(crash::list_reports(journal_folder()).empty());
        EXPECT_EQ(studio->settings.crash_reports, answer == CrashReportAnswer::Never ? "never" : "ask");
    }
    ASSERT_EQ(fixture.home_services.saved_settings.size(), 1u);
    EXPECT_EQ(fixture.home_services.saved_settings[0].crash_reports, "never");
    EXPECT_FALSE(sending_thread_running());
}

TEST_F(CrashReports, LicencesAreShownOrTheFailureIsSaidInEnglish) {
    auto studio = fixture.open();
    const std::size_t before = studio->status.size();
    // A success is shown through the window services and adds no status line.
    studio->open_licences();
    ASSERT_EQ(fixture.window_services.calls.size(), 1u);
    EXPECT_EQ(fixture.window_services.calls[0], "show " + (fixture.scratch() / "licences.txt").string());
    EXPECT_EQ(studio->status.size(), before);

    // With a failure set, nothing is shown and the failure text goes into the status.
    fixture.home_services.licences_failure = "No space left on device";
    studio->open_licences();
    ASSERT_EQ(studio->status.size(), before + 1);
    EXPECT_EQ(studio->status.back(), "The licences could not be opened: No space left on device");
    EXPECT_EQ(fixture.window_services.calls.size(), 1u);

    fixture.home_services.licences_failure.reset();
    // A licences path that does not exist gives the "no such file" wording.
    fixture.home_services.licences_file = "/missing/licences.txt";
    studio->open_licences();
    ASSERT_EQ(studio->status.size(), before + 2);
    EXPECT_EQ(studio->status.back(), "The licences could not be opened: no such file");
}

}  // namespace crash_reports_test
}  // namespace morvalet::studio
