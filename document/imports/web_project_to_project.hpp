#pragma once
// Turns the web studio's project document into a new project by replaying it
// as ordinary edits on a fresh history, so every value meets the same rules
// as an edit made here. What cannot come across is left out with a remark.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "document/imports/import_remark.hpp"
#include "units/content_hash.hpp"
#include "versioning/history.hpp"

namespace morvalet::document {

// A sample of the file, already in the new project's store.
struct WebRecording {
    units::ContentHash recording;
    std::uint32_t sample_rate = 48000;  // frames per second
};

struct WebImport {
    versioning::History history;
    std::vector<ImportRemark> remarks;  // in the order raised
};

// `recordings` are keyed by the samples' ids; every edit is stamped `now_ms`.
base::Result<WebImport, std::string> web_project_to_project(std::string_view document,
                                                            const std::map<std::string, WebRecording>& recordings,
                                                            std::uint64_t replica, std::int64_t now_ms);

}  // namespace morvalet::document
