#pragma once
// What the plug-in side reports about its parameters by itself: a value it
// moved, or a drag begun or ended in its own window. The request loop
// passes each on as the reply of the same name.
#include <variant>
#include <vector>

#include "platform/ring/channel.hpp"
#include "plugins/protocol/protocol.hpp"

namespace morvalet::plugin_host {

struct ParameterEvent {
    std::variant<protocol::Reply::Moved, protocol::Reply::Gesture> value;
    friend bool operator==(const ParameterEvent&, const ParameterEvent&) = default;
};

// Every event waiting, without waiting, in arrival order.
void append_parameter_replies(ring::Receiver<ParameterEvent>& events, std::vector<protocol::Reply>& replies);

}  // namespace morvalet::plugin_host
