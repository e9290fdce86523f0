#pragma once
// One JSON object of the program's own small files, kept as its members in
// byte order of their keys, each value as its JSON text. Readers read a
// value with a json::Reader over that text; writers put values in as JSON.
// A key given twice in a file stays twice, so readers can refuse it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "document/io_error.hpp"
#include "platform/json/error.hpp"

namespace morvalet::document {

class JsonObject {
public:
    using Members = std::multimap<std::string, std::string, std::less<>>;

    // The text of the last member named `key`.
    std::optional<std::string_view> find(std::string_view key) const;
    std::size_t count(std::string_view key) const;
    bool contains(std::string_view key) const { return count(key) != 0; }
    void erase(std::string_view key);

    // Adds a member whose value is the JSON text `json`.
    void insert_json(std::string key, std::string json);
    void insert_string(std::string key, std::string_view text);
    void insert_unsigned(std::string key, std::uint64_t value);

    const Members& members() const { return members_; }
    bool empty() const { return members_.empty(); }

private:
    Members members_;
};

// Parses `bytes` as one JSON value followed only by JSON white space.
// Gives the object, none when the value is well-formed but not an object,
// or the reader's failure.
platform::json::Result<std::optional<JsonObject>> parse_json_object(std::string_view bytes);

// How numbers come out: as they were written, or in the shortest form that
// reads as the same value (integers as integers, other numbers through the
// float writer).
enum class NumberText { as_written, shortest };

// The pretty text form: two spaces per level, keys in byte order at every
// level, no line break after the final brace.
std::string pretty_json_text(const JsonObject& object, NumberText numbers = NumberText::as_written);

// Writes `object` in the pretty form by whole-file replacement.
base::Status<IoError> write_json_file(const std::filesystem::path& target, const JsonObject& object);

}  // namespace morvalet::document
