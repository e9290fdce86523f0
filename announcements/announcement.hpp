#pragma once
// The one announcement the status bar offers, as the announcements choose
// it: an update, the replacement of this AppImage and how it went, a notice
// from the maker, or the news that this build can no longer read what the
// maker publishes. The studio keeps the one on show and compares it with the
// newly chosen one every pass, so the records live below the studio, beside
// the readers of the signed files that fill them.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace morvalet::announcements {

// A program version; ordered by major, then minor, then patch.
struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    friend auto operator<=>(const Version&, const Version&) = default;
};

enum class Platform : std::uint8_t { macos, windows, linux };
enum class Architecture : std::uint8_t { x64, arm64 };
enum class Package : std::uint8_t { dmg, installer, appimage, deb, rpm, archive };

// Texts by language code ("en", "de", …).
using LocalizedText = std::map<std::string, std::string>;

// One download of a release.
struct File {
    Platform platform = Platform::linux;
    Architecture architecture = Architecture::x64;
    Package package = Package::archive;
    std::string name;
    std::string url;
    std::uint64_t bytes = 0;
    std::string sha256;  // hexadecimal
    friend bool operator==(const File&, const File&) = default;
};

// The update offered to this installation.
struct UpdateOffer {
    Version version;
    std::optional<std::string> stage;
    std::vector<std::string> changes;  // at most 8, newest release first
    std::string page;                  // the address to open for the release
    std::optional<File> download;      // the download that fits this installation
    friend bool operator==(const UpdateOffer&, const UpdateOffer&) = default;
};

// How serious a notice is; `other` is any severity this build does not
// know, ranked with `important`.
enum class Severity : std::uint8_t { information, important, urgent, other };

// Bounds of the program versions a notice is for: from included, before
// excluded.
struct VersionRange {
    std::optional<Version> from;
    std::optional<Version> before;
    friend bool operator==(const VersionRange&, const VersionRange&) = default;
};

// Which installations a notice is for; an absent list restricts nothing.
struct AppliesTo {
    std::optional<std::vector<Platform>> operating_systems;
    std::optional<std::vector<Architecture>> architectures;
    std::optional<VersionRange> versions;
    friend bool operator==(const AppliesTo&, const AppliesTo&) = default;
};

// One notice from the maker.
struct Notice {
    std::string id;
    Severity severity = Severity::information;
    LocalizedText title;
    LocalizedText body;
    std::optional<std::string> link;
    std::optional<std::string> starts;  // a day, year-month-day
    std::optional<std::string> ends;
    std::optional<AppliesTo> applies_to;
    friend bool operator==(const Notice&, const Notice&) = default;
};

// Why a replacement of the running AppImage ended without replacing it.
namespace replace_failure {
struct Cancelled {
    friend bool operator==(const Cancelled&, const Cancelled&) = default;
};
// The folder beside the AppImage may not be written. Two folders are the
// same when their components are: nothing is resolved on the disk.
struct Folder {
    std::filesystem::path folder;
    friend bool operator==(const Folder& a, const Folder& b);
};
struct Unreachable {
    friend bool operator==(const Unreachable&, const Unreachable&) = default;
};
struct Incomplete {
    friend bool operator==(const Incomplete&, const Incomplete&) = default;
};
struct Mismatch {
    friend bool operator==(const Mismatch&, const Mismatch&) = default;
};
struct Space {
    friend bool operator==(const Space&, const Space&) = default;
};
struct NotKept {
    std::string text;
    friend bool operator==(const NotKept&, const NotKept&) = default;
};
}  // namespace replace_failure
using ReplaceFailure = std::variant<replace_failure::Cancelled, replace_failure::Folder, replace_failure::Unreachable,
                                    replace_failure::Incomplete, replace_failure::Mismatch, replace_failure::Space,
                                    replace_failure::NotKept>;

// What the status bar offers, at most one at a time.
namespace announcement {
// A newer version exists; pressing opens its page.
struct Update {
    UpdateOffer offer;
    friend bool operator==(const Update&, const Update&) = default;
};
// A newer version exists and this AppImage can put it in its own place.
struct Replace {
    UpdateOffer offer;
    friend bool operator==(const Replace&, const Replace&) = default;
};
// The AppImage was replaced; the new version opens at the next start.
struct Replaced {
    Version version;
    friend bool operator==(const Replaced&, const Replaced&) = default;
};
// The replacement failed; pressing tries again.
struct ReplaceFailed {
    UpdateOffer offer;
    ReplaceFailure failure;
    friend bool operator==(const ReplaceFailed&, const ReplaceFailed&) = default;
};
// A notice from the maker.
struct Notice {
    announcements::Notice notice;
    friend bool operator==(const Notice&, const Notice&) = default;
};
// What was last fetched, or its certificate, needs a newer reader.
struct Newer {
    friend bool operator==(const Newer&, const Newer&) = default;
};
}  // namespace announcement
using Announcement = std::variant<announcement::Update, announcement::Replace, announcement::Replaced,
                                  announcement::ReplaceFailed, announcement::Notice, announcement::Newer>;

}  // namespace morvalet::announcements

namespace morvalet::studio {

// Whether two announcement states (an announcement or none) are the same:
// the same kind with every field equal; versions by their three numbers,
// texts byte for byte, paths by their components, lists element by element.
bool announcement_state_equal(const std::optional<announcements::Announcement>& a,
                              const std::optional<announcements::Announcement>& b);

}  // namespace morvalet::studio
