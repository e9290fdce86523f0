#pragma once
// The song the snapshots show: a few instrument tracks with note clips and
// an audio track, made in memory.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>

namespace morvalet::document {
class ProjectHistory;
}

namespace morvalet::snapshot {

// The demo's history, made by this computer (`replica`) at `now_ms`.
std::expected<std::unique_ptr<document::ProjectHistory>, std::string> build_demo_song(std::uint64_t replica,
                                                                                     std::uint64_t now_ms);

}  // namespace morvalet::snapshot
