#include "plugins/host/parameter_event.hpp"

namespace morvalet::plugin_host {

void append_parameter_replies(ring::Receiver<ParameterEvent>& events, std::vector<protocol::Reply>& replies) {
    while (auto event = events.try_receive()) {
        std::visit([&](const auto& reported) { replies.push_back(protocol::Reply{reported}); }, event->value);
    }
}

}  // namespace morvalet::plugin_host
