#pragma once
// The periodic tidying of a project's store.
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace morvalet::document {

// Stored files unreferenced for this long are removed.
inline constexpr std::uint64_t project_garbage_grace_seconds = 2592000;

// The bytes freed, or the store error's text. A folder without a store
// frees nothing and is left as it is.
base::Result<std::uint64_t, std::string> collect_project_garbage(const std::filesystem::path& folder);

}  // namespace morvalet::document
