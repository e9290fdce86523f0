#include "plugins/host/parameter_event.hpp"

namespace morvalet::plugin_host {

// g++ 12 reports members of the reply's other alternatives (strings and
// lists) as maybe uninitialised when a Moved or Gesture reply is moved into
// the list; only the alternative held is ever read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
void append_parameter_replies(ring::Receiver<ParameterEvent>& events, std::vector<protocol::Reply>& replies) {
    while (auto event = events.try_receive()) {
        std::visit([&](const auto& reported) { replies.push_back(protocol::Reply{reported}); }, event->value);
    }
}
#pragma GCC diagnostic pop

}  // namespace morvalet::plugin_host
