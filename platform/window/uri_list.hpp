#pragma once
// Reading a dropped "text/uri-list": the local files it names.
#include <filesystem>
#include <string_view>
#include <vector>

namespace morvalet::window_shell {

// The paths of the file:// URIs of the list, percent-decoded, in list order.
// Comment lines, URIs of other schemes, files on other hosts and URIs that
// do not decode to an absolute path without NUL bytes are left out.
std::vector<std::filesystem::path> file_paths_of_uri_list(std::string_view list);

}  // namespace morvalet::window_shell
