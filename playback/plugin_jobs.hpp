#pragma once
// The feeder's plug-in jobs, each the body of a detached thread of its own so
// that the feeder never waits for a plug-in host: starting a plug-in, giving
// a running one its saved state, capturing its state after a change (these
// three are declared with their jobs in the feeder's state), and showing or
// hiding its window. Each reports only through the feeder channel.
#include <memory>

#include "playback/feeder_state.hpp"

namespace morvalet::feeder {

// What a "plugin window" thread is given.
struct WindowJob {
    WindowRequest request;
    FeederSender sender;  // may be empty: a failure then goes unreported
    std::shared_ptr<bridge::Bridge> bridge;
    model::ObjectId device;  // whose window it is
};

// "plugin window": shows or hides the plug-in's own window; a failure comes
// back as a PluginNotice with the bridge's text, which for a show also says
// that the window is not on screen.
void plugin_window_job(WindowJob job);

}  // namespace morvalet::feeder
