#pragma once
// Watches the window a CLAP plug-in made for itself in floating mode, so
// that the host hears of its closing when the plug-in takes its window off
// the screen at the desktop's close and never reports it. The host has no
// hold on such a window: it finds it as a top-level window of this process
// (_NET_WM_PID) and listens, over a display connection of its own, for it
// being unmapped or destroyed. A window a window manager minimised
// (WM_STATE iconic) is not closed. Runs on the request loop's thread.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace morvalet::plugin_host {

class FloatingWindowWatch {
public:
    // A watch over the default display; none when there is no display to
    // be had (the plug-in's own report is all there is then).
    static std::unique_ptr<FloatingWindowWatch> open();

    FloatingWindowWatch(const FloatingWindowWatch&) = delete;
    FloatingWindowWatch& operator=(const FloatingWindowWatch&) = delete;
    ~FloatingWindowWatch();

    // Once a pass: true once the plug-in's window, seen on the screen, has
    // left it, for longer than a window manager takes to mark a window as
    // minimised, and is not minimised.
    bool gone();

private:
    FloatingWindowWatch() = default;
    void look_for_windows(std::chrono::steady_clock::time_point now);
    void read_events();
    bool any_minimised();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t pid_atom_ = 0;
    std::uint32_t state_atom_ = 0;  // 0 while no window manager made WM_STATE
    struct Watched {
        std::uint32_t window = 0;
        bool mapped = true;
    };
    std::vector<Watched> watched_;
    bool found_ = false;
    std::chrono::steady_clock::time_point next_look_{};
    std::chrono::steady_clock::time_point give_up_{};
    std::optional<std::chrono::steady_clock::time_point> off_screen_since_;
};

}  // namespace morvalet::plugin_host
