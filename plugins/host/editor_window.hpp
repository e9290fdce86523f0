#pragma once
// The top-level X11 window a VST3 editor view is embedded in. The host owns
// the window (title, size, size limits, close button) over a display
// connection of its own, carries size changes between the person, the
// window and the view, and serves the view's run loop while it is open.
// Everything here runs on the request loop's thread.
#include <cstdint>
#include <memory>

#include "plugins/host/host_failure.hpp"
#include "plugins/host/vst3_plug_frame.hpp"
#include "plugins/host/vst3_reference.hpp"
#include "plugins/protocol/protocol.hpp"

struct xcb_connection_t;

namespace morvalet::plugin_host {

// A side outside 1..max_window_side gives the window this size instead.
inline constexpr std::uint32_t fallback_window_width = 640;
inline constexpr std::uint32_t fallback_window_height = 400;
inline constexpr std::uint32_t max_window_side = 16384;

// The short text for an xcb connection error code, for the {} of the
// display failure.
const char* display_failure_text(int xcb_error);

class EditorWindow {
public:
    // Makes the controller's editor view and shows it in a new window, or
    // gives the failed reply's text; nothing is left behind on failure.
    static HostResult<std::unique_ptr<EditorWindow>> open(vst3::IEditController* controller,
                                                          const protocol::Request::ShowWindow& request);

    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;
    // Closes the window when close has not been called yet.
    ~EditorWindow();

    // One pass of the request loop: the view's timers and descriptors, its
    // own resize request, then the display's events. True when the person
    // closed the window in this pass; it is closed then.
    bool serve();

    // Gives the window a new size (640 x 400 for a side out of range);
    // nothing happens when it already has it.
    void resize(std::uint32_t width, std::uint32_t height);
    // Writes WM_NORMAL_HINTS: min = max = the current size for a fixed
    // window, all zero for a resizable one.
    void set_size_hints();
    // Takes the view out of the window and frees the window.
    void close();
    // Destroys the X11 window and closes the display connection.
    void destroy();

    bool is_closed() const { return !connection_; }

private:
    EditorWindow() = default;

    void serve_timers();
    void serve_descriptors();
    void serve_resize_request();
    void serve_display_events();
    void handle_resize_event(std::uint32_t width, std::uint32_t height);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
    std::uint32_t delete_atom_ = 0;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    bool resizable_ = false;
    bool closed_ = false;
    bool view_attached_ = false;
    vst3::Reference<vst3::IPlugView> view_;
    vst3::Reference<vst3::PlugFrame> frame_;
};

}  // namespace morvalet::plugin_host
