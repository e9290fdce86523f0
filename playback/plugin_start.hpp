#pragma once
// Starting one plug-in of the song in a host process of its own and giving
// it back the settings the song saved for it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "plugins/bridge.hpp"
#include "units/content_hash.hpp"

namespace morvalet::plugins {

// A running bridge whose plug-in has `saved_state` back (none: nothing to
// give, and the store is never looked at), or the failure text. A bridge
// that started but could not take its state is shut down before this
// returns. The store folder must be there already: a folder that is gone is
// never made again here, and counts as none.
base::Result<std::shared_ptr<bridge::Bridge>, std::string> start_with_state(
    const bridge::BridgeLaunch& launch, const std::optional<std::filesystem::path>& store_folder,
    const std::optional<units::ContentHash>& saved_state);

}  // namespace morvalet::plugins
