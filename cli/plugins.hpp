#pragma once
// Getting ready to run the plug-ins of a song: the host program, the
// catalogue of this computer's plug-in files and the store their saved
// states are in.
#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "cli/options.hpp"
#include "playback/offline_render.hpp"

namespace morvalet::cli {

using PluginSetup = offline::PluginSetting;

inline constexpr const char* no_plugin_host_text =
    "the song has plugins, and the program that runs them is not beside this one";

// Only songs that hold a plug-in ask for this.
base::Result<PluginSetup, std::string> open_plugins(const Options& options, const std::filesystem::path& store_folder);

// Whether any device of the song is a plug-in.
bool song_has_plugins(const model::ProjectRecord& song);

}  // namespace morvalet::cli
