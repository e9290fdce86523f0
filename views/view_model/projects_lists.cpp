/*
 * Turns a project file's path into the name the projects lists show.
 */
#include "views/view_model/projects_lists.hpp"

#include "base/utf8.hpp"

namespace morvalet::studio {

std::string project_name_from_file(const std::filesystem::path& file) {
    return base::lossy_utf8(file.filename().stem().native());
}

}  // namespace morvalet::studio
