/*
 * Prepares the plug-in side of a run. It finds the host program, takes the cache folder from the
 * home folders, and makes each --plugins folder absolute. It then refreshes the catalogue file in
 * the cache, showing each scanned file on a terminal line. The host is looked for first, so a
 * missing host fails with no_plugin_host_text before any folder or catalogue work.
 * song_has_plugins is the test that decides whether a song needs this at all.
 */
#include "cli/plugins.hpp"

#include <system_error>

#include <fmt/format.h>

#include "cli/opening.hpp"
#include "cli/terminal_line.hpp"
#include "plugins/catalogue.hpp"
#include "plugins/plugin_files.hpp"

namespace morvalet::cli {

base::Result<PluginSetup, std::string> open_plugins(const Options& options, const std::filesystem::path& store_folder) {
    const auto host_program = host::find_host_program();
    if (!host_program) return base::fail(std::string(no_plugin_host_text));
    const auto folders = MORVALET_TRY(home_folders(options));

    const std::string catalogue_path = (folders.cache / "plugins.json").string();
    // The catalogue keeps the files' paths: folders given relative to where
    // the program was started would mean other files in the next run.
    std::vector<std::string> extra_folders;
    for (const std::string& folder : options.plugins) {
        std::error_code unknown;
        // The overload taking an error code does not throw; if it fails, the folder is kept as it
        // was given.
        const auto absolute = std::filesystem::absolute(folder, unknown);
        // Normalising removes "." and ".." parts, so "/work/./x/../plugins" is stored as
        // "/work/plugins".
        extra_folders.push_back(unknown ? folder : absolute.lexically_normal().string());
    }

    // The TerminalLine exists only for the length of the scan and is destroyed as soon as
    // refresh_with returns.
    catalogue::Catalogue found = [&] {
        TerminalLine line;
        return catalogue::refresh_with(*host_program, catalogue_path, extra_folders, catalogue::scan_limit,
                                       [&line](const std::string& file) {
                                           line.show(fmt::format("scanning {}", host::file_name_text(file)));
                                           return true;
                                       });
    }();
    return PluginSetup{*host_program, std::move(found), store_folder};
}

bool song_has_plugins(const model::ProjectRecord& song) {
    // Stops at the first device with a plug-in; a song with no devices gives false.
    for (const auto& [id, device] : song.devices)
        if (device.plugin) return true;
    return false;
}

}  // namespace morvalet::cli
