#pragma once
// The scratch folder a new project is built in, and moving it into place.
#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "document/project/opened_project.hpp"

namespace morvalet::document {

// "<place>.partial" while the project is built. Unless `keep` is called,
// dropping it removes the scratch folder, and the project's final folder
// too when the move got that far, so that a failure leaves nothing behind.
class ScratchProjectFolder {
public:
    explicit ScratchProjectFolder(std::filesystem::path place);
    ~ScratchProjectFolder();
    ScratchProjectFolder(const ScratchProjectFolder&) = delete;
    ScratchProjectFolder& operator=(const ScratchProjectFolder&) = delete;

    const std::filesystem::path& scratch() const { return scratch_; }
    const std::filesystem::path& place() const { return place_; }

    // Moves the scratch folder to its place and locks it there.
    base::Status<std::string> move_into_place(OpenedProject& opened);
    void keep() { kept_ = true; }

private:
    std::filesystem::path place_;
    std::filesystem::path scratch_;
    bool moved_ = false;
    bool kept_ = false;
};

}  // namespace morvalet::document
