#pragma once
// For tests: a chat client's socket on a real Unix stream socket in a
// temporary folder. Each connection is served in turn on the server's own
// thread by the test's script; helpers read and write frames and answer the
// handshake and activity requests as a chat client does.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"
#include "base/unique_fd.hpp"
#include "platform/json/reader.hpp"
#include "presence/activity.hpp"

namespace morvalet::presence::testing {

struct SeenFrame {
    std::uint32_t opcode = 0;
    std::string body;
    friend bool operator==(const SeenFrame&, const SeenFrame&) = default;
};

inline std::string frame_bytes(std::uint32_t opcode, std::string_view body, std::optional<std::uint32_t> length = {}) {
    std::string out;
    const std::uint32_t size = length.value_or(static_cast<std::uint32_t>(body.size()));
    for (std::uint32_t value : {opcode, size})
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
    out.append(body);
    return out;
}

// One accepted connection, as the chat client sees it.
class ChatPeer {
public:
    explicit ChatPeer(int fd) : fd_(fd) {}

    // The next whole frame, or none at the end of the stream or after 10 s.
    std::optional<SeenFrame> read() {
        std::string header;
        if (!receive(header, 8)) return std::nullopt;
        SeenFrame frame;
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i) {
            frame.opcode |= static_cast<std::uint32_t>(static_cast<unsigned char>(header[i])) << (8 * i);
            length |= static_cast<std::uint32_t>(static_cast<unsigned char>(header[4 + i])) << (8 * i);
        }
        if (length > 65528 || !receive(frame.body, length)) return std::nullopt;
        return frame;
    }
    bool write_raw(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }
    bool write(std::uint32_t opcode, std::string_view body) { return write_raw(frame_bytes(opcode, body)); }
    // Waits until the client closes its end (or 10 s).
    void wait_for_end() {
        std::string ignored;
        while (receive(ignored, 1)) ignored.clear();
    }

private:
    bool receive(std::string& into, std::size_t size) {
        while (into.size() < size) {
            pollfd ready{fd_.get(), POLLIN, 0};
            if (::poll(&ready, 1, 10'000) <= 0) return false;
            char buffer[4096];
            const ssize_t got = ::recv(fd_.get(), buffer, std::min(sizeof buffer, size - into.size()), 0);
            if (got <= 0) return false;
            into.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }
    base::UniqueFd fd_;
};

// The string member `name` of a JSON object text, or none.
inline std::optional<std::string> string_member(std::string_view body, std::string_view name) {
    platform::json::Reader reader(body);
    if (!reader.begin_object("an object")) return std::nullopt;
    for (;;) {
        auto key = reader.next_key();
        if (!key || !*key) return std::nullopt;
        const bool match = **key == name;
        if (match && reader.peek() == platform::json::Kind::string) {
            auto text = reader.read_string();
            return text ? std::optional<std::string>(*text) : std::nullopt;
        }
        if (!reader.skip_value()) return std::nullopt;
    }
}

// Reads the handshake and says "READY"; false when no handshake came.
inline bool answer_handshake(ChatPeer& peer, std::vector<SeenFrame>* seen = nullptr) {
    auto frame = peer.read();
    if (!frame || frame->opcode != 0) return false;
    if (seen) seen->push_back(*frame);
    return peer.write(1, R"({"cmd":"DISPATCH","data":{"v":1},"evt":"READY"})");
}

// Serves like a chat client until the client goes: every frame is noted,
// each request is answered with its nonce, pings get their pongs.
inline void serve_like_chat_client(ChatPeer& peer, std::mutex& lock, std::vector<SeenFrame>& seen) {
    {
        std::vector<SeenFrame> handshake;
        const bool answered = answer_handshake(peer, &handshake);
        std::lock_guard hold(lock);
        seen.insert(seen.end(), handshake.begin(), handshake.end());
        if (!answered) return;
    }
    while (auto frame = peer.read()) {
        {
            std::lock_guard hold(lock);
            seen.push_back(*frame);
        }
        if (frame->opcode == 1) {
            const auto nonce = string_member(frame->body, "nonce").value_or("");
            peer.write(1, R"({"cmd":"SET_ACTIVITY","data":null,"evt":null,"nonce":")" + nonce + "\"}");
        } else if (frame->opcode == 3) {
            peer.write(4, frame->body);
        } else if (frame->opcode == 2) {
            return;
        }
    }
}

class ChatServer {
public:
    ChatServer(std::filesystem::path path, std::function<void(ChatPeer&)> serve)
        : path_(std::move(path)), serve_(std::move(serve)) {
        listening_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string& text = path_.native();
        if (!listening_ || text.size() >= sizeof address.sun_path) std::abort();
        std::memcpy(address.sun_path, text.data(), text.size());
        if (::bind(listening_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listening_.get(), 8) != 0)
            std::abort();
        int wake[2];
        if (::pipe2(wake, O_CLOEXEC) != 0) std::abort();
        wake_read_.reset(wake[0]);
        wake_write_.reset(wake[1]);
        thread_ = std::thread([this] { accept_connections(); });
    }
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;
    ~ChatServer() {
        wake_write_.reset();
        thread_.join();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    int connections() {
        std::lock_guard hold(lock_);
        return connections_;
    }

private:
    void accept_connections() {
        for (;;) {
            pollfd ready[2] = {{listening_.get(), POLLIN, 0}, {wake_read_.get(), POLLIN, 0}};
            if (::poll(ready, 2, -1) < 0) return;
            // A connection made before the server was told to end is still served.
            if ((ready[0].revents & POLLIN) == 0) return;
            const int fd = ::accept4(listening_.get(), nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            {
                std::lock_guard hold(lock_);
                ++connections_;
            }
            ChatPeer peer(fd);
            serve_(peer);
        }
    }

    std::filesystem::path path_;
    std::function<void(ChatPeer&)> serve_;
    base::UniqueFd listening_, wake_read_, wake_write_;
    std::mutex lock_;
    int connections_ = 0;
    std::thread thread_;
};

// A chat client that notes every frame, for tests to wait on what they
// expect and compare it.
class NotingChatClient {
public:
    explicit NotingChatClient(std::filesystem::path path)
        : server_(std::move(path), [this](ChatPeer& peer) { serve_like_chat_client(peer, lock_, seen_); }) {}

    // The frames seen once there are `count`, or at the hang deadline.
    std::vector<SeenFrame> frames(std::size_t count) {
        base::testing::eventually([&] {
            std::lock_guard hold(lock_);
            return seen_.size() >= count;
        }, std::chrono::milliseconds(10));
        std::lock_guard hold(lock_);
        return seen_;
    }
    int connections() { return server_.connections(); }

private:
    std::mutex lock_;
    std::vector<SeenFrame> seen_;
    ChatServer server_;
};

// A frame in a word or two: "handshake", "close", "ping", "pong", or a
// request as its activity's state ("null" for a clear) and its nonce.
inline std::string summary(const SeenFrame& frame) {
    switch (frame.opcode) {
    case 0: return "handshake";
    case 2: return "close";
    case 3: return "ping";
    case 4: return "pong";
    default: break;
    }
    const auto nonce = string_member(frame.body, "nonce").value_or("?");
    const auto at = frame.body.find("\"state\":\"");
    if (at == std::string::npos) return "null " + nonce;
    const auto from = at + 9;
    return frame.body.substr(from, frame.body.find('"', from) - from) + " " + nonce;
}

inline std::vector<std::string> summaries(const std::vector<SeenFrame>& frames) {
    std::vector<std::string> out;
    for (const auto& frame : frames) out.push_back(summary(frame));
    return out;
}

inline Activity making_music(std::string state) {
    Activity activity;
    activity.details = "Making music";
    activity.state = std::move(state);
    return activity;
}

}  // namespace morvalet::presence::testing
