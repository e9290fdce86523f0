#pragma once
// The song's view of content hashes; the value type lives in units so that
// the content store can share it without depending on the song.
#include "units/content_hash.hpp"

namespace morvalet::model {

using units::ContentHash;

inline std::string content_hash_to_hex(const ContentHash& hash) { return units::content_hash_to_hex(hash); }

inline std::optional<ContentHash> content_hash_from_hex(std::string_view text) {
    return units::content_hash_from_hex(text);
}

}  // namespace morvalet::model
