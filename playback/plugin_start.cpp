/*
 * Starts one plug-in's bridge and, when the song saved a state for it, reads that state's bytes
 * from the song's store and hands them to the plug-in. Every failure after the bridge has started
 * goes through one path that shuts the bridge down before the failure text comes back.
 */
#include "playback/plugin_start.hpp"

#include <chrono>
#include <system_error>

#include "storage/store.hpp"

namespace morvalet::plugins {

namespace {

using namespace std::chrono_literals;

// How long the plug-in is given to take back its saved state; passed to load_state.
constexpr auto state_limit = 10s;

std::string not_put_back(std::string_view why) {
    return "It could not be put back as the song has it: " + std::string(why) + ".";
}

// Opening a store makes its missing folders; a store folder that was
// removed is not the song's files any more, so it is left absent.
bool is_folder(const std::filesystem::path& path) {
    // With an error code, a path that cannot be checked counts as not a folder instead of
    // throwing.
    std::error_code failed;
    return std::filesystem::is_directory(path, failed);
}

}  // namespace

base::Result<std::shared_ptr<bridge::Bridge>, std::string> start_with_state(
    const bridge::BridgeLaunch& launch, const std::optional<std::filesystem::path>& store_folder,
    const std::optional<units::ContentHash>& saved_state) {
    auto started = bridge::Bridge::start(launch);
    if (!started) return base::fail(std::move(started.error().text));
    std::shared_ptr<bridge::Bridge> plugin = std::move(*started);
    if (!saved_state) return plugin;

    // Shuts the host down first, so the host has ended by the time the failure reaches the caller.
    auto refuse = [&](std::string text) -> base::Result<std::shared_ptr<bridge::Bridge>, std::string> {
        plugin->shut_down();
        plugin.reset();
        return base::fail(std::move(text));
    };
    // A missing path and a removed folder give the same text.
    if (!store_folder || !is_folder(*store_folder)) return refuse(not_put_back("the song's files are not open"));
    auto store = store::Store::open(*store_folder);
    if (!store) return refuse(not_put_back("its saved settings could not be read"));
    auto bytes = store->read_file(*saved_state);
    if (!bytes) return refuse(not_put_back("its saved settings could not be read"));
    // The bridge's own failure text is passed on as it is, without the put-back wording.
    if (auto loaded = plugin->load_state(*bytes, state_limit); !loaded)
        return refuse(std::move(loaded.error().text));
    return plugin;
}

}  // namespace morvalet::plugins
