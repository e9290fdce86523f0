#pragma once
// How the studio names a file or folder in its messages.
#include <filesystem>
#include <string>

namespace morvalet::application {

// The path's last component as text, else the whole path; bytes that are
// not UTF-8 become U+FFFD.
std::string file_name_text(const std::filesystem::path& path);

}  // namespace morvalet::application
