/*
 * Creates one xdg-shell toplevel window on a shared Wayland display connection and keeps its size,
 * scale, maximised state and input-method state in step with the compositor. create makes the
 * surface and its role objects. It adds the fractional-scale, viewport, decoration and text-input
 * objects only when the display offers them, then blocks until the first configure is
 * acknowledged. The static handle_*, text_input_* and activation_done callbacks get the window as
 * listener data; they update its fields and push WindowEvents onto the display's shared event
 * list. scale_may_have_changed feeds apply_size_and_scale, which turns logical size and scale into
 * the EGL window's pixel size and the surface's buffer scale or viewport. The move, resize,
 * minimise, maximise and activation requests are each flushed as soon as they are made.
 */
#include "platform/window/wayland_window.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <poll.h>

#include <vulkan/vulkan_core.h>
#include <vulkan/vulkan_wayland.h>
#include <wayland-egl.h>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/window/wayland_cursor.hpp"
#include "text-input-unstable-v3-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace morvalet::window_shell {

namespace wayland_window {

// Rounds logical times scale to whole pixels and keeps the result in 1..32767; NaN, infinity and
// anything that rounds below 1 give 1. For example, 800 at 1.5 gives 1200, and 0.4 at 1 rounds to
// 0 and so gives 1.
std::uint32_t physical_side(double logical, double scale) {
    const double side = std::round(logical * scale);
    if (!std::isfinite(side) || side < 1) return 1;
    return static_cast<std::uint32_t>(std::min(side, 32767.0));
}

// Waits up to the deadline for the compositor's answers, dispatching them.
bool dispatch_until(wl_display* display, const bool& done, std::chrono::steady_clock::time_point deadline) {
    // `done` is a reference to a flag that a callback sets during dispatch, such as configured_,
    // so it is checked again after each dispatch. The result is false when the connection fails or
    // the deadline passes first.
    while (!done) {
        // Events already queued are handled first, since they may be the very answer awaited.
        if (wl_display_dispatch_pending(display) < 0) return false;
        if (done) break;
        // prepare_read refuses while events sit in the queue, so those are dispatched until the
        // read can be prepared.
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0) return false;
        // Flushed before waiting so the compositor has the requests it is meant to answer.
        wl_display_flush(display);
        // Rounded up, so a deadline 0.3 ms away still polls for 1 ms instead of giving up early.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            // A prepared read must be cancelled before returning, or the display stays in the
            // prepared state.
            wl_display_cancel_read(display);
            return false;
        }
        pollfd watched{wl_display_get_fd(display), POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(left)) > 0) {
            // read_events only moves what arrived into the queues; the next pass of the loop
            // dispatches it.
            if (wl_display_read_events(display) < 0) return false;
        } else {
            // A timeout or a poll error cancels the read, and the loop checks the deadline again
            // before waiting once more.
            wl_display_cancel_read(display);
        }
    }
    return true;
}

}  // namespace wayland_window

ShellResult<std::shared_ptr<WaylandWindow>> WaylandWindow::create(std::shared_ptr<WaylandDisplay> display,
                                                                  std::shared_ptr<WaylandCursor> cursor,
                                                                  const WindowAttributes& attributes) {
    // The listeners below all get `&w` as their data; the window lives on the heap under this
    // shared_ptr, so that address holds for the window's life.
    std::shared_ptr<WaylandWindow> window(new WaylandWindow(display, std::move(cursor)));
    WaylandWindow& w = *window;
    // Non-finite sizes and sizes under 1 fall back to 800 by 600.
    w.logical_width_ = std::isfinite(attributes.logical_width) && attributes.logical_width >= 1 ? attributes.logical_width : 800;
    w.logical_height_ = std::isfinite(attributes.logical_height) && attributes.logical_height >= 1 ? attributes.logical_height : 600;
    // Before the window is on an output, the largest output's scale is the
    // best guess of where it will show.
    std::int32_t guess = 1;
    // With no outputs known, the guess stays 1.
    for (const auto& output : display->outputs) guess = std::max(guess, output.scale);
    w.scale_ = guess;

    w.surface_ = wl_compositor_create_surface(display->compositor);
    if (w.surface_ == nullptr) return std::unexpected(ShellError{"the Wayland compositor refused to make a surface"});
    // The listener tables are static and shared by every window; each window's own state reaches
    // the callbacks only through the data pointer.
    static const wl_surface_listener surface_listener = {&WaylandWindow::handle_enter, &WaylandWindow::handle_leave};
    wl_surface_add_listener(w.surface_, &surface_listener, &w);
    // The fractional scale is only asked for when the viewporter is also there, because
    // apply_size_and_scale shows a fractional scale through the viewport's destination.
    if (display->fractional_scale_manager != nullptr && display->viewporter != nullptr) {
        w.fractional_scale_ = wp_fractional_scale_manager_v1_get_fractional_scale(display->fractional_scale_manager, w.surface_);
        static const wp_fractional_scale_v1_listener scale_listener = {&WaylandWindow::handle_preferred_scale};
        wp_fractional_scale_v1_add_listener(w.fractional_scale_, &scale_listener, &w);
        w.viewport_ = wp_viewporter_get_viewport(display->viewporter, w.surface_);
    }

    w.xdg_surface_ = xdg_wm_base_get_xdg_surface(display->wm_base, w.surface_);
    static const xdg_surface_listener xdg_listener = {&WaylandWindow::handle_surface_configure};
    xdg_surface_add_listener(w.xdg_surface_, &xdg_listener, &w);
    w.toplevel_ = xdg_surface_get_toplevel(w.xdg_surface_);
    // Only the configure and close events are handled; the two later entries are left empty.
    static const xdg_toplevel_listener toplevel_listener = {&WaylandWindow::handle_toplevel_configure,
                                                            &WaylandWindow::handle_toplevel_close, nullptr, nullptr};
    xdg_toplevel_add_listener(w.toplevel_, &toplevel_listener, &w);
    xdg_toplevel_set_title(w.toplevel_, attributes.title.c_str());
    // An empty general name sends no app id at all.
    if (!attributes.general_name.empty()) xdg_toplevel_set_app_id(w.toplevel_, attributes.general_name.c_str());
    if (display->decoration_manager != nullptr) {
        w.decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(display->decoration_manager, w.toplevel_);
        static const zxdg_toplevel_decoration_v1_listener decoration_listener = {
            &WaylandWindow::handle_decoration_configure};
        zxdg_toplevel_decoration_v1_add_listener(w.decoration_, &decoration_listener, &w);
        // Asks for the compositor's frame; handle_decoration_configure records which mode the
        // compositor actually chose.
        zxdg_toplevel_decoration_v1_set_mode(w.decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }

    // Text input is made per seat, so both the manager and a seat are needed; without them,
    // update_text_input does nothing.
    if (display->text_input_manager != nullptr && display->seat != nullptr) {
        w.text_input_ = zwp_text_input_manager_v3_get_text_input(display->text_input_manager, display->seat);
        static const zwp_text_input_v3_listener text_input_listener = {
            &WaylandWindow::text_input_enter,  &WaylandWindow::text_input_leave,
            &WaylandWindow::text_input_preedit, &WaylandWindow::text_input_commit,
            &WaylandWindow::text_input_delete, &WaylandWindow::text_input_done};
        zwp_text_input_v3_add_listener(w.text_input_, &text_input_listener, &w);
    }

    // Sized at the guessed scale; the first configure may change this through
    // apply_size_and_scale.
    w.physical_ = {wayland_window::physical_side(w.logical_width_, w.scale_),
                   wayland_window::physical_side(w.logical_height_, w.scale_)};
    w.egl_window_ = wl_egl_window_create(w.surface_, static_cast<int>(w.physical_.width),
                                         static_cast<int>(w.physical_.height));
    // On this and the later failures the new window is dropped, and the destructor destroys
    // whichever objects were already made, since it checks each one for null.
    if (w.egl_window_ == nullptr) return std::unexpected(ShellError{"the Wayland window has no EGL window"});

    // The first commit, without a buffer, asks for the first configure;
    // nothing may be drawn before it is acknowledged. The surface shows
    // only once a frame is presented into it.
    wl_surface_commit(w.surface_);
    // handle_surface_configure sets configured_ and acknowledges the configure during this
    // dispatch. The error message depends on whether the connection itself broke.
    if (!wayland_window::dispatch_until(display->display, w.configured_,
                                        std::chrono::steady_clock::now() + std::chrono::seconds(5)))
        return std::unexpected(ShellError{display->broken() ? "the connection to the Wayland display was lost"
                                                            : "the Wayland compositor did not configure the window"});
    // Sends the acknowledgement made during dispatch, so the compositor knows the window may be
    // drawn.
    wl_display_flush(display->display);
    return window;
}

// Objects go in reverse order of making: the token and text input first, then the EGL window,
// viewport, fractional scale and decoration, then the toplevel, its xdg_surface and finally the
// wl_surface. A role object must go before the surface it belongs to.
WaylandWindow::~WaylandWindow() {
    if (activation_token_ != nullptr) xdg_activation_token_v1_destroy(activation_token_);
    if (text_input_ != nullptr) zwp_text_input_v3_destroy(text_input_);
    if (egl_window_ != nullptr) wl_egl_window_destroy(egl_window_);
    if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
    if (fractional_scale_ != nullptr) wp_fractional_scale_v1_destroy(fractional_scale_);
    if (decoration_ != nullptr) zxdg_toplevel_decoration_v1_destroy(decoration_);
    if (toplevel_ != nullptr) xdg_toplevel_destroy(toplevel_);
    if (xdg_surface_ != nullptr) xdg_surface_destroy(xdg_surface_);
    if (surface_ != nullptr) wl_surface_destroy(surface_);
    // Flushing a broken connection is skipped.
    if (!display_->broken()) wl_display_flush(display_->display);
}

// server_decorated_ is set only by the compositor's decoration answer. Until then, and when no
// decoration manager exists, the window reports no frame at all.
WindowFrame WaylandWindow::frame() const {
    // Without the compositor's frame the studio draws its own buttons and
    // edges.
    return server_decorated_ ? WindowFrame{} : WindowFrame{WindowFrame::Kind::None, 0};
}

// The first entered output that the display knows is used. When none is entered yet, the first
// known output stands in, and with no outputs there is no monitor. The scale given is the window's
// own scale_, not the output's.
std::optional<Monitor> WaylandWindow::current_monitor() const {
    const WaylandOutput* found = nullptr;
    for (wl_output* output : entered_)
        if ((found = display_->output_of(output)) != nullptr) break;
    if (found == nullptr && !display_->outputs.empty()) found = &display_->outputs.front();
    if (found == nullptr) return std::nullopt;
    return Monitor{found->width, found->height, scale_};
}

void WaylandWindow::set_visible(bool) {
    // A Wayland surface shows once a frame is presented into it; there is
    // nothing to map before that.
}

void WaylandWindow::set_cursor(CursorShape shape) {
    // A window made without a cursor ignores cursor changes.
    if (cursor_) cursor_->set_shape(shape);
}

// Moves and resizes cite the serial of the last pointer button, which lets the compositor tie the
// drag to that press. Without a seat nothing is sent.
void WaylandWindow::drag_window() {
    if (display_->seat == nullptr) return;
    xdg_toplevel_move(toplevel_, display_->seat, display_->last_pointer_button_serial);
    wl_display_flush(display_->display);
}

void WaylandWindow::drag_resize_window(ResizeEdge edge) {
    if (display_->seat == nullptr) return;
    // Any edge value outside the switch asks for no edge.
    std::uint32_t edges = XDG_TOPLEVEL_RESIZE_EDGE_NONE;
    switch (edge) {
    case ResizeEdge::North: edges = XDG_TOPLEVEL_RESIZE_EDGE_TOP; break;
    case ResizeEdge::South: edges = XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM; break;
    case ResizeEdge::West: edges = XDG_TOPLEVEL_RESIZE_EDGE_LEFT; break;
    case ResizeEdge::East: edges = XDG_TOPLEVEL_RESIZE_EDGE_RIGHT; break;
    case ResizeEdge::NorthWest: edges = XDG_TOPLEVEL_RESIZE_EDGE_TOP_LEFT; break;
    case ResizeEdge::NorthEast: edges = XDG_TOPLEVEL_RESIZE_EDGE_TOP_RIGHT; break;
    case ResizeEdge::SouthWest: edges = XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_LEFT; break;
    case ResizeEdge::SouthEast: edges = XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT; break;
    }
    xdg_toplevel_resize(toplevel_, display_->seat, display_->last_pointer_button_serial, edges);
    wl_display_flush(display_->display);
}

void WaylandWindow::set_minimized(bool minimized) {
    // Wayland has no request to undo minimising, so the window asks to be activated instead.
    if (!minimized) {
        focus_window();
        return;
    }
    xdg_toplevel_set_minimized(toplevel_);
    wl_display_flush(display_->display);
}

void WaylandWindow::set_maximized(bool maximized) {
    // is_maximized changes only when a later configure from the compositor carries the maximised
    // state, not here.
    if (maximized)
        xdg_toplevel_set_maximized(toplevel_);
    else
        xdg_toplevel_unset_maximized(toplevel_);
    wl_display_flush(display_->display);
}

void WaylandWindow::focus_window() {
    // A window is raised with a token of the compositor's, asked for with
    // the last input's serial; the compositor may instead only mark the
    // window as wanting attention when that input was not recent.
    if (display_->activation == nullptr || activation_token_ != nullptr) return;
    activation_token_ = xdg_activation_v1_get_activation_token(display_->activation);
    static const xdg_activation_token_v1_listener listener = {&WaylandWindow::activation_done};
    xdg_activation_token_v1_add_listener(activation_token_, &listener, this);
    // A serial of 0 means no input has been seen yet, so the token is asked for without one.
    if (display_->seat != nullptr && display_->last_input_serial != 0)
        xdg_activation_token_v1_set_serial(activation_token_, display_->last_input_serial, display_->seat);
    xdg_activation_token_v1_set_surface(activation_token_, surface_);
    xdg_activation_token_v1_commit(activation_token_);
    wl_display_flush(display_->display);
}

// Activates the surface with the token's text, then frees the token. The field is cleared only
// when it still holds this token, so a later focus_window can ask again.
void WaylandWindow::activation_done(void* data, xdg_activation_token_v1* token, const char* text) {
    auto& window = *static_cast<WaylandWindow*>(data);
    xdg_activation_v1_activate(window.display_->activation, text, window.surface_);
    xdg_activation_token_v1_destroy(token);
    if (window.activation_token_ == token) window.activation_token_ = nullptr;
}

void WaylandWindow::set_ime_allowed(bool allowed) {
    ime_allowed_ = allowed;
    update_text_input();
}

void WaylandWindow::set_ime_cursor_area(double x, double y, double width, double height) {
    // Rounds each value to the nearest whole number and clamps it to -32768..32767; non-finite
    // values become 0. For example, 100.6 becomes 101.
    auto whole = [](double value) {
        return std::isfinite(value) ? static_cast<std::int32_t>(std::clamp(std::lround(value), -32768L, 32767L)) : 0;
    };
    ime_area_ = Area{whole(x), whole(y), whole(width), whole(height)};
    update_text_input();
}

// Each change is committed once; the frame step gives the cursor's place
// with every frame.
void WaylandWindow::update_text_input() {
    if (text_input_ == nullptr) return;
    // The input method is only on while the window allows it and the seat's text input is on this
    // surface.
    const bool enable = ime_allowed_ && text_input_entered_;
    bool changed = false;
    if (enable && !text_input_enabled_) {
        zwp_text_input_v3_enable(text_input_);
        zwp_text_input_v3_set_content_type(text_input_, ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE,
                                           ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL);
        // Enabling starts the text input's state afresh, so the last rectangle sent is forgotten
        // and the area is sent again below.
        ime_area_sent_.reset();
        changed = true;
    } else if (!enable && text_input_enabled_) {
        zwp_text_input_v3_disable(text_input_);
        changed = true;
    }
    text_input_enabled_ = enable;
    // An area is sent only once one has been set and only when it differs from the last one sent.
    // That is why the same rectangle twice costs no second commit.
    if (enable && ime_area_ && ime_area_ != ime_area_sent_) {
        zwp_text_input_v3_set_cursor_rectangle(text_input_, ime_area_->x, ime_area_->y, ime_area_->width,
                                               ime_area_->height);
        ime_area_sent_ = ime_area_;
        changed = true;
    }
    // Nothing changed, so no commit is made and the compositor sees no new state.
    if (!changed) return;
    zwp_text_input_v3_commit(text_input_);
    wl_display_flush(display_->display);
}

void WaylandWindow::text_input_enter(void* data, zwp_text_input_v3*, wl_surface* surface) {
    auto& window = *static_cast<WaylandWindow*>(data);
    // The text input belongs to the seat, so enter and leave events for any other surface are
    // ignored.
    if (surface != window.surface_) return;
    window.text_input_entered_ = true;
    window.update_text_input();
}

void WaylandWindow::text_input_leave(void* data, zwp_text_input_v3*, wl_surface* surface) {
    auto& window = *static_cast<WaylandWindow*>(data);
    if (surface != window.surface_) return;
    window.text_input_entered_ = false;
    window.update_text_input();
    // What was being composed is gone with the focus.
    if (!window.shown_preedit_.empty()) {
        window.shown_preedit_.clear();
        window.display_->events.push_back(ImePreedit{});
    }
}

void WaylandWindow::text_input_preedit(void* data, zwp_text_input_v3*, const char* text, std::int32_t,
                                       std::int32_t) {
    // Held until text_input_done; a null text is kept as an empty one.
    static_cast<WaylandWindow*>(data)->pending_preedit_ = text != nullptr ? text : "";
}

void WaylandWindow::text_input_commit(void* data, zwp_text_input_v3*, const char* text) {
    static_cast<WaylandWindow*>(data)->pending_commit_ = text != nullptr ? text : "";
}

// The input method's changes take effect together: the committed text
// first, then what is being composed (nothing, unless it says otherwise).
void WaylandWindow::text_input_done(void* data, zwp_text_input_v3*, std::uint32_t) {
    auto& window = *static_cast<WaylandWindow*>(data);
    // A missing preedit counts as empty, which clears any text still being composed.
    std::string preedit = std::exchange(window.pending_preedit_, std::nullopt).value_or("");
    auto commit = std::exchange(window.pending_commit_, std::nullopt);
    // A commit first clears the shown preedit. For example, with "ni" shown and a done carrying a
    // commit and an empty preedit, the events are an empty ImePreedit, then the ImeCommit, and
    // nothing more, because the empty preedit then matches what is shown.
    if (commit && !window.shown_preedit_.empty()) {
        window.shown_preedit_.clear();
        window.display_->events.push_back(ImePreedit{});
    }
    // An empty commit gives no ImeCommit.
    if (commit && !commit->empty()) window.display_->events.push_back(ImeCommit{std::move(*commit)});
    // Only a preedit that differs from the one shown gives an event.
    if (preedit != window.shown_preedit_) {
        window.shown_preedit_ = preedit;
        window.display_->events.push_back(ImePreedit{std::move(preedit)});
    }
}

std::vector<const char*> WaylandWindow::vulkan_instance_extensions() const {
    return {VK_KHR_SURFACE_EXTENSION_NAME, VK_KHR_WAYLAND_SURFACE_EXTENSION_NAME};
}

std::expected<VkSurfaceKHR, std::string> WaylandWindow::create_vulkan_surface(VkInstance instance) const {
    // The function is looked up through the instance; it is null when the instance was made
    // without the Wayland surface extension.
    auto create =
        reinterpret_cast<PFN_vkCreateWaylandSurfaceKHR>(vkGetInstanceProcAddr(instance, "vkCreateWaylandSurfaceKHR"));
    if (create == nullptr)
        return std::unexpected(std::string("the Vulkan instance was made without VK_KHR_wayland_surface"));
    VkWaylandSurfaceCreateInfoKHR info{};
    info.sType = VK_STRUCTURE_TYPE_WAYLAND_SURFACE_CREATE_INFO_KHR;
    info.display = display_->display;
    info.surface = surface_;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    VkResult result = create(instance, &info, nullptr, &surface);
    if (result != VK_SUCCESS)
        return std::unexpected("vkCreateWaylandSurfaceKHR failed (" + std::to_string(static_cast<int>(result)) + ")");
    return surface;
}

void WaylandWindow::scale_may_have_changed() {
    double scale = 1;
    // A fractional scale, given in 120ths, takes precedence over the outputs' scales. For example,
    // 180 gives 1.5.
    if (preferred_scale_120_ != 0) {
        scale = preferred_scale_120_ / 120.0;
    } else {
        // Otherwise the largest whole scale among the entered outputs the display knows is used.
        std::int32_t largest = 0;
        for (wl_output* output : entered_)
            if (const WaylandOutput* known = display_->output_of(output)) largest = std::max(largest, known->scale);
        // Off every output (or on none yet), the scale stays what it was.
        if (largest == 0) return;
        scale = largest;
    }
    // An unchanged scale sends no event and changes no size.
    if (scale == scale_) return;
    scale_ = scale;
    // ScaleFactorChanged is queued before any Resized that follows from it.
    display_->events.push_back(ScaleFactorChanged{scale_});
    apply_size_and_scale();
}

// The buffer follows the logical size at the scale: a fractional scale
// through the viewport, a whole one through the buffer's own scale.
void WaylandWindow::apply_size_and_scale() {
    const PhysicalSize physical{wayland_window::physical_side(logical_width_, scale_),
                                wayland_window::physical_side(logical_height_, scale_)};
    // With a viewport the buffer scale stays 1, and the destination is the logical size. At 1.5
    // and 800 by 600, for example, a 1200 by 900 buffer is shown as 800 by 600.
    if (viewport_ != nullptr) {
        wl_surface_set_buffer_scale(surface_, 1);
        wp_viewport_set_destination(viewport_, static_cast<std::int32_t>(std::lround(logical_width_)),
                                    static_cast<std::int32_t>(std::lround(logical_height_)));
    } else {
        // Without a viewport the scale is rounded to a whole buffer scale, so 2 draws 1600 by 1200
        // for 800 by 600.
        wl_surface_set_buffer_scale(surface_, static_cast<std::int32_t>(std::lround(scale_)));
    }
    // Every pixel is drawn opaque, whatever alpha the buffer's format
    // carries: the compositor shows nothing through the window.
    if (wl_region* opaque = wl_compositor_create_region(display_->compositor)) {
        wl_region_add(opaque, 0, 0, static_cast<std::int32_t>(std::lround(logical_width_)),
                      static_cast<std::int32_t>(std::lround(logical_height_)));
        wl_surface_set_opaque_region(surface_, opaque);
        wl_region_destroy(opaque);
    }
    // Resized is queued only when the pixel size actually changes, while a redraw is asked for
    // every time.
    if (physical.width != physical_.width || physical.height != physical_.height) {
        physical_ = physical;
        wl_egl_window_resize(egl_window_, static_cast<int>(physical.width), static_cast<int>(physical.height), 0, 0);
        display_->events.push_back(Resized{physical_});
    }
    redraw_requested_ = true;
}

void WaylandWindow::handle_enter(void* data, wl_surface*, wl_output* output) {
    auto& window = *static_cast<WaylandWindow*>(data);
    // An output entered twice is listed once.
    if (std::find(window.entered_.begin(), window.entered_.end(), output) == window.entered_.end())
        window.entered_.push_back(output);
    window.scale_may_have_changed();
}

void WaylandWindow::handle_leave(void* data, wl_surface*, wl_output* output) {
    auto& window = *static_cast<WaylandWindow*>(data);
    // Removes every entry for the output.
    std::erase(window.entered_, output);
    window.scale_may_have_changed();
}

void WaylandWindow::handle_toplevel_configure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                                              wl_array* states) {
    auto& window = *static_cast<WaylandWindow*>(data);
    // The size and state are held until the xdg_surface configure that ends this sequence applies
    // them.
    window.pending_width_ = width;
    window.pending_height_ = height;
    // Reset on each configure, so a configure without the maximised state means the window is not
    // maximised.
    window.pending_maximized_ = false;
    // The states array holds 32-bit values, and its size is counted in bytes.
    const auto* state = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i)
        if (state[i] == XDG_TOPLEVEL_STATE_MAXIMIZED) window.pending_maximized_ = true;
}

void WaylandWindow::handle_surface_configure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto& window = *static_cast<WaylandWindow*>(data);
    // The configure is acknowledged before its size is applied and the redraw is asked for.
    xdg_surface_ack_configure(surface, serial);
    window.configured_ = true;
    window.maximized_ = window.pending_maximized_;
    // A size of zero leaves the size to the window.
    if (window.pending_width_ > 0) window.logical_width_ = window.pending_width_;
    if (window.pending_height_ > 0) window.logical_height_ = window.pending_height_;
    window.apply_size_and_scale();
}

void WaylandWindow::handle_toplevel_close(void* data, xdg_toplevel*) {
    // Only an event is queued; the window stays open unless the program closes it.
    static_cast<WaylandWindow*>(data)->display_->events.push_back(CloseRequested{});
}

void WaylandWindow::handle_decoration_configure(void* data, zxdg_toplevel_decoration_v1*, std::uint32_t mode) {
    // Any mode other than the server-side one leaves the window to draw its own frame.
    static_cast<WaylandWindow*>(data)->server_decorated_ = mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
}

void WaylandWindow::handle_preferred_scale(void* data, wp_fractional_scale_v1*, std::uint32_t scale_120) {
    auto& window = *static_cast<WaylandWindow*>(data);
    // Kept in 120ths; scale_may_have_changed divides by 120.
    window.preferred_scale_120_ = scale_120;
    window.scale_may_have_changed();
}

}  // namespace morvalet::window_shell
