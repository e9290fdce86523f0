/*
 * Reads, checks and writes the update manifest: its releases, their localised change notes and
 * their downloadable files. read_update_file reads only the three header fields first and passes
 * them through apply_format_gate. Only then does it read the whole document with
 * read_update_manifest, and it finally requires every release page and file URL to be an address
 * on the site domain. The name tables turn platform, architecture and package names into enum
 * values and back by position. write_releases produces JSON in the shape the release readers here
 * read back, which the state file uses for its kept manifest.
 */
#include "announcements/update_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "announcements/text_rules.hpp"
#include "announcements/version.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::announcements {

namespace json = platform::json;

namespace {

// Position in each table is the enum value: the readers cast the matched position to the enum and
// the *_name functions index by it, so table order and enum order must stay the same.
constexpr std::array<std::string_view, 3> platform_names{"macos", "windows", "linux"};
constexpr std::array<std::string_view, 2> architecture_names{"x64", "arm64"};
constexpr std::array<std::string_view, 6> package_names{"dmg", "installer", "appimage", "deb", "rpm", "archive"};

json::Result<Package> read_package(json::Reader& reader) {
    return static_cast<Package>(MORVALET_TRY(json::read_named_value(reader, package_names)));
}
json::Result<std::string> read_text(json::Reader& reader) { return reader.read_string(); }
json::Result<std::uint32_t> read_u32_value(json::Reader& reader) { return reader.read_u32(); }
json::Result<std::uint64_t> read_u64_value(json::Reader& reader) { return reader.read_u64(); }

// All seven fields are required, so a file entry missing any of them fails the whole document; the
// values are checked only for type here, with URL, size, digest and name rules applied by
// read_update_file and is_usable_file.
json::Result<File> read_file(json::Reader& reader) {
    static const json::RecordFields<File> fields{"struct File",
                                                 {
                                                     json::required("platform", &File::platform, read_platform),
                                                     json::required("architecture", &File::architecture,
                                                                    read_architecture),
                                                     json::required("package", &File::package, read_package),
                                                     json::required("name", &File::name, read_text),
                                                     json::required("url", &File::url, read_text),
                                                     json::required("bytes", &File::bytes, read_u64_value),
                                                     json::required("sha256", &File::sha256, read_text),
                                                 }};
    return fields.read(reader);
}

json::Result<std::vector<LocalizedText>> read_changes(json::Reader& reader) {
    return json::read_list(reader, read_localized_text);
}
json::Result<std::vector<File>> read_files(json::Reader& reader) { return json::read_list(reader, read_file); }

// stage and page may be null, changes takes its default when absent, and version must parse as a
// three-number version.
json::Result<Release> read_release(json::Reader& reader) {
    static const json::RecordFields<Release> fields{"struct Release",
                                                    {
                                                        json::required("version", &Release::version,
                                                                       read_version_value),
                                                        json::nullable("stage", &Release::stage, read_text),
                                                        json::required("date", &Release::date, read_text),
                                                        json::with_default("changes", &Release::changes, read_changes),
                                                        json::nullable("page", &Release::page, read_text),
                                                        json::required("files", &Release::files, read_files),
                                                    }};
    return fields.read(reader);
}

json::Result<std::vector<Release>> read_releases(json::Reader& reader) {
    return json::read_list(reader, read_release);
}

// Message for a header whose two formats contradict each other, such as format 2 with
// oldest_reader_format 3.
std::string gate_text(const Header& header) {
    return fmt::format("no format {} readable from format {} ever existed", header.format, header.oldest_reader_format);
}

}  // namespace

// The enum must hold one of the table's positions; the index is not range-checked.
std::string_view platform_name(Platform platform) { return platform_names[static_cast<std::size_t>(platform)]; }
std::string_view architecture_name(Architecture architecture) {
    return architecture_names[static_cast<std::size_t>(architecture)];
}
std::string_view package_name(Package package) { return package_names[static_cast<std::size_t>(package)]; }

json::Result<Platform> read_platform(json::Reader& reader) {
    return static_cast<Platform>(MORVALET_TRY(json::read_named_value(reader, platform_names)));
}
json::Result<Architecture> read_architecture(json::Reader& reader) {
    return static_cast<Architecture>(MORVALET_TRY(json::read_named_value(reader, architecture_names)));
}

// Versions are stored as strings; text that parse_version refuses fails the read, and the message
// names the text.
json::Result<Version> read_version_value(json::Reader& reader) {
    const std::string text = MORVALET_TRY(reader.read_string());
    const auto version = parse_version(text);
    if (!version) return reader.fail(fmt::format("{} is not a version", text));
    return *version;
}

// Reads an object whose values must all be strings; next_key gives nothing at the closing brace,
// which ends the loop. An empty object gives an empty map, which is_valid_text later refuses.
json::Result<LocalizedText> read_localized_text(json::Reader& reader) {
    MORVALET_CHECK(reader.begin_object("a map"));
    LocalizedText text;
    for (;;) {
        const auto key = MORVALET_TRY(reader.next_key());
        if (!key) return text;
        std::string language(*key);
        // A repeated language key fails the read instead of keeping either value.
        if (text.contains(language)) return reader.fail(json::duplicate_field_text(language));
        text.emplace(std::move(language), MORVALET_TRY(reader.read_string()));
    }
}

// Every field is required and read in full, every release included; addresses are not checked
// here, so the state reader gets a kept manifest exactly as written.
json::Result<UpdateManifest> read_update_manifest(json::Reader& reader) {
    static const json::RecordFields<UpdateManifest> fields{
        "struct UpdateManifest",
        {
            json::required("format", &UpdateManifest::format, read_u32_value),
            json::required("oldest_reader_format", &UpdateManifest::oldest_reader_format, read_u32_value),
            json::required("sequence", &UpdateManifest::sequence, read_u64_value),
            json::required("published", &UpdateManifest::published, read_text),
            json::required("releases", &UpdateManifest::releases, read_releases),
        }};
    return fields.read(reader);
}

// Reads only format, oldest_reader_format and sequence; a full manifest must pass this same read,
// so other keys are passed over, letting the gate run before the rest of the layout is understood.
std::expected<Header, std::string> read_header(std::string_view text) {
    static const json::RecordFields<Header> fields{
        "struct Header",
        {
            json::required("format", &Header::format, read_u32_value),
            json::required("oldest_reader_format", &Header::oldest_reader_format, read_u32_value),
            json::required("sequence", &Header::sequence, read_u64_value),
        }};
    auto header = json::read_document(text, [](json::Reader& reader) { return fields.read(reader); });
    if (!header) return std::unexpected(json::describe(header.error()));
    return *header;
}

GateOutcome apply_format_gate(const Header& header) {
    // Zero in either format, or an oldest reader format above the file's own format, is
    // contradictory: format 2 with oldest 3 is Inconsistent.
    if (header.format == 0 || header.oldest_reader_format == 0 || header.oldest_reader_format > header.format)
        return gate::Inconsistent{gate_text(header)};
    // A consistent file asks for a newer build only when its oldest reader format is above
    // reader_format; the file's own format may exceed reader_format and still be read.
    if (header.oldest_reader_format > reader_format) return gate::NeedsNewerReader{header.oldest_reader_format};
    return gate::Readable{};
}

std::expected<UpdateManifest, std::string> read_update_file(std::string_view text, std::string_view site_domain) {
    constexpr std::string_view unreadable = "the update file cannot be read: ";
    // Header and gate come before the full read, so a newer file whose body this build cannot
    // parse reports the reader format it needs instead of a parse error.
    const auto header = read_header(text);
    if (!header) return std::unexpected(std::string(unreadable) + header.error());
    const auto outcome = apply_format_gate(*header);
    if (const auto* inconsistent = std::get_if<gate::Inconsistent>(&outcome))
        return std::unexpected(std::string(unreadable) + inconsistent->text);
    if (const auto* newer = std::get_if<gate::NeedsNewerReader>(&outcome))
        return std::unexpected(fmt::format("the update file needs a reader of format {}, newer than this build",
                                           newer->oldest_reader_format));
    // The same text is parsed a second time, now in full.
    auto manifest = json::read_document(text, read_update_manifest);
    if (!manifest) return std::unexpected(std::string(unreadable) + json::describe(manifest.error()));
    // Builds the refusal naming the address that failed and the domain it was checked against.
    const auto refuse = [&](const std::string& address) {
        return std::unexpected(fmt::format("{}{} is not an address on {}", unreadable, address, site_domain));
    };
    // Addresses are checked in release order, the page before the files, and the first bad one
    // ends the read; an absent page is allowed.
    for (const auto& release : manifest->releases) {
        if (release.page && !is_site_address(*release.page, site_domain)) return refuse(*release.page);
        for (const auto& file : release.files)
            if (!is_site_address(file.url, site_domain)) return refuse(file.url);
    }
    return std::move(*manifest);
}

// Usable only with a site URL, a non-zero size, a SHA-256 of exactly 64 lower-case hex digits
// (upper case is refused) and a non-empty name holding no '/' or '\', so the name is a bare file
// name.
bool is_usable_file(const File& file, std::string_view site_domain) {
    const bool hexadecimal = file.sha256.size() == 64 &&
                             std::all_of(file.sha256.begin(), file.sha256.end(), [](char c) {
                                 return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                             });
    return is_site_address(file.url, site_domain) && file.bytes != 0 && hexadecimal && !file.name.empty() &&
           file.name.find_first_of("/\\") == std::string::npos;
}

// Writes each release with the keys the readers above expect; stage and page are left out when
// absent rather than written as null, and each change's languages come out in the map's iteration
// order.
void write_releases(json::Writer& writer, const std::vector<Release>& releases) {
    writer.begin_array();
    for (const auto& release : releases) {
        writer.begin_object();
        writer.key("version").write_string(version_text(release.version));
        if (release.stage) writer.key("stage").write_string(*release.stage);
        writer.key("date").write_string(release.date);
        writer.key("changes").begin_array();
        for (const auto& change : release.changes) {
            writer.begin_object();
            for (const auto& [language, line] : change) writer.key(language).write_string(line);
            writer.end_object();
        }
        writer.end_array();
        if (release.page) writer.key("page").write_string(*release.page);
        writer.key("files").begin_array();
        for (const auto& file : release.files) {
            writer.begin_object();
            writer.key("platform").write_string(platform_name(file.platform));
            writer.key("architecture").write_string(architecture_name(file.architecture));
            writer.key("package").write_string(package_name(file.package));
            writer.key("name").write_string(file.name);
            writer.key("url").write_string(file.url);
            writer.key("bytes").write_integer(file.bytes);
            writer.key("sha256").write_string(file.sha256);
            writer.end_object();
        }
        writer.end_array();
        writer.end_object();
    }
    writer.end_array();
}

}  // namespace morvalet::announcements
