/*
 * Turns a payload of copied notes or clips into the tagged clipboard text and back. Writing emits
 * the tag line, a line feed and one JSON object holding kind, items and an optional store, with
 * keys in a fixed order. Reading checks the tag line, then scans the object's members in any
 * order. It keeps the items array as raw text until the kind is known, and only then parses it
 * with the record reader of that kind. Any malformed, duplicate, missing or out-of-range value
 * makes the whole read give none.
 */
#include "application/clipboard/payload_text.hpp"

#include <cstddef>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "versioning/clip_json.hpp"
#include "versioning/record_json.hpp"
#include "versioning/shared_readers.hpp"
#include "versioning/small_values.hpp"

namespace morvalet::application {

namespace payload_text {

namespace json = platform::json;
using command::CopiedClip;
using command::CopiedNote;

// Shared by every version of the tag. is_clipboard_payload matches only this prefix, while reading
// demands the exact version-1 tag.
constexpr std::string_view tag_prefix = "morvalet-clipboard/";

// Writes pitch, offset, length, velocity and original_start in that order as one object; finish
// closes it after the last member.
void write_note(const CopiedNote& note, std::string& out) {
    versioning::MemberWriter members(out);
    json::append_signed(members.key("pitch"), note.pitch);
    versioning::write_json(note.offset, members.key("offset"));
    versioning::write_json(note.length, members.key("length"));
    json::append_unsigned(members.key("velocity"), note.velocity);
    versioning::write_json(note.original_start, members.key("original_start"));
    members.finish();
}

// Writes fade_in and fade_out even when they are zero, although the reader accepts them missing
// and then sets them to zero.
void write_clip(const CopiedClip& clip, std::string& out) {
    versioning::MemberWriter members(out);
    json::append_string(members.key("name"), clip.name);
    versioning::write_json(clip.length, members.key("length"));
    versioning::write_json(clip.content_offset, members.key("content_offset"));
    versioning::write_json(clip.content, members.key("content"));
    versioning::write_json(clip.source_track, members.key("source_track"));
    json::append_unsigned(members.key("row"), clip.row);
    versioning::write_json(clip.offset, members.key("offset"));
    versioning::write_json(clip.fade_in, members.key("fade_in"));
    versioning::write_json(clip.fade_out, members.key("fade_out"));
    members.finish();
}

// Writes a JSON array with a comma before every item but the first; an empty vector gives "[]".
template <class Item, class Write>
void write_items(const std::vector<Item>& items, Write write, std::string& out) {
    out.push_back('[');
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out.push_back(',');
        write(items[i], out);
    }
    out.push_back(']');
}

// read_u8 on its own would accept 0 and 128 to 255; the song's rules allow only 1 to 127. So 0 and
// 128 fail here, and anything beyond a byte is left to read_u8.
json::Result<std::uint8_t> read_copied_velocity(json::Reader& reader) {
    auto velocity = reader.read_u8();
    if (velocity && (*velocity < 1 || *velocity > 127)) return reader.fail("a velocity lies between 1 and 127");
    return velocity;
}

json::Result<CopiedNote> read_copied_note(json::Reader& reader) {
    // Built once, on first use. Every field is required, so a note that lacks any key does not
    // read.
    static const json::RecordFields<CopiedNote> fields{
        "struct CopiedNote",
        {
            json::required("pitch", &CopiedNote::pitch, &json::Reader::read_i32),
            json::required("offset", &CopiedNote::offset, versioning::read_json<units::Rational>),
            json::required("length", &CopiedNote::length, versioning::read_json<units::Rational>),
            json::required("velocity", &CopiedNote::velocity, read_copied_velocity),
            json::required("original_start", &CopiedNote::original_start, versioning::read_json<units::Rational>),
        }};
    return fields.read(reader);
}

json::Result<CopiedClip> read_copied_clip(json::Reader& reader) {
    // Only fade_in and fade_out may be missing, and they then read as zero. The name goes through
    // read_name_field, which the tests show trims white space and rejects a name that is all
    // blanks.
    static const json::RecordFields<CopiedClip> fields{
        "struct CopiedClip",
        {
            json::required("name", &CopiedClip::name, versioning::read_name_field),
            json::required("length", &CopiedClip::length, versioning::read_json<units::Rational>),
            json::required("content_offset", &CopiedClip::content_offset, versioning::read_json<units::Rational>),
            json::required("content", &CopiedClip::content, versioning::read_json<model::ContentRecord>),
            json::required("source_track", &CopiedClip::source_track, versioning::read_json<model::ObjectId>),
            json::required("row", &CopiedClip::row, &json::Reader::read_u64),
            json::required("offset", &CopiedClip::offset, versioning::read_json<units::Rational>),
            json::with_default("fade_in", &CopiedClip::fade_in, versioning::read_json<units::Rational>,
                               units::Rational()),
            json::with_default("fade_out", &CopiedClip::fade_out, versioning::read_json<units::Rational>,
                               units::Rational()),
        }};
    return fields.read(reader);
}

enum class PayloadKind { clips, notes };

// The object's members in any order. "items" may come before "kind", so its
// text is kept and read once the kind is known.
std::optional<studio::ClipboardPayload> read_payload_object(std::string_view document) {
    json::Reader reader(document);
    // Fails on anything but an object, e.g. a body of "[]".
    if (!reader.begin_object("struct ClipboardPayload")) return std::nullopt;
    std::optional<PayloadKind> kind;
    std::optional<std::string_view> items;
    bool store_seen = false;
    std::optional<std::filesystem::path> store;
    for (;;) {
        // A failed key read ends the whole read; a read that finds no more keys ends the loop at
        // the closing brace.
        auto key = reader.next_key();
        if (!key) return std::nullopt;
        if (!*key) break;
        const std::string_view name = **key;
        if (name == "kind") {
            // A second kind member is rejected rather than allowed to override the first.
            if (kind) return std::nullopt;
            auto text = reader.read_string_view();
            if (!text) return std::nullopt;
            if (*text == "clips")
                kind = PayloadKind::clips;
            else if (*text == "notes")
                kind = PayloadKind::notes;
            else
                return std::nullopt;
        } else if (name == "items") {
            if (items) return std::nullopt;
            // Items must be an array. Its extent is found by skipping it, and the slice stays a
            // view into `document`, which outlives the loop.
            if (reader.peek() != json::Kind::array) return std::nullopt;
            const std::size_t from = reader.offset();
            if (!reader.skip_value()) return std::nullopt;
            items = document.substr(from, reader.offset() - from);
        } else if (name == "store") {
            if (store_seen) return std::nullopt;
            store_seen = true;
            // A store of null means no store; otherwise it must be a string, so e.g. 3 fails.
            auto null = reader.skip_null();
            if (!null) return std::nullopt;
            if (!*null) {
                auto text = reader.read_string();
                if (!text) return std::nullopt;
                store = std::filesystem::path(std::move(*text));
            }
        } else {
            // Unknown members are skipped whole, whatever their type, e.g. "extra":[1,{}].
            if (!reader.skip_value()) return std::nullopt;
        }
    }
    // Fails on anything but white space after the object, so a trailing "x" or a second object is
    // rejected.
    if (!reader.end()) return std::nullopt;
    // Kind and items are both required; store is not.
    if (!kind || !items) return std::nullopt;

    studio::ClipboardPayload payload;
    payload.objects = std::move(store);
    // The kept items text is parsed with a fresh reader, and the kind picks the record, so note
    // items under kind "clips" fail here.
    json::Reader list_reader(*items);
    if (*kind == PayloadKind::clips) {
        auto clips = json::read_list(list_reader, read_copied_clip);
        if (!clips || !list_reader.end()) return std::nullopt;
        payload.items = std::move(*clips);
    } else {
        auto notes = json::read_list(list_reader, read_copied_note);
        if (!notes || !list_reader.end()) return std::nullopt;
        payload.items = std::move(*notes);
    }
    return payload;
}

}  // namespace payload_text

std::string write_clipboard_text(const studio::ClipboardPayload& payload) {
    using namespace payload_text;
    // Written first, so the early return for a bad store still carries the tag line.
    std::string text(clipboard_tag);
    text.push_back('\n');
    // A store path that is not valid UTF-8 cannot go into a JSON string. The text then ends after
    // the tag line, e.g. for "/p/\xff/objects", and reads back as no payload.
    if (payload.objects && !base::is_valid_utf8(payload.objects->native())) return text;

    versioning::MemberWriter members(text);
    // The variant holds one of the two vectors, so the else branch reads notes with std::get and
    // no check.
    if (const auto* clips = std::get_if<std::vector<CopiedClip>>(&payload.items)) {
        json::append_string(members.key("kind"), "clips");
        write_items(*clips, write_clip, members.key("items"));
    } else {
        const auto& notes = std::get<std::vector<CopiedNote>>(payload.items);
        json::append_string(members.key("kind"), "notes");
        write_items(notes, write_note, members.key("items"));
    }
    // Written last, and only when present; a missing store is left out rather than written as
    // null.
    if (payload.objects) json::append_string(members.key("store"), payload.objects->native());
    members.finish();
    return text;
}

std::optional<studio::ClipboardPayload> read_clipboard_text(std::string_view text) {
    // The tag line ends at the first line feed; a text with none, or with an empty first line, is
    // no payload.
    const std::size_t line_end = text.find('\n');
    if (line_end == std::string_view::npos || line_end == 0) return std::nullopt;
    // Only white space at the end of the tag line is forgiven; the tag
    // itself must stand first and exactly.
    const std::string_view line = text.substr(0, line_end);
    // Comparing data pointers catches leading white space that trimming removed, such as a space
    // before the tag. Trailing spaces and a carriage return before the line feed are forgiven.
    const std::string_view trimmed = base::trim_white_space(line);
    if (trimmed.data() != line.data() || trimmed != clipboard_tag) return std::nullopt;
    // Everything after the first line feed is the JSON object, including any blank lines before
    // it.
    return payload_text::read_payload_object(text.substr(line_end + 1));
}

bool is_clipboard_payload(std::string_view text) {
    // Without a line feed the whole text is the first line. A trailing carriage return is dropped,
    // and nothing else is trimmed, so a leading space makes the text plain.
    if (text.empty()) return false;
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line.starts_with(payload_text::tag_prefix);
}

}  // namespace morvalet::application
