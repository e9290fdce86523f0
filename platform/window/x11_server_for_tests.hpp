#pragma once
// For tests: one private Xvfb server for the whole test program, started on
// first use on a display it chooses itself and killed when the program ends,
// and a plain xcb client beside the shell that plays the person and the other
// programs (XTest input, window managers' messages, clipboard owners).
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "base/hang_deadline_for_tests.hpp"
#include "platform/process/test_servers_for_tests.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::window_shell::testing {

// X11 key codes of the server's evdev keymap: the kernel's code plus 8.
constexpr std::uint8_t key_a = 30 + 8;
constexpr std::uint8_t key_b = 48 + 8;
constexpr std::uint8_t key_enter = 28 + 8;
constexpr std::uint8_t key_shift_left = 42 + 8;
constexpr std::uint8_t key_arrow_left = 105 + 8;
constexpr std::uint8_t key_space = 57 + 8;

class PrivateXServer {
public:
    // The display of the program's server (":N"), started on first use;
    // empty when Xvfb cannot be started.
    static const std::string& display() {
        static PrivateXServer server;
        return server.display_;
    }

    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    ~PrivateXServer() {
        if (keeper_ != nullptr) xcb_disconnect(keeper_);
    }

private:
    PrivateXServer() {
        // -terminate: the server ends when its last client leaves, so it
        // ends with the test program even when that is killed. The program
        // holds one connection of its own until it ends, so the server never
        // ends (or resets) between tests.
        auto server = process::testing::XvfbServer::start({"-terminate"}, "1280x1024x24");
        if (!server) return;
        server_ = std::move(*server);
        display_ = server_->display();
        keeper_ = xcb_connect(display_.c_str(), nullptr);
    }

    std::unique_ptr<process::testing::XvfbServer> server_;
    std::string display_;
    xcb_connection_t* keeper_ = nullptr;
};

// Points DISPLAY at the private server, so EventLoop::create finds it.
inline bool use_private_display() {
    const std::string& display = PrivateXServer::display();
    if (display.empty()) return false;
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("WAYLAND_SOCKET");
    return true;
}

// A second client of the private server.
class TestClient {
public:
    TestClient() {
        connection_ = xcb_connect(PrivateXServer::display().c_str(), nullptr);
        if (xcb_connection_has_error(connection_) == 0)
            screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~TestClient() { xcb_disconnect(connection_); }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool ok() const { return screen_ != nullptr; }
    xcb_connection_t* xcb() const { return connection_; }
    xcb_window_t root() const { return screen_->root; }

    xcb_atom_t atom(const char* name) const {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    // The bytes of a property, none when it is missing.
    std::optional<std::string> property(xcb_window_t window, xcb_atom_t property) const {
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 24),
            nullptr);
        if (reply == nullptr) return std::nullopt;
        std::optional<std::string> bytes;
        if (reply->type != XCB_ATOM_NONE) {
            const char* value = static_cast<const char*>(xcb_get_property_value(reply));
            bytes = std::string(value, value + xcb_get_property_value_length(reply));
        }
        std::free(reply);
        return bytes;
    }

    void send_client_message(xcb_window_t window, xcb_atom_t type, std::array<std::uint32_t, 5> data) const {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = type;
        for (std::size_t i = 0; i < 5; ++i) message.data.data32[i] = data[i];
        char bytes[32] = {};
        std::memcpy(bytes, &message, sizeof message);
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, bytes);
        xcb_flush(connection_);
    }

    // Waits until the window is shown on the screen; false when the hang
    // deadline passed first.
    bool wait_until_viewable(xcb_window_t window) const {
        return base::testing::eventually([&] {
            auto* reply = xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window),
                                                          nullptr);
            const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(reply);
            return viewable;
        });
    }

    // Input as a person gives it, through XTest.
    void key(std::uint8_t x11_keycode, bool press) const { fake(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, x11_keycode); }
    void button(std::uint8_t button, bool press) const {
        fake(press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button);
    }
    void move_pointer(std::int16_t x, std::int16_t y) const {
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), x, y, 0);
        xcb_flush(connection_);
    }
    void focus(xcb_window_t window) const {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }
    // Waits until the server has handled every request sent so far.
    void sync() const { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

private:
    void fake(std::uint8_t type, std::uint8_t detail) const {
        xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(connection_);
    }
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
};

// A loop on the private server; none, with the test failed, when the server
// or the loop cannot start.
inline std::unique_ptr<EventLoop> open_private_loop() {
    if (!use_private_display()) {
        ADD_FAILURE() << "Xvfb cannot be started";
        return nullptr;
    }
    auto loop = EventLoop::create();
    if (!loop) {
        ADD_FAILURE() << describe(loop.error());
        return nullptr;
    }
    return std::move(*loop);
}

}  // namespace morvalet::window_shell::testing
