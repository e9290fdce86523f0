#pragma once
// Finding the plug-in host program and the plug-in files of the computer.
// Only reads the file system and the environment; nothing here fails.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/protocol/protocol.hpp"

namespace morvalet::host {

using protocol::PluginFormat;

// MORVALET_PLUGIN_HOST as given; else "morvalet-plugin-host" beside the
// running program, then in the folder above, where it is a regular file
// after links. `executable` stands in for the running program's path.
std::optional<std::string> find_host_program();
std::optional<std::string> find_host_program_beside(std::string_view executable);

// The computer's own plug-in folders of one format, in search order.
std::vector<std::string> plugin_folders(PluginFormat format);

// Adds the entries of `folder` and of its sub-folders, down to `depth`
// levels below it, whose names end in "." and `extension` (ASCII case
// ignored). A match is listed whatever it is and never entered.
void collect_plugin_files(const std::string& folder, std::string_view extension, int depth,
                          std::vector<std::string>& found);

// Every CLAP and VST3 file or bundle in the extra folders and the
// computer's folders, sorted component by component, each path once.
std::vector<std::string> find_plugin_files(const std::vector<std::string>& extra_folders);

// The last component of `path` (the whole path without one), with bytes
// that are not UTF-8 replaced by U+FFFD.
std::string file_name_text(std::string_view path);

}  // namespace morvalet::host
