/*
 * Reads the notices file in two stages. read_notices_file reads the header and applies the format
 * gate. It then reads the record with every notice kept as a raw JsonValue, and refuses the whole
 * file when any notice object's link is not a string address on the site domain. read_notices
 * later turns each kept value back into text, reads it as a Notice and checks it, counting each
 * value that fails as skipped. write_notice_values writes the kept values back unchanged.
 */
#include "announcements/notices_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "announcements/encoding.hpp"
#include "announcements/text_rules.hpp"
#include "announcements/update_file.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::announcements {

namespace json = platform::json;

namespace {

json::Result<std::string> read_notice_text(json::Reader& reader) { return reader.read_string(); }

// Any string is a severity; those this build does not know are `other`.
json::Result<Severity> read_severity(json::Reader& reader) {
    const std::string name = MORVALET_TRY(reader.read_string());
    if (name == "information") return Severity::information;
    if (name == "important") return Severity::important;
    if (name == "urgent") return Severity::urgent;
    return Severity::other;
}

json::Result<std::vector<Platform>> read_platforms(json::Reader& reader) {
    return json::read_list(reader, read_platform);
}
json::Result<std::vector<Architecture>> read_architectures(json::Reader& reader) {
    return json::read_list(reader, read_architecture);
}

json::Result<VersionRange> read_version_range(json::Reader& reader) {
    // Unknown fields are refused here and in AppliesTo, so such a notice fails its read and is
    // skipped, while the file as a whole is still accepted.
    static const json::RecordFields<VersionRange> fields{
        "struct VersionRange",
        {
            json::nullable("from", &VersionRange::from, read_version_value),
            json::nullable("before", &VersionRange::before, read_version_value),
        },
        json::UnknownFields::refuse};
    return fields.read(reader);
}

json::Result<AppliesTo> read_applies_to(json::Reader& reader) {
    static const json::RecordFields<AppliesTo> fields{
        "struct AppliesTo",
        {
            json::nullable("operating_systems", &AppliesTo::operating_systems, read_platforms),
            json::nullable("architectures", &AppliesTo::architectures, read_architectures),
            json::nullable("versions", &AppliesTo::versions, read_version_range),
        },
        json::UnknownFields::refuse};
    return fields.read(reader);
}

json::Result<Notice> read_notice(json::Reader& reader) {
    // No unknown-field rule is given for Notice itself, and a notice with an extra top-level
    // member is still accepted, as the tests show.
    static const json::RecordFields<Notice> fields{
        "struct Notice",
        {
            json::required("id", &Notice::id, read_notice_text),
            json::required("severity", &Notice::severity, read_severity),
            json::required("title", &Notice::title, read_localized_text),
            json::required("body", &Notice::body, read_localized_text),
            json::nullable("link", &Notice::link, read_notice_text),
            json::nullable("starts", &Notice::starts, read_notice_text),
            json::nullable("ends", &Notice::ends, read_notice_text),
            json::nullable("applies_to", &Notice::applies_to, read_applies_to),
        }};
    return fields.read(reader);
}

json::Result<std::uint32_t> read_format_number(json::Reader& reader) { return reader.read_u32(); }
json::Result<std::uint64_t> read_sequence_number(json::Reader& reader) { return reader.read_u64(); }

bool is_notice_id(std::string_view id) {
    // An id must be 1 to 80 characters of lowercase ASCII letters, digits and '-': "Notice-1" and
    // an 81-character id fail.
    return !id.empty() && id.size() <= 80 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

}  // namespace

json::Result<NoticeFile> read_notice_file_record(json::Reader& reader, std::string_view document) {
    // The lambda captures `document` so that number values are sliced from the same text the
    // reader is reading.
    const auto read_values = [document](json::Reader& r) -> json::Result<std::vector<JsonValue>> {
        return json::read_list(r, [document](json::Reader& inner) { return read_json_value(inner, document); });
    };
    static const std::string_view expected = "struct NoticeFile";
    // Unlike the other field tables, this one is built on each call, because read_values captures
    // this call's document.
    const json::RecordFields<NoticeFile> fields{
        expected,
        {
            json::required("format", &NoticeFile::format, read_format_number),
            json::required("oldest_reader_format", &NoticeFile::oldest_reader_format, read_format_number),
            json::required("sequence", &NoticeFile::sequence, read_sequence_number),
            json::required("published", &NoticeFile::published, read_notice_text),
            json::required("notices", &NoticeFile::notices, read_values),
        }};
    return fields.read(reader);
}

std::expected<NoticeFile, std::string> read_notices_file(std::string_view text, std::string_view site_domain) {
    const auto header = read_header(text);
    if (!header) return std::unexpected(header.error());
    // The gate decides before the records are read. Format 2 with oldest reader 1 passes; oldest
    // reader 2 needs a newer build; an oldest reader newer than the format is inconsistent.
    const auto outcome = apply_format_gate(*header);
    if (const auto* inconsistent = std::get_if<gate::Inconsistent>(&outcome))
        return std::unexpected(inconsistent->text);
    if (const auto* newer = std::get_if<gate::NeedsNewerReader>(&outcome))
        return std::unexpected(fmt::format("the notices file needs a reader of format {}, newer than this build",
                                           newer->oldest_reader_format));
    auto file = json::read_document(text, [text](json::Reader& reader) { return read_notice_file_record(reader, text); });
    if (!file) return std::unexpected(json::describe(file.error()));
    // Only object values that have a "link" member are checked here. Non-objects pass and are
    // skipped later, one by one.
    for (const auto& value : file->notices) {
        if (value.kind != JsonValue::Kind::object) continue;
        const auto link = value.members.find("link");
        if (link == value.members.end()) continue;
        // A null or numeric link refuses the whole file. compact_json prints it as null, as 5, or
        // as a quoted string in the message.
        if (link->second.kind != JsonValue::Kind::string || !is_site_address(link->second.text, site_domain))
            return std::unexpected(
                fmt::format("the link {} is not an address on {}", compact_json(link->second), site_domain));
    }
    return std::move(*file);
}

bool check_notice(const Notice& notice, std::string_view site_domain) {
    // starts and ends must parse as day numbers when present. Ids, texts and the link are checked
    // by their own rules.
    return is_notice_id(notice.id) && is_valid_text(notice.title) && is_valid_text(notice.body) &&
           (!notice.link || is_site_address(*notice.link, site_domain)) &&
           (!notice.starts || day_number(*notice.starts)) && (!notice.ends || day_number(*notice.ends));
}

ReadNotices read_notices(const NoticeFile& file, std::string_view site_domain) {
    ReadNotices out;
    for (const auto& value : file.notices) {
        // Read from the value's own text: a key repeated in the file has
        // already left only its later value.
        const std::string text = compact_json(value);
        // A value that is not an object, or not a readable notice, fails here and is only counted
        // as skipped.
        auto notice = json::read_document(text, read_notice);
        // Only accepted notices are compared, so a first copy skipped for another reason does not
        // block a later one with the same id.
        const bool repeated = notice && std::any_of(out.accepted.begin(), out.accepted.end(),
                                                    [&](const Notice& other) { return other.id == notice->id; });
        if (!notice || !check_notice(*notice, site_domain) || repeated) {
            ++out.skipped;
            continue;
        }
        out.accepted.push_back(std::move(*notice));
    }
    return out;
}

void write_notice_values(json::Writer& writer, const std::vector<JsonValue>& notices) {
    writer.begin_array();
    for (const auto& value : notices) write_json_value(writer, value);
    writer.end_array();
}

}  // namespace morvalet::announcements
