#include "document/project/new_project_folder.hpp"

#include "document/whole_file.hpp"

namespace morvalet::document {

namespace fs = std::filesystem;

ScratchProjectFolder::ScratchProjectFolder(fs::path place)
    : place_(std::move(place)), scratch_(partial_path(place_)) {}

ScratchProjectFolder::~ScratchProjectFolder() {
    if (kept_) return;
    std::error_code ec;
    fs::remove_all(scratch_, ec);
    // The place is named by an identity made for this project alone, so
    // nothing but what this project put there can be at it.
    if (moved_) fs::remove_all(place_, ec);
}

base::Status<std::string> ScratchProjectFolder::move_into_place(OpenedProject& opened) {
    auto moved = move_project_folder(opened, scratch_, place_);
    std::error_code ec;
    // Locking at the place can fail after the folder moved there.
    moved_ = !fs::exists(scratch_, ec) && fs::exists(place_, ec);
    if (!moved) {
        opened.lock.reset();
        return base::fail(describe(moved.error()));
    }
    return {};
}

}  // namespace morvalet::document
