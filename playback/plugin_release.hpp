#pragma once
// Letting go of bridged plug-ins the song no longer plays. Dropping the last
// holder of a bridge waits for its host process to quit, so the feeder hands
// the handle to a thread of its own and goes on at once.
#include <memory>
#include <set>
#include <vector>

#include "model/object_id.hpp"
#include "playback/feeder_tables.hpp"

namespace morvalet::feeder {

// Drops `bridge` on a detached thread "plugin release"; when no thread can be
// started, here.
void release_plugin(std::shared_ptr<bridge::Bridge> bridge);

// The body of "plugin release": when this was the last holder, the bridge
// shuts its host down.
void plugin_release_job(std::shared_ptr<bridge::Bridge> bridge);

// The devices of the plug-ins table that are not wanted, in key order.
std::vector<model::ObjectId> plugins_not_wanted(
    const std::map<model::ObjectId, PluginEntry>& plugins, const std::set<model::ObjectId>& wanted);

}  // namespace morvalet::feeder
