#pragma once
// Reading back everything a project folder stores: every edit of its
// history, and every recording and plug-in state those edits name, each
// through the store's checking reader. Nothing is repaired or written,
// beyond the store folders and layout file that opening a store makes when
// they are missing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "document/errors.hpp"
#include "units/content_hash.hpp"

namespace morvalet::document {

struct Verification {
    std::uint64_t edits_read = 0;  // transactions the loaded history holds
    std::uint64_t objects = 0;     // distinct recordings and plug-in states named
    std::vector<units::ContentHash> unreadable_edits;
    std::vector<std::pair<units::ContentHash, std::string>> unreadable_objects;  // with the reason
    friend bool operator==(const Verification&, const Verification&) = default;
};

// Told of each stored file before it is read, for a progress display.
using VerifyingFile = std::function<void(const units::ContentHash&)>;

base::Result<Verification, DocumentError> verify_project(const std::filesystem::path& folder,
                                                         const VerifyingFile& reading = {});

}  // namespace morvalet::document
