/*
 * Declares the Wayland implementation of Window. It can be built only through create, and it
 * shares the display connection and cursor with its creator through shared_ptr. Protocol events
 * reach it through static callbacks that match the C listener signatures. The window keeps a
 * logical size and a scale, and exposes the resulting pixel size through inner_size. Redraws are a
 * flag: request_redraw sets it and take_redraw_request consumes it.
 */
#pragma once
// One top-level Wayland window of the shell: an xdg-shell toplevel with its
// decoration, its scale (the outputs it is on, or the compositor's
// fractional preference drawn through a viewport) and the EGL window that
// GL draws through.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/window/wayland_display.hpp"
#include "platform/window/window_shell.hpp"

// Opaque protocol types; the header holds only pointers to them, so their definitions are not
// needed here.
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct wl_egl_window;
struct zwp_text_input_v3;
struct xdg_activation_token_v1;

namespace morvalet::window_shell {

class WaylandCursor;

class WaylandWindow final : public Window {
public:
    static ShellResult<std::shared_ptr<WaylandWindow>> create(std::shared_ptr<WaylandDisplay> display,
                                                              std::shared_ptr<WaylandCursor> cursor,
                                                              const WindowAttributes& attributes);
    ~WaylandWindow() override;
    // Copying is forbidden because each instance holds raw pointers to its own protocol objects.
    WaylandWindow(const WaylandWindow&) = delete;
    WaylandWindow& operator=(const WaylandWindow&) = delete;

    wl_surface* surface() const { return surface_; }
    // Returns the flag and clears it in one step, so one request_redraw is seen as true by a
    // single call; a second call returns false until another request.
    bool take_redraw_request() { return std::exchange(redraw_requested_, false); }
    bool redraw_requested() const { return redraw_requested_; }
    // A change of the outputs the window is on or of the compositor's
    // preferred scale: the new factor takes effect at once.
    void scale_may_have_changed();

    WindowFrame frame() const override;
    PhysicalSize inner_size() const override { return physical_; }
    double scale_factor() const override { return scale_; }
    std::optional<Monitor> current_monitor() const override;
    // Always Unknown here; this window reports no theme.
    Theme theme() const override { return Theme::Unknown; }
    bool is_maximized() const override { return maximized_; }
    void set_visible(bool visible) override;
    void request_redraw() override { redraw_requested_ = true; }
    void set_cursor(CursorShape shape) override;
    void drag_window() override;
    void drag_resize_window(ResizeEdge edge) override;
    void set_minimized(bool minimized) override;
    void set_maximized(bool maximized) override;
    void focus_window() override;
    void set_ime_allowed(bool allowed) override;
    void set_ime_cursor_area(double x, double y, double width, double height) override;
    // Nothing to do before presenting on this platform.
    void pre_present_notify() override {}
    std::vector<const char*> vulkan_instance_extensions() const override;
    std::expected<VkSurfaceKHR, std::string> create_vulkan_surface(VkInstance instance) const override;
    NativePlatform native_platform() const override { return NativePlatform::Wayland; }
    void* native_display() const override { return display_->display; }
    // Reads 0 while egl_window_ is still null.
    std::uintptr_t native_window() const override { return reinterpret_cast<std::uintptr_t>(egl_window_); }

private:
    // Private so every window goes through create, which can report a ShellError instead of
    // returning a half-built object.
    WaylandWindow(std::shared_ptr<WaylandDisplay> display, std::shared_ptr<WaylandCursor> cursor)
        : display_(std::move(display)), cursor_(std::move(cursor)) {}
    void apply_size_and_scale();
    // Static so they fit the C callback tables; the window arrives through the data pointer.
    static void handle_enter(void* data, wl_surface* surface, wl_output* output);
    static void handle_leave(void* data, wl_surface* surface, wl_output* output);
    static void handle_surface_configure(void* data, xdg_surface* surface, std::uint32_t serial);
    static void handle_toplevel_configure(void* data, xdg_toplevel* toplevel, std::int32_t width,
                                          std::int32_t height, wl_array* states);
    static void handle_toplevel_close(void* data, xdg_toplevel* toplevel);
    static void handle_decoration_configure(void* data, zxdg_toplevel_decoration_v1* decoration, std::uint32_t mode);
    static void handle_preferred_scale(void* data, wp_fractional_scale_v1* scale, std::uint32_t scale_120);
    // The input method's text input, enabled while the window has it and
    // input methods are allowed.
    void update_text_input();
    static void text_input_enter(void* data, zwp_text_input_v3* input, wl_surface* surface);
    static void text_input_leave(void* data, zwp_text_input_v3* input, wl_surface* surface);
    static void text_input_preedit(void* data, zwp_text_input_v3* input, const char* text, std::int32_t begin,
                                   std::int32_t end);
    static void text_input_commit(void* data, zwp_text_input_v3* input, const char* text);
    // Delete-surrounding-text requests are ignored.
    static void text_input_delete(void*, zwp_text_input_v3*, std::uint32_t, std::uint32_t) {}
    static void text_input_done(void* data, zwp_text_input_v3* input, std::uint32_t serial);
    static void activation_done(void* data, xdg_activation_token_v1* token, const char* text);

    std::shared_ptr<WaylandDisplay> display_;
    std::shared_ptr<WaylandCursor> cursor_;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdg_surface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    wp_fractional_scale_v1* fractional_scale_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    wl_egl_window* egl_window_ = nullptr;
    zwp_text_input_v3* text_input_ = nullptr;
    xdg_activation_token_v1* activation_token_ = nullptr;
    // The outputs the surface has entered; scale_may_have_changed draws on them when no fractional
    // preference is known.
    std::vector<wl_output*> entered_;

    bool ime_allowed_ = false;
    bool text_input_entered_ = false;
    bool text_input_enabled_ = false;
    // An integer rectangle with a defaulted ==, so the wanted area can be compared with the last
    // one sent.
    struct Area {
        std::int32_t x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const Area&, const Area&) = default;
    };
    std::optional<Area> ime_area_;
    std::optional<Area> ime_area_sent_;
    // Held back until text_input_done, because text-input-v3 applies preedit and commit only on
    // its done event.
    std::optional<std::string> pending_preedit_;
    std::optional<std::string> pending_commit_;
    // The preedit last reported, kept to tell a real change from a repeat.
    std::string shown_preedit_;

    bool configured_ = false;
    bool server_decorated_ = false;
    bool maximized_ = false;
    bool redraw_requested_ = false;
    double logical_width_ = 800;
    double logical_height_ = 600;
    std::int32_t pending_width_ = 0;
    std::int32_t pending_height_ = 0;
    bool pending_maximized_ = false;
    // In 120ths, as wp_fractional_scale_v1 gives it: 180 means a factor of 1.5.
    std::uint32_t preferred_scale_120_ = 0;  // none yet
    double scale_ = 1.0;
    // Starts consistent with scale_ 1.0, so 800×600 logical equals 800×600 physical until the
    // first configure or scale change.
    PhysicalSize physical_{800, 600};
};

}  // namespace morvalet::window_shell
