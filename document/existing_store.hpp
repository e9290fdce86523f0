#pragma once
// Opening the store of a project that must only be read: a store folder that
// is not there is a failure, never made anew inside the project.
#include <filesystem>

#include "storage/store.hpp"

namespace morvalet::document {

store::Result<store::Store> open_existing_store(const std::filesystem::path& root);

}  // namespace morvalet::document
