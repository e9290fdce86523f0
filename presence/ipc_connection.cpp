/*
 * Walks one connection toward showing `wanted`. tick compares socket, wanted and sent to choose
 * between connecting, a request, a ping and a close, and every path returns the wait before the
 * next tick. Any failed write or exchange goes to back_off, which drops the socket and forgets
 * sent, so the next connection sends the activity again.
 */
#include "presence/ipc_connection.hpp"

#include <algorithm>

#include "presence/ipc_exchange.hpp"

namespace morvalet::presence {

std::optional<std::chrono::nanoseconds> IpcConnection::tick(std::chrono::nanoseconds now) {
    if (socket) {
        // Already confirmed on this connection: only the keep-alive is due.
        if (wanted && sent && *wanted == *sent) return keep_alive(now);
        if (!wanted && !sent) {
            close();
            return std::nullopt;
        }
        return request(now);
    }
    if (!wanted) return std::nullopt;
    if (now < next_attempt) return next_attempt - now;
    socket = connect_socket(candidates, client_id, handshake_timeout, exchange_timeout);
    if (!socket) return back_off(now);
    // A new connection has confirmed nothing, so the activity must be sent again.
    sent.reset();
    last_contact = now;
    return request(now);
}

std::optional<std::chrono::nanoseconds> IpcConnection::request(std::chrono::nanoseconds now) {
    if (const auto wait = limiter.wait(now); wait > std::chrono::nanoseconds{0}) return wait;
    if (!send_activity(*socket, wanted ? &*wanted : nullptr)) return back_off(now);
    record_request(now);
    last_contact = now;
    // Only an answered request brings the reconnect wait back; a connection alone does not.
    reconnect_wait = reconnect_initial;
    sent = wanted;
    if (wanted) return keep_alive(now);
    close();
    return std::nullopt;
}

std::optional<std::chrono::nanoseconds> IpcConnection::keep_alive(std::chrono::nanoseconds now) {
    const auto deadline = last_contact + keepalive_interval;
    if (now < deadline) return deadline - now;
    // The pong is not waited for: the next exchange reads and skips it.
    if (!write_frame(*socket, Opcode::ping, "{}")) return back_off(now);
    last_contact = now;
    return keepalive_interval;
}

void IpcConnection::close() {
    if (socket) (void)write_frame(*socket, Opcode::close, "{}");
    socket.reset();
    sent.reset();
}

std::chrono::nanoseconds IpcConnection::back_off(std::chrono::nanoseconds now) {
    socket.reset();
    sent.reset();
    const auto waited = reconnect_wait;
    next_attempt = now + reconnect_wait;
    reconnect_wait = std::min(2 * reconnect_wait, reconnect_max);
    return waited;
}

void IpcConnection::shut_down() {
    wanted.reset();
    if (!socket) return;
    // Something was shown on this connection, so a clear is sent first.
    if (sent) (void)send_activity(*socket, nullptr);
    close();
}

}  // namespace morvalet::presence
