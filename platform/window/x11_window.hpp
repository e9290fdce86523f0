#pragma once
// One top-level X11 window of the shell, with what the loop keeps of it
// between events.
#include <memory>
#include <optional>

#include <xcb/xcb.h>

#include "platform/window/window_shell.hpp"
#include "platform/window/x11_connection.hpp"
#include "platform/window/x11_cursors.hpp"
#include "platform/window/x11_drop.hpp"
#include "platform/window/x11_input_method.hpp"

namespace morvalet::window_shell {

// What the loop knows of a window: its size and focus as last reported, and
// whether a redraw was asked for since the last one.
struct X11WindowState {
    PhysicalSize size;
    bool mapped = false;
    bool redraw_requested = false;
    bool focused = false;
    double reported_scale_factor = 1.0;
};

class X11Window final : public Window {
public:
    static ShellResult<std::shared_ptr<X11Window>> create(std::shared_ptr<X11Connection> connection,
                                                          std::shared_ptr<X11Cursors> cursors,
                                                          std::shared_ptr<X11InputMethod> input_method,
                                                          const WindowAttributes& attributes);
    ~X11Window() override;
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    xcb_window_t id() const { return id_; }
    X11WindowState& state() { return state_; }
    X11DropTarget& drop_target() { return drop_; }

    PhysicalSize inner_size() const override { return state_.size; }
    double scale_factor() const override { return connection_->scale_factor; }
    std::optional<Monitor> current_monitor() const override;
    Theme theme() const override { return Theme::Unknown; }
    bool is_maximized() const override;
    void set_visible(bool visible) override;
    void request_redraw() override { state_.redraw_requested = true; }
    void set_cursor(CursorShape shape) override;
    void drag_window() override;
    void drag_resize_window(ResizeEdge edge) override;
    void set_minimized(bool minimized) override;
    void set_maximized(bool maximized) override;
    void focus_window() override;
    // Served by the loop's X input method; without one, typed text comes
    // from the keyboard layout and its dead keys.
    void set_ime_allowed(bool allowed) override { input_method_->set_allowed(id_, allowed); }
    void set_ime_cursor_area(double x, double y, double width, double height) override;
    void pre_present_notify() override {}
    std::vector<const char*> vulkan_instance_extensions() const override;
    std::expected<VkSurfaceKHR, std::string> create_vulkan_surface(VkInstance instance) const override;
    void* native_display() const override { return connection_->display(); }
    std::uintptr_t native_window() const override { return id_; }

private:
    X11Window(std::shared_ptr<X11Connection> connection, std::shared_ptr<X11Cursors> cursors,
              std::shared_ptr<X11InputMethod> input_method, xcb_window_t id)
        : connection_(std::move(connection)),
          cursors_(std::move(cursors)),
          input_method_(std::move(input_method)),
          id_(id),
          drop_(*connection_, id) {}
    void move_resize(std::uint32_t direction);

    std::shared_ptr<X11Connection> connection_;
    std::shared_ptr<X11Cursors> cursors_;
    std::shared_ptr<X11InputMethod> input_method_;
    xcb_window_t id_;
    X11WindowState state_;
    X11DropTarget drop_;
    std::optional<CursorShape> cursor_;
};

}  // namespace morvalet::window_shell
