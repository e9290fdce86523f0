/*
 * Tests the choice of an update offer and of the notices to show, using hand-built manifests,
 * states and notice files for one linux x64 installation at 0.5.1. newest_update is checked for
 * which release wins and what it carries. offered_update is checked for the page fallback,
 * dismissals, managed installations and a missing manifest. notices_to_show is checked for
 * filtering by day, platform, version and already shown ids, and for its ordering by severity.
 */
#include "announcements/offer.hpp"

#include <gtest/gtest.h>

#include "announcements/installation.hpp"
#include "announcements/state.hpp"

namespace morvalet::announcements {
namespace offer_test {

const OfferSettings settings{"site.example", "https://site.example/download"};
const std::vector<std::string> english{"en"};
// Both boolean flags start false; the tests below set `appimage` or `managed` on copies to vary
// one condition at a time.
const Installation linux_archive{{0, 5, 1}, Platform::linux, Architecture::x64, false, false};

// The 64 characters have the length of a SHA-256 digest written in lowercase hexadecimal.
File download(Package package, std::string name = "M") {
    return File{Platform::linux, Architecture::x64, package, std::move(name), "https://dl.site.example/M", 10,
                std::string(64, 'b')};
}

// Each change is a one-entry map keyed by "en", so the `english` preference list finds its text;
// the loop adds "change 0" up to "change N-1".
Release release(Version version, std::vector<File> files, int changes = 0, std::optional<std::string> page = {}) {
    Release r{version, std::nullopt, "d", {}, std::move(page), std::move(files)};
    for (int i = 0; i < changes; ++i) r.changes.push_back({{"en", "change " + std::to_string(i)}});
    return r;
}

TEST(UpdateOffer, OffersTheNewestFittingReleaseWithItsPackage) {
    UpdateManifest manifest;
    manifest.releases = {release({0, 5, 1}, {download(Package::archive)}),
                         release({0, 6, 0}, {download(Package::appimage)}, 5),
                         release({0, 7, 0}, {download(Package::appimage, "first")}, 5, "https://site.example/r7"),
                         release({0, 7, 0}, {download(Package::archive, "second")}, 5),
                         release({0, 5, 9}, {download(Package::appimage)}, 5),
                         release({0, 9, 0}, {File{Platform::macos, Architecture::x64, Package::dmg, "m",
                                                  "https://dl.site.example/m", 1, std::string(64, 'c')}})};
    auto offer = newest_update(manifest, linux_archive, english, settings);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->version, (Version{0, 7, 0}));
    EXPECT_EQ(offer->page, "https://site.example/r7");
    // Not from an AppImage, and the first 0.7.0 offers only one: no download.
    EXPECT_EQ(offer->download, std::nullopt);
    // Every release has only five changes, so eight entries with "change 0" again at index 5 show
    // that changes of more than one newer release are gathered.
    ASSERT_EQ(offer->changes.size(), 8u);
    EXPECT_EQ(offer->changes[5], "change 0");

    // An AppImage installation gets the first 0.7.0's AppImage file as its download.
    Installation appimage = linux_archive;
    appimage.appimage = true;
    offer = newest_update(manifest, appimage, english, settings);
    ASSERT_TRUE(offer && offer->download);
    EXPECT_EQ(offer->download->name, "first");

    // Already at the newest fitting version, nothing is offered.
    Installation newest = linux_archive;
    newest.version = {0, 7, 0};
    EXPECT_FALSE(newest_update(manifest, newest, english, settings));
}

// The release page lies outside settings.site_domain, and the offer carries settings.download_page
// instead; the archive file suits this non-AppImage installation, so a download is offered.
TEST(UpdateOffer, FallsBackToTheDownloadPageAndHonoursDismissals) {
    State state;
    state.update_file = UpdateManifest{};
    state.update_file->releases = {release({0, 6, 0}, {download(Package::archive)}, 1, "https://other.example/r")};
    auto offer = offered_update(state, linux_archive, english, settings);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->page, "https://site.example/download");
    EXPECT_EQ(offer->download->name, "M");

    // A dismissed version equal to the offered one hides it; a lower one, 0.5.9, does not.
    state.dismissed_update = Version{0, 6, 0};
    EXPECT_FALSE(offered_update(state, linux_archive, english, settings));
    state.dismissed_update = Version{0, 5, 9};
    EXPECT_TRUE(offered_update(state, linux_archive, english, settings));
    Installation managed = linux_archive;
    managed.managed = true;
    EXPECT_FALSE(offered_update(state, managed, english, settings));
    EXPECT_FALSE(offered_update(State{}, linux_archive, english, settings));
}

// `extra` is spliced in just before the notice's closing brace, so it must begin with a comma.
JsonValue notice_value(const std::string& id, const std::string& severity, const std::string& extra = "") {
    // Built through the reader so the value is exactly what a file would give.
    NoticeFile file;
    const std::string text = R"({"format":1,"oldest_reader_format":1,"sequence":1,"published":"p","notices":[{"id":")" +
                             id + R"(","severity":")" + severity +
                             R"(","title":{"en":"t"},"body":{"en":"b"})" + extra + "}]}";
    return read_notices_file(text, "site.example").value().notices.at(0);
}

TEST(NoticesToShow, KeepsWhatAppliesTodayOrderedBySeriousness) {
    // A time 10 seconds into day 20803; "ends-today" ends on that day and "starts-tomorrow" begins
    // on the next.
    const std::int64_t now = 20803 * 86400 + 10;  // 2026-12-16
    State state;
    state.notice_file = NoticeFile{1, 1, 1, "p",
                                   {notice_value("info", "information"), notice_value("urgent", "urgent"),
                                    notice_value("other", "critical"), notice_value("important", "important"),
                                    notice_value("ends-today", "information", R"(,"ends":"2026-12-16")"),
                                    notice_value("starts-tomorrow", "urgent", R"(,"starts":"2026-12-17")"),
                                    notice_value("everywhere", "information", R"(,"applies_to":{})"),
                                    notice_value("mac", "urgent", R"(,"applies_to":{"operating_systems":["macos"]})"),
                                    notice_value("old", "urgent", R"(,"applies_to":{"versions":{"before":"0.5.1"}})"),
                                    notice_value("range", "information",
                                                 R"(,"applies_to":{"versions":{"from":"0.5.1","before":"0.5.2"}})"),
                                    notice_value("seen", "urgent")}};
    state.shown = {"seen"};
    std::vector<std::string> ids;
    for (const auto& n : notices_to_show(state, linux_archive, now, "site.example")) ids.push_back(n.id);
    // "starts-tomorrow" has not begun, "mac" is for another system, "old" is for versions before
    // the installed 0.5.1, and "seen" was shown. The unknown "critical" sorts with important,
    // ahead of "important" because file order is kept. "range" stays since 0.5.1 is its first
    // version.
    EXPECT_EQ(ids, (std::vector<std::string>{"urgent", "other", "important", "info", "ends-today", "everywhere",
                                             "range"}));
    // Without a kept notice file there is nothing to show.
    EXPECT_TRUE(notices_to_show(State{}, linux_archive, now, "site.example").empty());
}

}  // namespace offer_test
}  // namespace morvalet::announcements
