/*
 * Reads the top-level object of a small JSON file into a JsonObject whose members keep each
 * value's exact text, and prints such an object in pretty form with keys sorted at every level.
 * Parsing walks the top-level members with a json::Reader and cuts each value's bytes out of the
 * input by reader offsets. Printing reads each stored text again with a fresh Reader, and
 * copy_value rebuilds it through a json::Writer, sorting nested objects through a multimap.
 * Numbers are copied as written, or rewritten in a shortest form when asked.
 */
#include "document/json_object.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "base/panic.hpp"
#include "document/whole_file.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::document {
namespace json = platform::json;
namespace {

// Strips only JSON's four white-space characters from both ends; empty or all-space text gives an
// empty view, and " 12\n" gives "12".
std::string_view trim_json_space(std::string_view text) {
    constexpr std::string_view space = " \t\n\r";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Reads the next value and gives its text as it stands in `bytes`.
json::Result<std::string_view> next_value_text(json::Reader& reader, std::string_view bytes) {
    // The value's text is the bytes between the offset before the skip and the offset after it, so
    // `bytes` must be the buffer the reader was built over; trimming drops any white space the
    // skip took in.
    const std::size_t start = reader.offset();
    if (auto skipped = reader.skip_value(); !skipped) return std::unexpected(std::move(skipped).error());
    return trim_json_space(bytes.substr(start, reader.offset() - start));
}

// A number's shortest text: whole numbers that fit 64 bits as integers,
// other numbers as the float writer gives them. A magnitude no double holds
// stays as written rather than turning into null.
void write_shortest_number(std::string_view text, json::Writer& writer) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Only text with no dot or exponent is tried as an integer: int64 when it starts with a minus,
    // uint64 otherwise, and only when the whole text parses. So "18446744073709551615" stays
    // whole, while "100000000000000000000000" overflows and falls through to the double path.
    if (text.find_first_of(".eE") == std::string_view::npos) {
        if (text.starts_with('-')) {
            std::int64_t value = 0;
            if (auto [end, error] = std::from_chars(first, last, value); error == std::errc{} && end == last) {
                writer.write_integer(value);
                return;
            }
        } else {
            std::uint64_t value = 0;
            if (auto [end, error] = std::from_chars(first, last, value); error == std::errc{} && end == last) {
                writer.write_integer(value);
                return;
            }
        }
    }
    // The double path needs the whole text to parse to a finite value; "1e400" is out of range for
    // from_chars, so it is written raw.
    double value = 0;
    if (auto [end, error] = std::from_chars(first, last, value);
        error == std::errc{} && end == last && std::isfinite(value)) {
        writer.write_f64(value);
        return;
    }
    writer.write_raw(text);
}

// Copies one well-formed value from `reader` into `writer`, objects with
// their keys in byte order, numbers as `numbers` says.
json::Status copy_value(json::Reader& reader, std::string_view bytes, json::Writer& writer,
                        NumberText numbers) {
    switch (reader.peek()) {
        case json::Kind::object: {
            if (auto begun = reader.begin_object("a map"); !begun) return begun;
            // Members are gathered as text and written only once all have been read, so the
            // multimap can put their keys in byte order; duplicate keys stay next to each other in
            // input order.
            std::multimap<std::string, std::string, std::less<>> members;
            for (;;) {
                auto key = reader.next_key();
                if (!key) return std::unexpected(std::move(key).error());
                if (!*key) break;
                std::string name(**key);
                auto text = next_value_text(reader, bytes);
                if (!text) return std::unexpected(std::move(text).error());
                members.emplace(std::move(name), std::string(*text));
            }
            writer.begin_object();
            for (const auto& [name, text] : members) {
                writer.key(name);
                // The inner reader's offsets count from the member's own text, which is why that
                // text, not `bytes`, is passed down with it.
                json::Reader inner(text);
                if (auto copied = copy_value(inner, text, writer, numbers); !copied) return copied;
            }
            writer.end_object();
            return {};
        }
        case json::Kind::array: {
            if (auto begun = reader.begin_array("a sequence"); !begun) return begun;
            writer.begin_array();
            for (;;) {
                auto more = reader.next_element();
                if (!more) return std::unexpected(std::move(more).error());
                if (!*more) break;
                if (auto copied = copy_value(reader, bytes, writer, numbers); !copied) return copied;
            }
            writer.end_array();
            return {};
        }
        case json::Kind::string: {
            auto text = reader.read_string_view();
            if (!text) return std::unexpected(std::move(text).error());
            writer.write_string(*text);
            return {};
        }
        // Numbers, true, false and null are copied as their text; only numbers under
        // NumberText::shortest are rewritten.
        default: {
            const bool number = reader.peek() == json::Kind::number;
            auto text = next_value_text(reader, bytes);
            if (!text) return std::unexpected(std::move(text).error());
            if (number && numbers == NumberText::shortest)
                write_shortest_number(*text, writer);
            else
                writer.write_raw(*text);
            return {};
        }
    }
}

}  // namespace

// A multimap's emplace puts a new member after those with the same key, so the end of the equal
// range is the member inserted last, and a later duplicate in the file wins.
std::optional<std::string_view> JsonObject::find(std::string_view key) const {
    auto [first, last] = members_.equal_range(key);
    if (first == last) return std::nullopt;
    return std::prev(last)->second;
}

std::size_t JsonObject::count(std::string_view key) const {
    auto [first, last] = members_.equal_range(key);
    return static_cast<std::size_t>(std::distance(first, last));
}

void JsonObject::erase(std::string_view key) {
    auto [first, last] = members_.equal_range(key);
    members_.erase(first, last);
}

void JsonObject::insert_json(std::string key, std::string json) { members_.emplace(std::move(key), std::move(json)); }

// The appender encodes the value as JSON text, which is the form insert_json stores.
void JsonObject::insert_string(std::string key, std::string_view text) {
    std::string json;
    json::append_string(json, text);
    insert_json(std::move(key), std::move(json));
}

void JsonObject::insert_unsigned(std::string key, std::uint64_t value) {
    std::string json;
    json::append_unsigned(json, value);
    insert_json(std::move(key), std::move(json));
}

// A value that is not an object is still fully checked: it is skipped and must be followed by
// nothing but white space, so malformed input fails rather than giving none.
json::Result<std::optional<JsonObject>> parse_json_object(std::string_view bytes) {
    json::Reader reader(bytes);
    if (reader.peek() != json::Kind::object) {
        if (auto skipped = reader.skip_value(); !skipped) return std::unexpected(std::move(skipped).error());
        if (auto done = reader.end(); !done) return std::unexpected(std::move(done).error());
        return std::optional<JsonObject>();
    }
    if (auto begun = reader.begin_object("a map"); !begun) return std::unexpected(std::move(begun).error());
    JsonObject object;
    for (;;) {
        auto key = reader.next_key();
        if (!key) return std::unexpected(std::move(key).error());
        if (!*key) break;
        std::string name(**key);
        auto text = next_value_text(reader, bytes);
        if (!text) return std::unexpected(std::move(text).error());
        // insert_json keeps duplicates, so a key given twice becomes two members.
        object.insert_json(std::move(name), std::string(*text));
    }
    if (auto done = reader.end(); !done) return std::unexpected(std::move(done).error());
    return std::optional<JsonObject>(std::move(object));
}

std::string pretty_json_text(const JsonObject& object, NumberText numbers) {
    std::string out;
    out.reserve(128);
    json::Writer writer(out, json::Style::pretty, json::FloatLayout::bare_exponent);
    writer.begin_object();
    for (const auto& [name, text] : object.members()) {
        writer.key(name);
        json::Reader reader(text);
        // Member texts come from the reader or from the writer's appenders,
        // so they are well-formed.
        if (auto copied = copy_value(reader, text, writer, numbers); !copied) {
            base::panic("a JSON object member holds malformed text");
        }
    }
    writer.end_object();
    return out;
}

base::Status<IoError> write_json_file(const std::filesystem::path& target, const JsonObject& object) {
    // No NumberText is passed, so the file keeps every number as it was written.
    return write_file_atomically(target, pretty_json_text(object));
}

}  // namespace morvalet::document
