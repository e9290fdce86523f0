#pragma once
// The head both announcement files share, the format gate, and the update
// manifest "updates.json" with its releases and downloads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "announcements/announcement.hpp"
#include "platform/json/error.hpp"

namespace morvalet::platform::json {
class Reader;
class Writer;
}  // namespace morvalet::platform::json

namespace morvalet::announcements {

// The reader format of this build, for both files.
inline constexpr std::uint32_t reader_format = 1;

struct Header {
    std::uint32_t format = 0;
    std::uint32_t oldest_reader_format = 0;
    std::uint64_t sequence = 0;
    friend bool operator==(const Header&, const Header&) = default;
};

// The whole text as one object's "format", "oldest_reader_format" and
// "sequence", every other key skipped; the JSON reader's message on failure.
std::expected<Header, std::string> read_header(std::string_view text);

// What the format gate says of a head.
namespace gate {
struct Readable {};
// No such pair of formats ever existed; carries the gate's text.
struct Inconsistent {
    std::string text;
};
struct NeedsNewerReader {
    std::uint32_t oldest_reader_format = 0;
};
}  // namespace gate
using GateOutcome = std::variant<gate::Readable, gate::Inconsistent, gate::NeedsNewerReader>;
GateOutcome apply_format_gate(const Header& header);

struct Release {
    Version version;
    std::optional<std::string> stage;
    std::string date;
    std::vector<LocalizedText> changes;
    std::optional<std::string> page;
    std::vector<File> files;
    friend bool operator==(const Release&, const Release&) = default;
};

struct UpdateManifest {
    std::uint32_t format = 0;
    std::uint32_t oldest_reader_format = 0;
    std::uint64_t sequence = 0;
    std::string published;
    std::vector<Release> releases;
    friend bool operator==(const UpdateManifest&, const UpdateManifest&) = default;
};

// The record reader alone: no gate, no address checks. Used for the copy
// kept in the announcement state too.
platform::json::Result<UpdateManifest> read_update_manifest(platform::json::Reader& reader);
platform::json::Result<LocalizedText> read_localized_text(platform::json::Reader& reader);
platform::json::Result<Platform> read_platform(platform::json::Reader& reader);
platform::json::Result<Architecture> read_architecture(platform::json::Reader& reader);
// A string in the version form; "{text} is not a version" otherwise.
platform::json::Result<Version> read_version_value(platform::json::Reader& reader);

// The verified text of "updates.json": head, gate, records, then every
// release's page and files' addresses against the site domain.
std::expected<UpdateManifest, std::string> read_update_file(std::string_view text, std::string_view site_domain);

// Whether a download may be offered or fetched at all.
bool is_usable_file(const File& file, std::string_view site_domain);

// The releases as a JSON array, keys in their one order.
void write_releases(platform::json::Writer& writer, const std::vector<Release>& releases);

std::string_view platform_name(Platform platform);
std::string_view architecture_name(Architecture architecture);
std::string_view package_name(Package package);

}  // namespace morvalet::announcements
