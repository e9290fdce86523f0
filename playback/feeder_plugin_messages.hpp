#pragma once
// The feeder's handling of what the plug-in jobs and the studio say about
// bridged plug-ins.
#include "playback/feeder_state.hpp"

namespace morvalet::feeder {

void handle_plugin_catalogue(FeederState& state, message::PluginCatalogue received);
void handle_plugin_started(FeederState& state, message::PluginStarted received);
void handle_restart_plugin(FeederState& state, const message::RestartPlugin& received);
void handle_plugin_captured(FeederState& state, message::PluginCaptured received);
void handle_plugin_state_loaded(FeederState& state, message::PluginStateLoaded received);
void handle_open_plugin_window(FeederState& state, message::OpenPluginWindow received);

}  // namespace morvalet::feeder
