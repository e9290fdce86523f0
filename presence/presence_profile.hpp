#pragma once
// What a presence client is given when it starts: the fixed data it names
// itself with, and its timing.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace morvalet::presence {

// Fixed for the life of a client.
struct PresenceProfile {
    std::string client_id;    // the chat service's application number
    std::string website_url;  // with its scheme; the link of the activity's button
    std::optional<std::string> large_image;
};

// The client's timing; the studio always uses these values.
struct PresenceConfig {
    std::chrono::nanoseconds reconnect_initial = std::chrono::seconds(2);
    std::chrono::nanoseconds reconnect_max = std::chrono::seconds(30);
    std::size_t updates_per_window = 4;
    std::chrono::nanoseconds update_window = std::chrono::seconds(20);
    std::chrono::nanoseconds update_spacing = std::chrono::seconds(1);
    std::chrono::nanoseconds handshake_timeout = std::chrono::seconds(5);
    std::chrono::nanoseconds exchange_timeout = std::chrono::seconds(3);
    std::chrono::nanoseconds keepalive_interval = std::chrono::seconds(60);
    std::chrono::nanoseconds stop_wait = std::chrono::seconds(1);
};

}  // namespace morvalet::presence
