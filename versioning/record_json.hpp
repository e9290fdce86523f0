#pragma once
// The JSON form of the song's records: one reader and one writer per record
// and value type. Readers take the pull reader at the value and give the value
// or the first failure; writers append compact JSON to a growable text and
// cannot fail.
//
//   auto track = versioning::read_json<model::TrackRecord>(reader);
//   versioning::write_json(track, out);
#include <string>
#include <string_view>

#include "platform/json/error.hpp"
#include "platform/json/reader.hpp"

namespace morvalet::versioning {

namespace json = platform::json;

// Reads one `T` in its stored form. Each record header declares the types it
// reads; there is no generic definition.
template <class T>
json::Result<T> read_json(json::Reader& reader);

// Writes the members of one object: "{" on construction, then for each member
// a comma unless it is the first, the quoted key and a colon; the caller
// appends the value to the text `key` returns. `finish` writes "}".
class MemberWriter {
public:
    explicit MemberWriter(std::string& out) : out_(out) { out_.push_back('{'); }

    std::string& key(std::string_view key);
    void finish() { out_.push_back('}'); }

private:
    std::string& out_;
    bool has_member_ = false;
};

}  // namespace morvalet::versioning
