/*
 * Drives `StudioAnnouncements` the way the window loop would. The `Studio` fixture gives each test
 * a temporary home for the state file, a local file server over a folder of signed files, a fixed
 * clock, and a process list. `pass` runs one take-then-choose step, and `pass_until` repeats it
 * until a condition holds. The tests cover fetching, a dismissal made during a fetch, both
 * settings off, the precedence of announcements, the AppImage replacement and its cancellation,
 * and the localized folder failure in every language.
 */
#include "application/account/studio_announcements.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "announcements/file_server_for_tests.hpp"
#include "announcements/signed_fixture_for_tests.hpp"
#include "announcements/version.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "localization/language.hpp"
#include "localization/localizer.hpp"
#include "processes/process_list.hpp"

namespace morvalet::announcements {
namespace studio_announcements_test {

using namespace announcements::testing;

// Built once and kept for the whole test binary, since bundling a language is done for each call
// otherwise.
const localization::Localizer& english() {
    static const localization::Localizer localizer = localization::bundles_for_language("en");
    return localizer;
}

// Builds a one-notice file as JSON text and reads it back through the real reader, so the notice
// passes the same checks as a served one. The link key is present only when `link` is non-empty.
JsonValue notice_value(const std::string& id, const std::string& severity, const std::string& link = "") {
    const std::string text =
        R"({"format":1,"oldest_reader_format":1,"sequence":1,"published":"p","notices":[{"id":")" + id +
        R"(","severity":")" + severity + R"(","title":{"en":"Title )" + id + R"("},"body":{"en":"Body"})" +
        (link.empty() ? "" : R"(,"link":")" + link + "\"") + "}]}";
    return read_notices_file(text, site_domain).value().notices.at(0);
}

// Turns an announcement into a short text such as "update 0.6.0" or "notice alarm", so assertions
// compare plain strings.
std::string kind(const std::optional<Announcement>& shown) {
    if (!shown) return "none";
    return std::visit(
        [](const auto& s) -> std::string {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, announcement::Update>) return "update " + version_text(s.offer.version);
            else if constexpr (std::is_same_v<S, announcement::Replace>) return "replace " + version_text(s.offer.version);
            else if constexpr (std::is_same_v<S, announcement::Replaced>) return "replaced " + version_text(s.version);
            else if constexpr (std::is_same_v<S, announcement::ReplaceFailed>) return "replace failed";
            else if constexpr (std::is_same_v<S, announcement::Notice>) return "notice " + s.notice.id;
            else return "newer";
        },
        *shown);
}

// A studio's announcement record over a served folder and a state file of
// its own, with the wall clock held on 2026-12-16.
struct Studio {
    base::testing::TemporaryFolder home;
    base::testing::TemporaryFolder published;
    FileServer server{published.path()};
    StudioAnnouncements a;
    std::optional<Announcement> shown;

    Studio() {
        a.state_path = home / "announcements.json";
        a.installation = Installation{{0, 5, 1}, Platform::linux, Architecture::x64, false, false};
        a.maker = MakerSettings{std::string(site_domain), server.base(), "https://site.example/download", "",
                                "site.example"};
        a.processes = std::make_shared<processes::ProcessList>();
        // Held at a fixed moment, `today` days plus one minute, so notice and offer dates judge
        // the same on every run.
        a.now = [] { return today * 86400 + 60; };
        // Maps any address to the served file with the same last path segment, so downloads come
        // from the local server.
        a.address_for = [this](std::string_view address) {
            return server.base() + "/" + std::string(address.substr(address.rfind('/') + 1));
        };
    }
    void publish(const std::string& certificate, const std::string& file) {
        // Files named "notices…" are served as the notices file and all others as the updates
        // file, each with its signature file beside it.
        const std::string served = file.starts_with("notices") ? "notices.json" : "updates.json";
        std::ofstream(published / served, std::ios::binary) << read_signed(file);
        std::ofstream(published / (served + ".sig"), std::ios::binary) << signature_file(certificate, file);
    }
    // One pass of the window loop.
    std::string pass(bool check = true, bool notices = true) {
        take_announcement_results(a);
        shown = update_announcement_state(a, check, notices);
        return kind(shown);
    }
    // Passes until `done` holds, or the hang deadline passes.
    template <class Done>
    void pass_until(Done done) {
        // Each try either sees `done` or runs one more pass, 20 ms apart, until the hang deadline
        // fails the test.
        base::testing::eventually([&] {
            if (done()) return true;
            pass();
            return false;
        }, std::chrono::milliseconds(20));
    }
    std::optional<std::string> press() { return handle_announcement_action(a, shown, false); }
    void dismiss() {
        handle_announcement_action(a, shown, true);
        // Re-chooses right away with both settings on, so the test sees what takes the dismissed
        // announcement's place.
        shown = update_announcement_state(a, true, true);
    }
};

TEST(StudioAnnouncements, FetchesOnceAndOffersWhatItLearnt) {
    Studio s;
    s.publish("certificate-1.txt", "updates-1.json");
    s.publish("certificate-1.txt", "notices-1.json");
    start_announcement_fetch(s.a, master_key(), true, true);
    ASSERT_TRUE(s.a.fetch_job);
    // Unlike the replacement, the fetch adds no row to the process list.
    EXPECT_EQ(s.a.processes->rows().size(), 0u);  // the fetch is not listed
    s.pass_until([&] { return !s.a.fetch_job; });
    ASSERT_TRUE(s.a.state.update_file);
    EXPECT_EQ(read_state(s.a.state_path).updates, (Accepted{1, 1, false}));
    EXPECT_EQ(s.pass(), "update 0.6.0");
    EXPECT_EQ(s.press(), "https://site.example/releases/0.6.0");

    const auto line = announcement_message(*s.shown, english(), s.a.maker);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "Version 0.6.0 is available");
    EXPECT_EQ(line->description, "Faster drawing\nPress to open the download page.");
    EXPECT_TRUE(line->clickable);

    // Dismissed: the notice takes its place and is remembered as shown.
    s.dismiss();
    EXPECT_EQ(kind(s.shown), "notice end-of-support");
    EXPECT_EQ(read_state(s.a.state_path).dismissed_update, (Version{0, 6, 0}));
    EXPECT_EQ(read_state(s.a.state_path).shown, std::vector<std::string>{"end-of-support"});
    // In this run it stays on show; turning notices off hides it for now.
    EXPECT_EQ(s.pass(true, false), "none");
    EXPECT_EQ(s.pass(), "notice end-of-support");
    EXPECT_EQ(s.press(), "https://site.example/support");
    s.dismiss();
    EXPECT_EQ(kind(s.shown), "none");
    EXPECT_TRUE(s.a.shown_this_run.empty());

    // A second start fetches nothing new and shows nothing again.
    Studio again;
    // A restart with the saved state finds the offer dismissed and the notice already shown.
    again.a.state = read_state(s.a.state_path);
    EXPECT_EQ(again.pass(), "none");
}

TEST(StudioAnnouncements, KeepsADismissalMadeWhileAFetchRuns) {
    Studio s;
    s.publish("certificate-1.txt", "updates-1.json");
    start_announcement_fetch(s.a, master_key(), true, false);
    s.pass_until([&] { return !s.a.fetch_job; });
    ASSERT_EQ(s.pass(true, false), "update 0.6.0");
    // Another fetch starts; the person dismisses the offer before it ends,
    // whether before or after the job writes its copy of the state.
    start_announcement_fetch(s.a, master_key(), true, false);
    ASSERT_TRUE(s.a.fetch_job);
    // Dismissed right after the start, so the job may write before or after this; both orders must
    // keep the dismissal.
    handle_announcement_action(s.a, s.shown, true);
    s.pass_until([&] { return !s.a.fetch_job; });
    EXPECT_EQ(s.a.state.dismissed_update, (Version{0, 6, 0}));
    EXPECT_EQ(s.pass(true, false), "none");
    // And after a restart.
    EXPECT_EQ(read_state(s.a.state_path).dismissed_update, (Version{0, 6, 0}));
    Studio again;
    again.a.state = read_state(s.a.state_path);
    EXPECT_EQ(again.pass(true, false), "none");
}

TEST(StudioAnnouncements, StartsNoFetchWithBothSettingsOff) {
    Studio s;
    // A newer-format flag alone, with both settings off, shows nothing, and the server is never
    // asked.
    s.a.state.updates.newer_format = true;
    start_announcement_fetch(s.a, master_key(), false, false);
    EXPECT_FALSE(s.a.fetch_job);
    EXPECT_EQ(s.pass(false, false), "none");
    EXPECT_EQ(s.server.requests(), 0);
}

TEST(StudioAnnouncements, OrdersUrgentNoticesThenNewerThenUpdatesThenNotices) {
    Studio s;
    s.a.state.update_file = read_update_file(read_signed("updates-1.json"), site_domain).value();
    s.a.state.notice_file = NoticeFile{1, 1, 1, "p", {notice_value("plain", "information"),
                                                      notice_value("alarm", "urgent", "https://site.example/a")}};
    s.a.state.updates.newer_format = true;
    // The urgent notice comes first even though the updates' newer flag is set.
    EXPECT_EQ(s.pass(), "notice alarm");
    const auto line = announcement_message(*s.shown, english(), s.a.maker);
    EXPECT_EQ(line->level, 1);
    s.dismiss();
    EXPECT_EQ(kind(s.shown), "newer");
    EXPECT_EQ(s.press(), "https://site.example/download");
    s.dismiss();
    EXPECT_EQ(kind(s.shown), "update 0.6.0");
    s.dismiss();
    EXPECT_EQ(kind(s.shown), "notice plain");
    EXPECT_FALSE(announcement_message(*s.shown, english(), s.a.maker)->clickable);
    EXPECT_EQ(s.press(), std::nullopt);

    // Only notices wanted: the manifest and its newer flag are not looked at.
    Studio notices_only;
    notices_only.a.state = s.a.state;
    notices_only.a.state.shown.clear();
    // Drops the urgent notice, the last one in the list, so only the plain notice remains for the
    // notices-only pass.
    notices_only.a.state.notice_file->notices.pop_back();
    EXPECT_EQ(notices_only.pass(false, true), "notice plain");

    // A managed copy is never offered an update nor told of a newer manifest.
    Studio managed;
    managed.a.state.update_file = s.a.state.update_file;
    managed.a.state.updates.newer_format = true;
    // A managed copy with the same offer and newer flag shows nothing when it has no notices.
    managed.a.installation->managed = true;
    EXPECT_EQ(managed.pass(), "none");
}

TEST(StudioAnnouncements, ReplacesTheAppImageWhenAsked) {
    Studio s;
    std::ofstream(s.home / "Morvalet.AppImage") << "old";
    s.a.appimage_path = s.home / "Morvalet.AppImage";
    s.a.installation->appimage = true;
    s.a.state.update_file = read_update_file(read_signed("updates-1.json"), site_domain).value();
    // With 99 bytes served, the job ends in the incomplete-download failure asserted below; the
    // 100 bytes served later succeed.
    std::ofstream(s.published / "Morvalet-0.6.0-x64.AppImage") << std::string(99, 'A');

    EXPECT_EQ(s.pass(), "replace 0.6.0");
    EXPECT_EQ(announcement_message(*s.shown, english(), s.a.maker)->manual_anchor, "getting-started#status-bar");
    EXPECT_EQ(s.press(), std::nullopt);
    ASSERT_TRUE(std::holds_alternative<replacement::Running>(s.a.replacement));
    // The replacement is listed as a process, unlike the fetch.
    EXPECT_EQ(s.a.processes->rows().size(), 1u);
    s.pass_until([&] { return !std::holds_alternative<replacement::Running>(s.a.replacement); });
    EXPECT_EQ(kind(s.shown), "replace failed");
    const auto failed = announcement_message(*s.shown, english(), s.a.maker);
    EXPECT_EQ(failed->text, "The update was not installed; this copy is unchanged");
    EXPECT_EQ(failed->description, "The download stopped before the whole file arrived. Press to try again.");

    // Trying again with the whole file.
    std::ofstream(s.published / "Morvalet-0.6.0-x64.AppImage") << std::string(100, 'A');
    s.press();
    s.pass_until([&] { return std::holds_alternative<replacement::Replaced>(s.a.replacement); });
    EXPECT_EQ(kind(s.shown), "replaced 0.6.0");
    EXPECT_EQ(announcement_message(*s.shown, english(), s.a.maker)->text,
              "Version 0.6.0 opens the next time you start Morvalet");
    EXPECT_EQ(s.press(), std::nullopt);
    std::ifstream in(s.home / "Morvalet.AppImage");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(100, 'A'));
}

TEST(StudioAnnouncements, HidesTheUpdateWhileACancelledReplacementWindsDown) {
    Studio s;
    s.a.state.update_file = read_update_file(read_signed("updates-1.json"), site_domain).value();
    auto process = std::make_shared<processes::Process>(processes::ProcessLabel{"job-replacing", {}},
                                                        processes::ProcessFlags{true, true, false, false});
    auto [sender, receiver] = OneMessage<ReplaceAnswer>::make();
    s.a.replacement = replacement::Running{std::move(receiver), process, 1, UpdateOffer{}};
    // A stop request moves Running to Stopping, and the update stays hidden while the process has
    // not ended.
    process->request_stop();
    EXPECT_EQ(s.pass(), "none");
    EXPECT_TRUE(std::holds_alternative<replacement::Stopping>(s.a.replacement));
    // Once the process ends, the stage returns to Idle and the update is offered again.
    process->finish(std::nullopt);
    EXPECT_EQ(s.pass(), "update 0.6.0");

    // A thread that ended without an answer is a failure of its own.
    auto [gone_sender, gone_receiver] = OneMessage<ReplaceAnswer>::make();
    s.a.replacement = replacement::Running{std::move(gone_receiver), std::make_shared<processes::Process>(
                                                                         processes::ProcessLabel{"job-replacing", {}},
                                                                         processes::ProcessFlags{}),
                                           2, UpdateOffer{}};
    { auto dropped = std::move(gone_sender); }
    s.pass();
    ASSERT_TRUE(std::holds_alternative<replacement::Failed>(s.a.replacement));
    EXPECT_EQ(std::get<replacement::Failed>(s.a.replacement).failure,
              ReplaceFailure{replace_failure::NotKept{"it stopped unexpectedly"}});
}

TEST(StudioAnnouncements, NamesTheSiteWhenTheFolderCannotBeWritten) {
    const auto line = announcement_message(
        announcement::ReplaceFailed{UpdateOffer{}, replace_failure::Folder{"/opt/apps"}}, english(),
        MakerSettings{"site.example", "", "https://www.site.example/download", "", "www.site.example"});
    EXPECT_EQ(line->description,
              "Morvalet cannot write to /opt/apps, the folder this AppImage is in. Move the AppImage to a folder of "
              "your own, or download the new version from www.site.example. Press to try again.");
    // Every language names the site once, inside its own sentence.
    for (const localization::Language& language : localization::languages()) {
        const localization::Localizer localizer = localization::bundles_for_language(std::string(language.code));
        const auto translated = announcement_message(
            announcement::ReplaceFailed{UpdateOffer{}, replace_failure::Folder{"/opt/apps"}}, localizer,
            MakerSettings{"site.example", "", "https://www.site.example/download", "", "www.site.example"});
        ASSERT_TRUE(translated && translated->description) << language.code;
        const std::string& text = *translated->description;
        const std::size_t at = text.find("www.site.example");
        EXPECT_NE(at, std::string::npos) << language.code << ": " << text;
        EXPECT_EQ(text.find("www.site.example", at + 1), std::string::npos) << language.code << ": " << text;
        // Also checks that no language joins the site after an ideographic full stop followed by a
        // space.
        EXPECT_EQ(text.find("\u3002 www"), std::string::npos) << language.code << ": " << text;
    }
}

}  // namespace studio_announcements_test
}  // namespace morvalet::announcements
