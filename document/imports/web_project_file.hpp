#pragma once
// The web studio's project file: one zstd frame holding a tar archive whose
// first file is the header "morvalet.json", then "project.json" and the
// samples the header names. Reading keeps the members in memory (bounded by
// their declared sizes), stores the samples as recordings and replays the
// project document as edits of a new project.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "document/packed/packed_reader.hpp"
#include "document/imports/web_project_to_project.hpp"
#include "formats/archive/byte_source.hpp"

namespace morvalet::store {
class Store;
}

namespace morvalet::document {

struct WebSample {
    std::string id;    // what audio clips name it by
    std::string name;  // shown in remarks
    std::string file;  // the member holding its WAV file
    friend bool operator==(const WebSample&, const WebSample&) = default;
};

struct WebHeader {
    std::string format;  // "morvalet-project"
    std::uint32_t version = 1;
    std::vector<WebSample> samples;
    friend bool operator==(const WebHeader&, const WebHeader&) = default;
};

struct WebBundle {
    WebHeader header;
    // Only the members the project reads ("project.json" and the samples'
    // files) are held; by name, a later one replaces an earlier.
    std::map<std::string, std::vector<std::uint8_t>> members;
    // Samples' files declared larger than one is held, passed over unread.
    std::set<std::string> too_large;
};

inline constexpr std::uint64_t most_web_header_bytes = 1 << 20;
inline constexpr std::uint64_t most_web_member_bytes = std::uint64_t{4} << 30;  // all members together
// One held member at most: a few compressed bytes can declare gigabytes of
// zeros, and a sample's decoded samples take twice its bytes again.
inline constexpr std::uint64_t most_web_held_member_bytes = std::uint64_t{256} << 20;

// The header document; a refusal is the JSON reader's text.
base::Result<WebHeader, std::string> read_web_header(std::string_view text);

// Reads the archive from the file's first byte up to its end marker.
base::Result<WebBundle, ProjectFileError> read_web_archive(archive::ByteSource& file);

// Stores the samples as recordings (a missing or undecodable one becomes a
// remark) and builds the project from "project.json". A failure is one
// whole sentence.
base::Result<WebImport, std::string> read_web_project_bundle(WebBundle bundle, const store::Store& store,
                                                             std::uint64_t replica, std::int64_t now_ms);

}  // namespace morvalet::document
