/*
 * Converts between the platform JSON reader and writer and the JsonValue tree. Reading recurses on
 * the kind the reader peeks at next. Numbers are copied as the exact slice of `document` that the
 * reader skipped over, so `document` must be the text that this reader reads. Writing walks the
 * tree back out, with object members in map order. compact_json collects that output in a string.
 */
#include "announcements/json_value.hpp"

#include "platform/json/reader.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::announcements {

namespace json = platform::json;

json::Result<JsonValue> read_json_value(json::Reader& reader, std::string_view document) {
    JsonValue value;
    switch (reader.peek()) {
        case json::Kind::null:
            // A null keeps the default kind, so the token only needs to be consumed.
            MORVALET_CHECK(reader.skip_value());
            return value;
        case json::Kind::boolean:
            value.kind = JsonValue::Kind::boolean;
            value.boolean = MORVALET_TRY(reader.read_bool());
            return value;
        case json::Kind::number: {
            value.kind = JsonValue::Kind::number;
            // The offsets before and after skipping bound the number's text, so "2.50" stays
            // "2.50" rather than being reformatted.
            const std::size_t start = reader.offset();
            MORVALET_CHECK(reader.skip_value());
            value.text = std::string(document.substr(start, reader.offset() - start));
            return value;
        }
        case json::Kind::string:
            value.kind = JsonValue::Kind::string;
            value.text = MORVALET_TRY(reader.read_string());
            return value;
        case json::Kind::array:
            value.kind = JsonValue::Kind::array;
            MORVALET_CHECK(reader.begin_array("a sequence"));
            while (MORVALET_TRY(reader.next_element())) value.items.push_back(MORVALET_TRY(read_json_value(reader, document)));
            return value;
        case json::Kind::object:
            value.kind = JsonValue::Kind::object;
            MORVALET_CHECK(reader.begin_object("a map"));
            for (;;) {
                const auto key = MORVALET_TRY(reader.next_key());
                if (!key) return value;
                std::string name(*key);
                // A repeated key keeps its later value: {"a": 1, "a": 2} leaves a = 2.
                value.members.insert_or_assign(std::move(name), MORVALET_TRY(read_json_value(reader, document)));
            }
        default:
            MORVALET_CHECK(reader.skip_value());
            // A kind not handled above is consumed and then reported as a failure.
            return reader.fail("expected value");
    }
}

void write_json_value(json::Writer& writer, const JsonValue& value) {
    switch (value.kind) {
        case JsonValue::Kind::null: writer.write_null(); break;
        case JsonValue::Kind::boolean: writer.write_bool(value.boolean); break;
        // The number is written back exactly as its received text.
        case JsonValue::Kind::number: writer.write_raw(value.text); break;
        case JsonValue::Kind::string: writer.write_string(value.text); break;
        case JsonValue::Kind::array:
            writer.begin_array();
            for (const auto& item : value.items) write_json_value(writer, item);
            writer.end_array();
            break;
        case JsonValue::Kind::object:
            writer.begin_object();
            // std::map iterates its keys in ascending byte order, which fixes the key order of the
            // output.
            for (const auto& [key, member] : value.members) {
                writer.key(key);
                write_json_value(writer, member);
            }
            writer.end_object();
            break;
    }
}

std::string compact_json(const JsonValue& value) {
    std::string out;
    json::Writer writer(out);
    write_json_value(writer, value);
    return out;
}

}  // namespace morvalet::announcements
