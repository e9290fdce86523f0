#pragma once
// The exchanges with the chat client: the handshake that opens a connection
// and the request that sets or clears the shown activity.
#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "presence/ipc_frame.hpp"

namespace morvalet::presence {

struct Activity;

// The first candidate whose handshake the chat client answered with
// "READY", its time-outs then set to `exchange_timeout`; none when every
// path failed or there is none. A socket served by another user's process
// is passed over before anything is sent on it.
std::optional<IpcSocket> connect_socket(const std::vector<std::filesystem::path>& candidates,
                                        std::string_view client_id, std::chrono::nanoseconds handshake_timeout,
                                        std::chrono::nanoseconds exchange_timeout);

// Sets the activity (none: clears it) for this process and waits for the
// answer that repeats the request's nonce, whatever its "evt" says. A
// failure leaves the socket open for its owner to close.
std::expected<void, FrameFailure> send_activity(IpcSocket& socket, const Activity* activity);

}  // namespace morvalet::presence
