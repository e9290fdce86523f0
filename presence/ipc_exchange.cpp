/*
 * Opens and uses the Unix-socket link to a chat client. connect_socket tries each candidate path
 * in turn; connect_one connects under the handshake timeout, checks that the peer runs as the same
 * user, sends the handshake and waits for READY, then switches to the exchange timeout.
 * send_activity sends one SET_ACTIVITY request, carrying the activity or null to clear it, and
 * reads frames until a reply carries its nonce. Both reading loops answer pings, skip other
 * frames, and give up after a fixed number of frames, on a close, or on a read failure.
 */
#include "presence/ipc_exchange.hpp"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/json/writer.hpp"
#include "presence/activity.hpp"

namespace morvalet::presence {

namespace ipc_exchange {

// A chat client that keeps sending other frames is not waited for forever.
constexpr int frames_per_exchange = 16;

// The longest path a Unix socket address holds with its terminating NUL.
constexpr std::size_t longest_socket_path = sizeof(sockaddr_un{}.sun_path) - 1;

// Converts to microseconds, truncating: 2.5 s gives tv_sec 2 and tv_usec 500000. One value bounds
// both receiving and sending.
bool set_timeouts(int fd, std::chrono::nanoseconds timeout) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
    timeval value{};
    value.tv_sec = static_cast<time_t>(micros / 1'000'000);
    value.tv_usec = static_cast<suseconds_t>(micros % 1'000'000);
    return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value) == 0 &&
           ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value) == 0;
}

// The socket's folder may be one every user can write to (/tmp): the
// project's name goes only to a chat client of the same user.
bool same_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

// Produces {"client_id":...,"v":1}, the first frame written on each connection.
std::string handshake_body(std::string_view client_id) {
    std::string out;
    platform::json::Writer json(out);
    json.begin_object().key("client_id").write_string(client_id).key("v").write_integer(1).end_object();
    return out;
}

// The nonce is written as a JSON string, and send_activity compares each reply's nonce with that
// same decimal text.
std::string request_body(const Activity* activity, std::uint64_t nonce) {
    std::string out;
    platform::json::Writer json(out);
    json.begin_object().key("args").begin_object().key("activity");
    if (activity)
        json.write_raw(activity_json(*activity));
    else
        json.write_null();
    json.key("pid").write_integer(static_cast<std::int64_t>(::getpid())).end_object();
    json.key("cmd").write_string("SET_ACTIVITY").key("nonce").write_string(std::to_string(nonce)).end_object();
    return out;
}

// Reads until the chat client says "READY"; pings are answered on the way.
bool handshake_answered(IpcSocket& socket) {
    for (int i = 0; i < frames_per_exchange; ++i) {
        auto frame = read_frame(socket);
        if (!frame) return false;
        switch (static_cast<Opcode>(frame->opcode)) {
        case Opcode::frame: {
            const ReplyBody reply = read_reply_body(frame->body);
            if (!reply.json) return false;
            // Events other than READY and ERROR are skipped and count toward the frame limit.
            if (reply.evt == "READY") return true;
            if (reply.evt == "ERROR") return false;
            break;
        }
        case Opcode::close:
            return false;
        case Opcode::ping:
            if (!write_pong(socket, frame->body)) return false;
            break;
        case Opcode::handshake:
        case Opcode::pong:
            break;
        }
    }
    return false;
}

std::optional<IpcSocket> connect_one(const std::filesystem::path& path, std::string_view client_id,
                                     std::chrono::nanoseconds handshake_timeout,
                                     std::chrono::nanoseconds exchange_timeout) {
    IpcSocket socket{base::UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)), 0};
    if (!socket.fd) return std::nullopt;
    const std::string& text = path.native();
    // A path longer than longest_socket_path would leave no room for the terminating NUL, and an
    // embedded NUL would cut the path short, so either rejects this candidate.
    if (text.size() > longest_socket_path || text.find('\0') != std::string::npos) return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.data(), text.size());
    // Set before connecting: a chat client that stopped accepting, its
    // queue full, would otherwise hold the connect, and the thread, forever.
    if (!set_timeouts(socket.fd.get(), handshake_timeout)) return std::nullopt;
    int connected;
    // connect is retried when a signal interrupts it; any other failure ends this candidate.
    do {
        connected = ::connect(socket.fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0) return std::nullopt;
    // Checked before the handshake is written, so a client run by another user never receives the
    // client id.
    if (!same_user(socket.fd.get())) return std::nullopt;
    if (!write_frame(socket, Opcode::handshake, handshake_body(client_id))) return std::nullopt;
    if (!handshake_answered(socket)) return std::nullopt;
    // From here on, reads and writes wait at most the exchange timeout rather than the handshake
    // timeout.
    if (!set_timeouts(socket.fd.get(), exchange_timeout)) return std::nullopt;
    return socket;
}

}  // namespace ipc_exchange

std::optional<IpcSocket> connect_socket(const std::vector<std::filesystem::path>& candidates,
                                        std::string_view client_id, std::chrono::nanoseconds handshake_timeout,
                                        std::chrono::nanoseconds exchange_timeout) {
    for (const auto& path : candidates)
        if (auto socket = ipc_exchange::connect_one(path, client_id, handshake_timeout, exchange_timeout))
            return socket;
    return std::nullopt;
}

std::expected<void, FrameFailure> send_activity(IpcSocket& socket, const Activity* activity) {
    // The counter belongs to the socket and starts at 0, so the first request on each connection
    // carries "1".
    const std::string nonce = std::to_string(++socket.nonce_counter);
    if (auto written = write_frame(socket, Opcode::frame, ipc_exchange::request_body(activity, socket.nonce_counter));
        !written)
        return written;
    for (int i = 0; i < ipc_exchange::frames_per_exchange; ++i) {
        auto frame = read_frame(socket);
        if (!frame) return std::unexpected(frame.error());
        switch (static_cast<Opcode>(frame->opcode)) {
        case Opcode::frame:
            // Any reply bearing this nonce counts as the answer, whatever its content. Replies
            // with other nonces, such as late ones to earlier requests, are skipped.
            if (read_reply_body(frame->body).nonce == nonce) return {};
            break;
        case Opcode::close:
            return std::unexpected(FrameFailure::closed);
        case Opcode::ping:
            if (auto pong = write_pong(socket, frame->body); !pong) return pong;
            break;
        case Opcode::handshake:
        // Pongs to keep_alive's pings, which it never waits for, are read and dropped here.
        case Opcode::pong:
            break;
        }
    }
    // Sixteen frames without the matching reply end the exchange as unanswered.
    return std::unexpected(FrameFailure::unanswered);
}

}  // namespace morvalet::presence
