#pragma once
// One connection to the Wayland compositor shared by the loop, its window
// and its clipboard: the globals the shell binds, the seat's serials that
// requests for moves, resizes and the selection need, and the queue of
// window events the protocol's callbacks leave for the loop's next pass.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <wayland-client.h>

#include "platform/window/window_shell.hpp"

struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct zwp_text_input_manager_v3;
struct xdg_activation_v1;

namespace morvalet::window_shell {

struct WaylandOutput {
    wl_output* output = nullptr;
    std::uint32_t name = 0;  // the registry's
    std::int32_t scale = 1;
    std::uint32_t width = 0;  // the current mode, in pixels
    std::uint32_t height = 0;
};

struct WaylandDisplay {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    std::uint32_t seat_version = 0;
    wl_data_device_manager* data_device_manager = nullptr;
    xdg_wm_base* wm_base = nullptr;
    zxdg_decoration_manager_v1* decoration_manager = nullptr;
    wp_fractional_scale_manager_v1* fractional_scale_manager = nullptr;
    wp_viewporter* viewporter = nullptr;
    zwp_text_input_manager_v3* text_input_manager = nullptr;
    xdg_activation_v1* activation = nullptr;
    std::vector<WaylandOutput> outputs;

    // The serial of the last press of a pointer button or key, which the
    // compositor asks of interactive moves, resizes and the selection.
    std::uint32_t last_input_serial = 0;
    std::uint32_t last_pointer_button_serial = 0;
    std::uint32_t keyboard_enter_serial = 0;
    // Events for the loop to hand on in its next pass, in order.
    std::deque<WindowEvent> events;

    bool broken() const { return display == nullptr || wl_display_get_error(display) != 0; }
    const WaylandOutput* output_of(const wl_output* output) const {
        for (const auto& known : outputs)
            if (known.output == output) return &known;
        return nullptr;
    }
};

}  // namespace morvalet::window_shell
