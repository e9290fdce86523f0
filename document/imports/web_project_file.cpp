/*
 * Reads the web studio's project file in two stages. read_web_archive decompresses and walks the
 * tar stream. The first plain file must be a version 1 header, and after it only "project.json"
 * and the members the header names as samples are held, with memory bounded by declared sizes.
 * read_web_project_bundle then decodes each named sample, stores those that decode as recordings
 * keyed by sample id, and passes "project.json" with those recordings to web_project_to_project.
 * Remarks about samples come before the project's own.
 */
#include "document/imports/web_project_file.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "formats/archive/member_path.hpp"
#include "formats/archive/tar_reader.hpp"
#include "formats/archive/zstd_source.hpp"
#include "formats/audio/decode.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "storage/store.hpp"

namespace morvalet::document {

namespace {

namespace json = platform::json;

ProjectFileError web_error(ProjectFileError::Kind kind, std::string reason = {}) { return {kind, std::move(reason), {}}; }

// A member name inside a one-line text, control characters shown as U+FFFD.
std::string web_member_shown(std::string_view name) {
    // Code points below 0x20 and 0x7f are replaced so a member name cannot break the one-line
    // error text; where next_code_point finds no code point, the replacement character is written
    // too.
    std::string shown;
    for (std::size_t at = 0; at < name.size();) {
        const auto code_point = base::next_code_point(name, at);
        base::append_utf8(shown, code_point && *code_point >= 0x20 && *code_point != 0x7f ? *code_point
                                                                                           : base::replacement_character);
    }
    return shown;
}

json::Result<WebSample> read_web_sample(json::Reader& reader) {
    // All three fields are required, so a sample missing any of them makes the whole header
    // unreadable.
    static const json::RecordFields<WebSample> fields{"struct WebSample",
                                                      {
                                                          json::required("id", &WebSample::id, &json::Reader::read_string),
                                                          json::required("name", &WebSample::name, &json::Reader::read_string),
                                                          json::required("file", &WebSample::file, &json::Reader::read_string),
                                                      }};
    return fields.read(reader);
}

json::Result<std::vector<WebSample>> read_web_samples(json::Reader& reader) { return json::read_list(reader, read_web_sample); }

json::Result<WebHeader> read_header_record(json::Reader& reader) {
    // `samples` may be absent and is then empty; `format` and `version` must be present.
    static const json::RecordFields<WebHeader> fields{
        "struct WebHeader",
        {
            json::required("format", &WebHeader::format, &json::Reader::read_string),
            json::required("version", &WebHeader::version, &json::Reader::read_u32),
            json::with_default("samples", &WebHeader::samples, read_web_samples),
        }};
    return fields.read(reader);
}

// Reads the rest of the current member, at most `limit` bytes of it.
base::Result<std::vector<std::uint8_t>, archive::ArchiveError> read_member(archive::ByteSource& content, std::uint64_t limit) {
    std::vector<std::uint8_t> bytes;
    std::array<std::byte, 65536> buffer;
    // Stops at `limit` or when the source gives no more bytes. Reaching the limit cuts the member
    // short rather than refusing it, so a header over most_web_header_bytes reaches the JSON
    // reader truncated and fails there.
    while (bytes.size() < limit) {
        const auto room = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), limit - bytes.size()));
        const std::size_t got = MORVALET_TRY(content.read(std::span(buffer).first(room)));
        if (got == 0) break;
        const auto* start = reinterpret_cast<const std::uint8_t*>(buffer.data());
        bytes.insert(bytes.end(), start, start + got);
    }
    return bytes;
}

}  // namespace

base::Result<WebHeader, std::string> read_web_header(std::string_view text) {
    auto header = json::read_document(text, read_header_record);
    if (!header) return base::fail(json::describe(header.error()));
    return std::move(*header);
}

base::Result<WebBundle, ProjectFileError> read_web_archive(archive::ByteSource& file) {
    using Kind = ProjectFileError::Kind;
    archive::ZstdSource decompressed(file);
    archive::TarReader tar(decompressed);
    std::optional<WebHeader> header;
    WebBundle bundle;
    // The sum of the declared sizes of every member after the header, whether held or passed over;
    // it saturates at UINT64_MAX instead of wrapping.
    std::uint64_t declared = 0;
    for (;;) {
        auto next = tar.next();
        if (!next) return base::fail(web_error(Kind::Unreadable, archive::describe(next.error())));
        if (!*next) break;
        const archive::TarEntry& entry = **next;
        if (!base::is_valid_utf8(entry.name)) return base::fail(web_error(Kind::Unreadable, "a file name that is not text"));
        // Folders are skipped before any other check, even before the header, so a folder may
        // precede morvalet.json and its path is never checked.
        if (entry.is_folder()) continue;
        if (!entry.is_regular_file())
            return base::fail(web_error(Kind::Unreadable, web_member_shown(entry.name) + " is not a plain file"));
        if (!archive::is_safe_member_path(entry.name))
            return base::fail(web_error(Kind::Unreadable, web_member_shown(entry.name) + " leaves the archive"));

        // The first plain file decides: any other name there means the file is not a project.
        if (!header) {
            if (entry.name != "morvalet.json") return base::fail(web_error(Kind::NotAProject));
            auto text = read_member(tar.content(), most_web_header_bytes);
            if (!text) return base::fail(web_error(Kind::NotAProject));
            auto read = read_web_header(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
            // Version 2 counts as not a project, while 0 and every version above 2 report a newer
            // program; only 1 is read.
            if (!read || read->format != "morvalet-project" || read->version == 2) return base::fail(web_error(Kind::NotAProject));
            if (read->version != 1) return base::fail(web_error(Kind::Newer));
            header = std::move(*read);
            continue;
        }
        // Checked on the declared size, before any of the member is read.
        declared = entry.size > UINT64_MAX - declared ? UINT64_MAX : declared + entry.size;
        if (declared > most_web_member_bytes)
            return base::fail(web_error(Kind::Damaged, "it holds more than a web studio's project can"));
        const bool is_document = entry.name == "project.json";
        const bool is_sample = std::ranges::any_of(header->samples,
                                                   [&](const WebSample& sample) { return sample.file == entry.name; });
        // Anything else is passed over unread: memory goes only to what the
        // project keeps.
        if (!is_document && !is_sample) continue;
        // An oversized sample member is marked in too_large and any earlier copy by that name is
        // dropped. A smaller later copy clears the mark, so the last member by a name decides; an
        // oversized project.json ends the read.
        if (entry.size > most_web_held_member_bytes) {
            if (is_document) return base::fail(web_error(Kind::Damaged, "it holds more than a web studio's project can"));
            bundle.members.erase(entry.name);
            bundle.too_large.insert(entry.name);
            continue;
        }
        auto bytes = read_member(tar.content(), entry.size);
        if (!bytes) return base::fail(web_error(Kind::Damaged, archive::describe(bytes.error())));
        bundle.too_large.erase(entry.name);
        bundle.members.insert_or_assign(entry.name, std::move(*bytes));
    }
    // An archive with no plain file, or only folders, is not a project.
    if (!header) return base::fail(web_error(Kind::NotAProject));
    bundle.header = std::move(*header);
    return bundle;
}

base::Result<WebImport, std::string> read_web_project_bundle(WebBundle bundle, const store::Store& store,
                                                             std::uint64_t replica, std::int64_t now_ms) {
    std::map<std::string, WebRecording> recordings;
    std::vector<ImportRemark> remarks;
    // Sample remarks carry only the kind and the sample's display name.
    const auto remark = [&](ImportRemarkKind kind, const WebSample& sample) {
        remarks.push_back({.kind = kind, .name = sample.name});
    };
    // A sample whose recording is the project description takes it: the
    // project is then missing.
    bool document_taken = false;
    for (const WebSample& sample : bundle.header.samples) {
        // Checked before members, because a too-large name has no held bytes and would otherwise
        // be reported as sample_missing.
        if (bundle.too_large.contains(sample.file)) {
            remark(ImportRemarkKind::recording_too_large, sample);
            continue;
        }
        auto member = bundle.members.find(sample.file);
        if (member == bundle.members.end()) {
            remark(ImportRemarkKind::sample_missing, sample);
            continue;
        }
        if (sample.file == "project.json") document_taken = true;
        // Two samples may name one file: each takes its own look at it.
        const std::vector<std::uint8_t>& bytes = member->second;
        // Decoded first: a file that is no recording never reaches the store.
        auto decoded = decode::decode_audio(bytes, "wav");
        if (!decoded) {
            remark(ImportRemarkKind::recording_not_audio, sample);
            continue;
        }
        const std::uint32_t sample_rate = decoded->sample_rate;
        // Only the sample rate is kept; the decoded audio is released so it is not held while the
        // bytes are stored.
        decoded = {};
        auto stored = store.write_bytes(bytes);
        // A store failure ends the whole import, unlike a bad sample, which only adds a remark.
        if (!stored) return base::fail("The store refused a recording: " + store::diagnostic(stored.error()));
        // Keyed by sample id, which audio clips name; a repeated id keeps the later sample's
        // recording.
        recordings.insert_or_assign(sample.id, WebRecording{*stored, sample_rate});
    }
    const auto document = bundle.members.find("project.json");
    // A sample that claimed project.json has already been decoded and remarked by now, and the
    // import still fails.
    if (document_taken || document == bundle.members.end())
        return base::fail(std::string("The project file holds no project."));
    auto made = web_project_to_project(
        std::string_view(reinterpret_cast<const char*>(document->second.data()), document->second.size()), recordings,
        replica, now_ms);
    if (!made) return base::fail("The project inside cannot be opened: " + made.error() + ".");
    // The sample remarks go first and the project's follow, in the order the two stages ran.
    remarks.insert(remarks.end(), std::make_move_iterator(made->remarks.begin()), std::make_move_iterator(made->remarks.end()));
    made->remarks = std::move(remarks);
    return std::move(*made);
}

}  // namespace morvalet::document
