#pragma once
// A JSON value held as received, for the notices that are kept whole and
// read one by one later. Objects keep one value per key, the later one when
// a key repeats, in ascending byte order of their keys; numbers keep the
// text they were written with.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/error.hpp"

namespace morvalet::platform::json {
class Reader;
class Writer;
}  // namespace morvalet::platform::json

namespace morvalet::announcements {

struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool boolean = false;
    std::string text;  // a number as written, or a string's text
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;
    friend bool operator==(const JsonValue&, const JsonValue&) = default;
};

// Reads the next value of `reader`, which reads `document`.
platform::json::Result<JsonValue> read_json_value(platform::json::Reader& reader, std::string_view document);

void write_json_value(platform::json::Writer& writer, const JsonValue& value);

// The compact text of the value, its keys in ascending byte order.
std::string compact_json(const JsonValue& value);

}  // namespace morvalet::announcements
