#include "application/studio/record/file_name_text.hpp"

#include "plugins/plugin_files.hpp"

namespace morvalet::application {

// The plug-in layer already words file names this way for its skipped files.
std::string file_name_text(const std::filesystem::path& path) { return host::file_name_text(path.native()); }

}  // namespace morvalet::application
