#pragma once
// For tests: the servers they start (Xvfb, dbus-daemon, …) are awaited by
// the signal each gives when it is ready, never for a set time, and for no
// longer than the hang deadline. Xvfb names its display on a pipe once it
// takes connections (-displayfd); dbus-daemon prints its address once it
// listens.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"
#include "base/unique_fd.hpp"
#include "platform/process/process.hpp"

namespace morvalet::process::testing {

// The next line `fd` gives (without its newline), keeping what follows in
// `pending`; none when the pipe ends or `limit` passes first.
inline std::optional<std::string> read_line_within(int fd, std::string& pending, std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (const auto end = pending.find('\n'); end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds(0)) return std::nullopt;
        pollfd entry{fd, POLLIN, 0};
        // Waits a second at most at a time, so a signal that ends a poll
        // early costs nothing.
        if (::poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), 1000))) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

// The line a server writes when it is ready, awaited for the hang deadline.
inline std::optional<std::string> readiness_line(int fd) {
    std::string pending;
    return read_line_within(fd, pending, base::testing::hang_deadline());
}

// An Xvfb server on a display it chose itself, killed when this goes.
class XvfbServer {
public:
    // Starts Xvfb with `options` (e.g. "-terminate", or "-noreset") on one
    // screen of `screen` ("1280x1024x24") and waits until it takes
    // connections. The error says what failed.
    static std::expected<std::unique_ptr<XvfbServer>, std::string> start(std::vector<std::string> options,
                                                                          const std::string& screen) {
        std::vector<std::string> arguments{"-displayfd", "1", "-nolisten", "tcp"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(), {"-screen", "0", screen});
        // What the server says on its standard error goes nowhere: a pipe
        // nobody reads would stop it once full.
        auto child = Child::start({program, arguments, Input::null_device, true, false, true});
        if (!child) return std::unexpected("Xvfb does not start: " + describe(child.error()));
        std::unique_ptr<XvfbServer> server(new XvfbServer);
        server->output_ = child->take_output();
        server->child_ = std::move(*child);
        const auto number = readiness_line(server->output_.get());
        if (!number || number->empty()) return std::unexpected(std::string("Xvfb named no display"));
        server->display_ = ":" + *number;
        return server;
    }

    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N".
    const std::string& display() const { return display_; }
    Child& child() { return child_; }
    // Kills the server and waits for it (nothing once it has gone).
    void stop() {
        if (child_.pid() > 0 && !child_.ended()) {
            (void)child_.kill();
            (void)child_.wait();
        }
    }

    static constexpr const char* program = "/usr/bin/Xvfb";

private:
    XvfbServer() = default;
    Child child_;
    base::UniqueFd output_;
    std::string display_;
};

}  // namespace morvalet::process::testing
