#pragma once
// known-projects.json: for every project identity, the folder where this
// computer last saw that project. Reading never fails; writing refuses to
// replace a list made by a newer program.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/result.hpp"
#include "document/io_error.hpp"

namespace morvalet::document {

// Identity text to folder, keys in byte order.
using ProjectPlaces = std::map<std::string, std::filesystem::path, std::less<>>;

inline constexpr const char* newer_project_places_notice =
    "the list of where each project is was made with a newer Morvalet; this one leaves it as it "
    "is, and may not notice a copied project folder";

// The list, and the notice for the user when there is one. A missing,
// unreadable or damaged file is an empty list without a notice, and the file
// is left where it is.
std::pair<ProjectPlaces, std::optional<std::string>> read_project_places(
    const std::filesystem::path& path);

base::Status<IoError> write_project_places(const ProjectPlaces& places,
                                           const std::filesystem::path& path);

// Sets the identity's folder, made canonical when the system can resolve it.
void note_project_place(ProjectPlaces& places, std::string_view identity,
                        const std::filesystem::path& folder);

}  // namespace morvalet::document
