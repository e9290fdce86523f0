/*
 * Runs a Wayland server on a background thread, so window tests can drive the shell's Wayland
 * client without a desktop. Calls from the test thread become steps that on_server queues under
 * mutex_. serve() runs those steps between rounds of dispatching client requests, so every
 * libwayland call happens on the compositor's thread. Request handlers, reached through resources
 * made by make(), update record_ under mutex_, and tests read copies back through record() and the
 * other locked getters. The first surface, xdg surface and toplevel the client makes are kept as
 * the window the helpers act on, windows_ tracks every toplevel for its first configure, and
 * destroy hooks clear any pointer to a resource that goes away.
 */
#pragma once
// For tests: a small Wayland compositor in the test program, on a thread of
// its own, that plays the desktop at the shell's boundary. It offers the
// globals the shell binds (a compositor, one seat with a keyboard of the US
// layout and a pointer, one output, xdg-shell, and on request decorations,
// fractional scale and viewports), records what the client asked of it, and
// sends input, configures and scale changes when a test says so. The client
// reaches it through a socket pair handed over in WAYLAND_SOCKET.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wayland-server.h>
#include <xkbcommon/xkbcommon.h>

#include "fractional-scale-v1-server-protocol.h"
#include "text-input-unstable-v3-server-protocol.h"
#include "viewporter-server-protocol.h"
#include "xdg-activation-v1-server-protocol.h"
#include "xdg-decoration-unstable-v1-server-protocol.h"
#include "xdg-shell-server-protocol.h"

namespace morvalet::window_shell::testing {

// Chooses the optional globals at construction. output_scale reaches a client only if it binds
// wl_output at version 2 or later, because the scale event is sent only then.
struct FakeCompositorOptions {
    bool decorations = false;       // offer xdg-decoration (server-side frames)
    bool fractional_scale = false;  // offer fractional scale with viewports
    std::int32_t output_scale = 1;
};

// What the client did, as the compositor saw it; read under the lock.
struct FakeCompositorRecord {
    std::string title;
    std::string app_id;
    int moves = 0;
    std::vector<std::uint32_t> resizes;  // the edges asked for
    int maximize_requests = 0;
    int minimize_requests = 0;
    // Counts ack_configure requests on any xdg surface, not only on the first window's.
    int acked_configures = 0;
    // Holds the last value any surface passed to set_buffer_scale.
    std::int32_t buffer_scale = 1;
    // Stays -1 until a viewport's set_destination arrives.
    std::int32_t viewport_width = -1;
    std::int32_t viewport_height = -1;
    // Empty until the client calls set_mode on a toplevel decoration.
    std::optional<std::uint32_t> decoration_mode_asked;
    // The text input as last committed, and the count of commits.
    bool text_input_enabled = false;
    std::array<std::int32_t, 4> cursor_rectangle{};
    int text_input_commits = 0;
    // The tokens the client asked for and the activations with them.
    std::vector<std::string> activated_tokens;
    // Counts set_surface requests on activation tokens that named a non-null surface.
    int tokens_with_surface = 0;
};

class FakeCompositor {
public:
    // Every global is created before the thread starts, so serve() never runs against a half-built
    // display. The version numbers cap what a client may bind. The data device, text input and
    // activation globals are offered whatever the options say.
    explicit FakeCompositor(FakeCompositorOptions options = {}) : options_(options) {
        display_ = wl_display_create();
        make_keymap();
        wl_global_create(display_, &wl_compositor_interface, 4, this, &FakeCompositor::bind_compositor);
        wl_global_create(display_, &wl_seat_interface, 7, this, &FakeCompositor::bind_seat);
        wl_global_create(display_, &wl_output_interface, 3, this, &FakeCompositor::bind_output);
        wl_global_create(display_, &xdg_wm_base_interface, 2, this, &FakeCompositor::bind_wm_base);
        if (options_.decorations)
            wl_global_create(display_, &zxdg_decoration_manager_v1_interface, 1, this,
                             &FakeCompositor::bind_decorations);
        if (options_.fractional_scale) {
            wl_global_create(display_, &wp_fractional_scale_manager_v1_interface, 1, this,
                             &FakeCompositor::bind_fractional);
            wl_global_create(display_, &wp_viewporter_interface, 1, this, &FakeCompositor::bind_viewporter);
        }
        wl_global_create(display_, &wl_data_device_manager_interface, 3, this, &FakeCompositor::bind_data_devices);
        wl_global_create(display_, &zwp_text_input_manager_v3_interface, 1, this, &FakeCompositor::bind_text_inputs);
        wl_global_create(display_, &xdg_activation_v1_interface, 1, this, &FakeCompositor::bind_activation);
        thread_ = std::thread([this] { serve(); });
    }
    // stop_ is set and the thread joined before any client or the display is destroyed, because
    // serve() keeps dispatching the display until it sees stop_. The keymap descriptor is closed
    // last.
    ~FakeCompositor() {
        stop_ = true;
        thread_.join();
        wl_display_destroy_clients(display_);
        wl_display_destroy(display_);
        if (keymap_fd_ >= 0) ::close(keymap_fd_);
    }
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    // Makes a client and puts its end of the socket in WAYLAND_SOCKET for
    // the next connection, which takes it over.
    void offer_to_next_client() {
        // pair[0] stays with the server and pair[1] goes to the client. The server end is
        // registered on the compositor's thread, and because on_server waits, the client exists
        // before WAYLAND_SOCKET names the other end.
        int pair[2] = {-1, -1};
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
        on_server([&](FakeCompositor& c) { wl_client_create(c.display_, pair[0]); });
        ::setenv("WAYLAND_SOCKET", std::to_string(pair[1]).c_str(), 1);
    }

    // Runs `step` on the compositor's thread and waits for it.
    void on_server(const std::function<void(FakeCompositor&)>& step) {
        // The step's reference captures stay valid because this call does not return until the
        // step has run. Called on the compositor's own thread it would never return, since only
        // serve() runs steps.
        std::atomic<bool> done{false};
        {
            std::lock_guard lock(mutex_);
            steps_.push_back([&] {
                step(*this);
                done = true;
            });
        }
        while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Returns a copy, so the caller can read it while the compositor keeps changing record_.
    FakeCompositorRecord record() {
        std::lock_guard lock(mutex_);
        return record_;
    }
    // Whether the client made its toplevel and acknowledged a configure.
    bool has_window() {
        // True once any xdg surface has acknowledged a configure, which a toplevel's first commit
        // brings about through committed().
        std::lock_guard lock(mutex_);
        return record_.acked_configures > 0;
    }

    // Input and the desktop's doings, on the compositor's thread.
    void key(std::uint32_t evdev_code, bool pressed) {
        // Each keyboard the client bound gets the key, with a new serial and the next tick of
        // time().
        on_server([&](FakeCompositor& c) {
            for (wl_resource* keyboard : c.keyboards_)
                wl_keyboard_send_key(keyboard, c.next_serial(), c.time(), evdev_code,
                                     pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        });
    }
    void modifiers(std::uint32_t depressed) {
        // Only the depressed mask is set; latched, locked and the layout group are all sent as 0.
        on_server([&](FakeCompositor& c) {
            for (wl_resource* keyboard : c.keyboards_)
                wl_keyboard_send_modifiers(keyboard, c.next_serial(), depressed, 0, 0, 0);
        });
    }
    void focus_keyboard(bool focused) {
        on_server([&](FakeCompositor& c) {
            // Enter carries an empty array of held keys. Both enter and leave name surface_, the
            // first window's surface.
            for (wl_resource* keyboard : c.keyboards_) {
                if (focused) {
                    wl_array keys;
                    wl_array_init(&keys);
                    wl_keyboard_send_enter(keyboard, c.next_serial(), c.surface_, &keys);
                    wl_array_release(&keys);
                } else {
                    wl_keyboard_send_leave(keyboard, c.next_serial(), c.surface_);
                }
            }
        });
    }
    void pointer_enter(double x, double y) {
        on_server([&](FakeCompositor& c) {
            // Each pointer event is followed by frame, which closes the group that the client
            // handles as one.
            for (wl_resource* pointer : c.pointers_) {
                wl_pointer_send_enter(pointer, c.next_serial(), c.surface_, wl_fixed_from_double(x),
                                      wl_fixed_from_double(y));
                wl_pointer_send_frame(pointer);
            }
        });
    }
    void pointer_motion(double x, double y) {
        on_server([&](FakeCompositor& c) {
            for (wl_resource* pointer : c.pointers_) {
                wl_pointer_send_motion(pointer, c.time(), wl_fixed_from_double(x), wl_fixed_from_double(y));
                wl_pointer_send_frame(pointer);
            }
        });
    }
    void pointer_button(std::uint32_t button, bool pressed) {
        on_server([&](FakeCompositor& c) {
            for (wl_resource* pointer : c.pointers_) {
                wl_pointer_send_button(pointer, c.next_serial(), c.time(), button,
                                       pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
                wl_pointer_send_frame(pointer);
            }
        });
    }
    // A notched wheel (`notches` set) or a touchpad's smooth scroll.
    void wheel(std::uint32_t axis, double value, std::optional<std::int32_t> notches) {
        on_server([&](FakeCompositor& c) {
            for (wl_resource* pointer : c.pointers_) {
                // For a notched wheel, the discrete step count goes out before the axis value,
                // inside the same frame. Leaving `notches` empty sends only the axis value, as a
                // touchpad would.
                if (notches) wl_pointer_send_axis_discrete(pointer, axis, *notches);
                wl_pointer_send_axis(pointer, c.time(), axis, wl_fixed_from_double(value));
                wl_pointer_send_frame(pointer);
            }
        });
    }
    void configure(std::int32_t width, std::int32_t height, bool maximized = false) {
        // Takes effect only once the first window has both its xdg surface and its toplevel; see
        // send_configure.
        on_server([&](FakeCompositor& c) { c.send_configure(width, height, maximized); });
    }
    void close_window() {
        on_server([&](FakeCompositor& c) {
            // Does nothing before the client has made the first window's toplevel.
            if (c.toplevel_ != nullptr) xdg_toplevel_send_close(c.toplevel_);
        });
    }
    void enter_output() {
        on_server([&](FakeCompositor& c) {
            // The first window's surface enters every bound output; nothing is sent while there is
            // no such surface.
            for (wl_resource* output : c.outputs_)
                if (c.surface_ != nullptr) wl_surface_send_enter(c.surface_, output);
        });
    }
    // Files dragged from another program onto the first window and
    // dropped there, as a text/uri-list.
    void drop_uri_list(std::string list) {
        on_server([&](FakeCompositor& c) {
            // Only the data devices of the client that owns the first window's surface get the
            // drop. Each gets its own offer holding the list, with no source behind it. The events
            // go out as offer, the offer's type, enter at (20, 20) and drop, in that order. The
            // offer's receive handler then writes the list straight into the client's fd.
            for (auto& [device, client] : c.data_devices_) {
                if (c.surface_ == nullptr || wl_resource_get_client(c.surface_) != client) continue;
                auto* offer = c.make_offer(device, nullptr);
                offer->content = list;
                wl_data_offer_send_offer(offer->resource, "text/uri-list");
                wl_data_device_send_enter(device, c.next_serial(), c.surface_, wl_fixed_from_int(20),
                                          wl_fixed_from_int(20), offer->resource);
                wl_data_device_send_drop(device);
            }
        });
    }
    int finished_drops() {
        // Counts finish requests on any offer; the client sends one after it has read a drop.
        std::lock_guard lock(mutex_);
        return finished_drops_;
    }
    std::string accepted_drag_type() {
        // The type of the last accept on any offer; a null type is kept as an empty string.
        std::lock_guard lock(mutex_);
        return accepted_drag_type_;
    }

    // The input method: focus on the first window, and text composed or
    // committed, each change ended by done.
    void text_input_enter() {
        on_server([&](FakeCompositor& c) {
            // Enter names surface_. The client's enable and cursor rectangle count only at its
            // commit, as the text input handlers record them.
            for (wl_resource* input : c.text_inputs_) zwp_text_input_v3_send_enter(input, c.surface_);
        });
    }
    void text_input_compose(const std::string& preedit, const std::optional<std::string>& commit) {
        on_server([&](FakeCompositor& c) {
            for (wl_resource* input : c.text_inputs_) {
                // A commit string goes out before the preedit, and an empty preedit sends none.
                // Done then carries the number of commits the client has made so far. Steps run
                // with mutex_ released, so taking it here does not wait on serve().
                if (commit) zwp_text_input_v3_send_commit_string(input, commit->c_str());
                if (!preedit.empty())
                    zwp_text_input_v3_send_preedit_string(input, preedit.c_str(), 0,
                                                          static_cast<std::int32_t>(preedit.size()));
                std::uint32_t commits = 0;
                {
                    std::lock_guard lock(c.mutex_);
                    commits = static_cast<std::uint32_t>(c.record_.text_input_commits);
                }
                zwp_text_input_v3_send_done(input, commits);
            }
        });
    }

    void preferred_scale(std::uint32_t scale_120) {
        on_server([&](FakeCompositor& c) {
            // scale_120 is the scale times 120, so 180 asks for 1.5 and 150 for 1.25. Nothing is
            // sent until the client has asked for a fractional scale object.
            if (c.fractional_ != nullptr) wp_fractional_scale_v1_send_preferred_scale(c.fractional_, scale_120);
        });
    }

private:
    void serve() {
        // Each round waits at most 5 ms for client requests, runs the queued steps and flushes.
        // The flush lets events a step sent reach the client without waiting for its next request.
        // Steps are swapped out under mutex_ and run without it.
        wl_event_loop* loop = wl_display_get_event_loop(display_);
        while (!stop_) {
            wl_event_loop_dispatch(loop, 5);
            std::vector<std::function<void()>> steps;
            {
                std::lock_guard lock(mutex_);
                steps.swap(steps_);
            }
            for (auto& step : steps) step();
            wl_display_flush_clients(display_);
        }
    }
    std::uint32_t next_serial() { return wl_display_next_serial(display_); }
    // A made-up clock that advances by one per use, so each timestamp is larger than the one
    // before it.
    std::uint32_t time() { return ++time_; }

    void make_keymap() {
        // Compiles the evdev rules for a pc105 US layout and puts the text, with its ending NUL
        // (hence strlen + 1), into a memfd for wl_keyboard.keymap. If there is no text, or the
        // write falls short, keymap_size_ stays or becomes 0, and get_keyboard then sends no
        // keymap.
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        char* text = keymap != nullptr ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
        if (text != nullptr) {
            keymap_size_ = std::strlen(text) + 1;
            keymap_fd_ = ::memfd_create("keymap", MFD_CLOEXEC);
            if (::write(keymap_fd_, text, keymap_size_) != static_cast<ssize_t>(keymap_size_)) keymap_size_ = 0;
            std::free(text);
        }
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }

    void send_configure(std::int32_t width, std::int32_t height, bool maximized) {
        // Acts on the first window only, and does nothing until that window has both an xdg
        // surface and a toplevel. The toplevel configure carries the size and states, and the
        // xdg_surface configure after it carries the serial the client acknowledges.
        if (toplevel_ == nullptr || xdg_surface_ == nullptr) return;
        wl_array states;
        wl_array_init(&states);
        // The states array holds 32-bit values; maximized is the only state added here.
        if (maximized) *static_cast<std::uint32_t*>(wl_array_add(&states, sizeof(std::uint32_t))) =
            XDG_TOPLEVEL_STATE_MAXIMIZED;
        xdg_toplevel_send_configure(toplevel_, width, height, &states);
        wl_array_release(&states);
        xdg_surface_send_configure(xdg_surface_, next_serial());
    }

    static FakeCompositor& of(wl_resource* resource) {
        // Valid only for resources made by make(), whose user data is this compositor. Data
        // sources and offers carry a Source or Offer instead and reach the compositor through its
        // owner field.
        return *static_cast<FakeCompositor*>(wl_resource_get_user_data(resource));
    }
    // The shared handler for destroy requests. Any destroy hook a resource was given then does the
    // bookkeeping as the resource goes.
    static void destroy(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }
    template <class Interface>
    wl_resource* make(wl_client* client, const wl_interface* interface, std::uint32_t version, std::uint32_t id,
                      const Interface* implementation, void (*destroyed)(wl_resource*) = nullptr) {
        // Every resource made here gets this compositor as its user data, which of() relies on.
        // `destroyed` runs when the resource goes away, whether by request or along with its
        // client.
        wl_resource* resource = wl_resource_create(client, interface, static_cast<int>(version), id);
        wl_resource_set_implementation(resource, implementation, this, destroyed);
        return resource;
    }

    // wl_compositor and wl_surface
    static void bind_compositor(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        static const struct wl_compositor_interface implementation = {&create_surface, &create_region};
        static_cast<FakeCompositor*>(data)->make(client, &wl_compositor_interface, version, id, &implementation);
    }
    static void create_surface(wl_client* client, wl_resource* compositor, std::uint32_t id) {
        // The handlers follow the order of wl_surface's requests. attach, damage, the input and
        // opaque regions, the transform and offset are ignored; frame, commit and set_buffer_scale
        // act.
        static const struct wl_surface_interface implementation = {
            &destroy,
            [](wl_client*, wl_resource*, wl_resource*, std::int32_t, std::int32_t) {},
            [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
            [](wl_client* c, wl_resource* s, std::uint32_t callback) {
                // A frame callback is answered at once and then destroyed, so a client waiting on
                // it can draw again without a real display.
                wl_resource* done = wl_resource_create(c, &wl_callback_interface, 1, callback);
                wl_callback_send_done(done, of(s).time());
                wl_resource_destroy(done);
            },
            [](wl_client*, wl_resource*, wl_resource*) {},
            [](wl_client*, wl_resource*, wl_resource*) {},
            [](wl_client*, wl_resource* s) { of(s).committed(s); },
            [](wl_client*, wl_resource*, std::int32_t) {},
            [](wl_client*, wl_resource* s, std::int32_t scale) {
                std::lock_guard lock(of(s).mutex_);
                of(s).record_.buffer_scale = scale;
            },
            [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
            [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
        };
        FakeCompositor& self = of(compositor);
        wl_resource* surface = self.make(client, &wl_surface_interface, wl_resource_get_version(compositor), id,
                                         &implementation, [](wl_resource* s) {
                                             // Only the first window's surface is tracked, so only
                                             // its destruction clears surface_.
                                             if (of(s).surface_ == s) of(s).surface_ = nullptr;
                                         });
        // The first surface is the window's; cursor surfaces come later.
        if (self.surface_ == nullptr) self.surface_ = surface;
    }
    // Regions are made at version 1 and their add and subtract requests are ignored.
    static void create_region(wl_client* client, wl_resource* compositor, std::uint32_t id) {
        static const struct wl_region_interface implementation = {
            &destroy, [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
            [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}};
        of(compositor).make(client, &wl_region_interface, 1, id, &implementation);
    }
    // A window gets its configure at the first commit after it has a toplevel; later commits send
    // nothing. The first window gets a server-side decoration configure before that, if the client
    // made a decoration object. A size of 0 by 0 leaves the size to the client.
    void committed(wl_resource* surface) {
        // The first commit of a window asks for its first configure.
        for (auto& window : windows_) {
            if (window.surface != surface || window.toplevel == nullptr || window.configured) continue;
            window.configured = true;
            if (window.surface == surface_ && decoration_ != nullptr)
                zxdg_toplevel_decoration_v1_send_configure(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
            wl_array states;
            wl_array_init(&states);
            xdg_toplevel_send_configure(window.toplevel, 0, 0, &states);
            wl_array_release(&states);
            xdg_surface_send_configure(window.xdg_surface, next_serial());
        }
    }
    // Every toplevel with its surfaces; the first is the one the tests
    // play with.
    struct Toplevel {
        // One entry per xdg surface, added before its toplevel exists; `configured` keeps
        // committed() from sending the first configure twice.
        wl_resource* surface = nullptr;
        wl_resource* xdg_surface = nullptr;
        wl_resource* toplevel = nullptr;
        bool configured = false;
    };
    std::vector<Toplevel> windows_;

    // wl_seat, wl_keyboard, wl_pointer
    static void bind_seat(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        static const struct wl_seat_interface implementation = {&get_pointer, &get_keyboard,
                                                                [](wl_client*, wl_resource*, std::uint32_t) {}, &destroy};
        auto& self = *static_cast<FakeCompositor*>(data);
        wl_resource* seat = self.make(client, &wl_seat_interface, version, id, &implementation);
        // The seat always claims a keyboard and a pointer; the name event exists only from version
        // 2.
        wl_seat_send_capabilities(seat, WL_SEAT_CAPABILITY_KEYBOARD | WL_SEAT_CAPABILITY_POINTER);
        if (version >= 2) wl_seat_send_name(seat, "seat0");
    }
    static void get_keyboard(wl_client* client, wl_resource* seat, std::uint32_t id) {
        static const struct wl_keyboard_interface implementation = {&destroy};
        FakeCompositor& self = of(seat);
        wl_resource* keyboard = self.make(client, &wl_keyboard_interface, wl_resource_get_version(seat), id,
                                          &implementation, [](wl_resource* k) { std::erase(of(k).keyboards_, k); });
        self.keyboards_.push_back(keyboard);
        // No keymap is sent if make_keymap could not write one.
        if (self.keymap_size_ > 0)
            wl_keyboard_send_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, self.keymap_fd_,
                                    static_cast<std::uint32_t>(self.keymap_size_));
        // A quick repeat, so a test sees it soon.
        if (wl_resource_get_version(keyboard) >= 4) wl_keyboard_send_repeat_info(keyboard, 50, 60);
    }
    static void get_pointer(wl_client* client, wl_resource* seat, std::uint32_t id) {
        static const struct wl_pointer_interface implementation = {
            [](wl_client*, wl_resource*, std::uint32_t, wl_resource*, std::int32_t, std::int32_t) {}, &destroy};
        FakeCompositor& self = of(seat);
        // set_cursor is ignored; cursor surfaces only count as extra surfaces after the first.
        self.pointers_.push_back(self.make(client, &wl_pointer_interface, wl_resource_get_version(seat), id,
                                           &implementation, [](wl_resource* p) { std::erase(of(p).pointers_, p); }));
    }

    // wl_output
    static void bind_output(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        static const struct wl_output_interface implementation = {&destroy};
        auto& self = *static_cast<FakeCompositor*>(data);
        wl_resource* output = self.make(client, &wl_output_interface, version, id, &implementation,
                                        [](wl_resource* o) { std::erase(of(o).outputs_, o); });
        self.outputs_.push_back(output);
        // The geometry is 600 by 340 millimetres, and the mode is 2560 by 1440 at 60000 mHz, which
        // is 60 Hz.
        wl_output_send_geometry(output, 0, 0, 600, 340, WL_OUTPUT_SUBPIXEL_UNKNOWN, "test", "test",
                                WL_OUTPUT_TRANSFORM_NORMAL);
        wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT, 2560, 1440, 60000);
        // scale and done exist from version 2 on, so a version 1 client sees no scale.
        if (version >= 2) {
            wl_output_send_scale(output, self.options_.output_scale);
            wl_output_send_done(output);
        }
    }

    // xdg_wm_base, xdg_surface, xdg_toplevel
    static void bind_wm_base(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        // Positioner creation and pong are ignored; only xdg surfaces are made here.
        static const struct xdg_wm_base_interface implementation = {
            &destroy, [](wl_client*, wl_resource*, std::uint32_t) {}, &get_xdg_surface,
            [](wl_client*, wl_resource*, std::uint32_t) {}};
        static_cast<FakeCompositor*>(data)->make(client, &xdg_wm_base_interface, version, id, &implementation);
    }
    static void get_xdg_surface(wl_client* client, wl_resource* base, std::uint32_t id, wl_resource* surface) {
        static const struct xdg_surface_interface implementation = {
            &destroy, &get_toplevel,
            [](wl_client*, wl_resource*, std::uint32_t, wl_resource*, wl_resource*) {},
            [](wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {},
            [](wl_client*, wl_resource* s, std::uint32_t) {
                // Counts every acknowledgement without checking its serial.
                std::lock_guard lock(of(s).mutex_);
                ++of(s).record_.acked_configures;
            }};
        FakeCompositor& self = of(base);
        wl_resource* made = self.make(client, &xdg_surface_interface, wl_resource_get_version(base), id,
                                      &implementation, [](wl_resource* s) {
                                          if (of(s).xdg_surface_ == s) of(s).xdg_surface_ = nullptr;
                                          // Losing an xdg surface removes its window entry,
                                          // toplevel included.
                                          std::erase_if(of(s).windows_, [&](const Toplevel& t) { return t.xdg_surface == s; });
                                      });
        // Only the xdg surface made for the first window's surface becomes xdg_surface_, while
        // every xdg surface gets an entry in windows_.
        if (surface == self.surface_) self.xdg_surface_ = made;
        self.windows_.push_back(Toplevel{surface, made, nullptr, false});
    }
    static void get_toplevel(wl_client* client, wl_resource* surface, std::uint32_t id) {
        // Here `surface` is the xdg_surface the request came on. The handlers follow
        // xdg_toplevel's request order: title, app id, move, resize and minimize are recorded.
        // set_maximized is also answered with a maximized 2560 by 1400 configure, and
        // unset_maximized with an 800 by 600 one.
        static const struct xdg_toplevel_interface implementation = {
            &destroy,
            [](wl_client*, wl_resource*, wl_resource*) {},
            [](wl_client*, wl_resource* t, const char* title) {
                std::lock_guard lock(of(t).mutex_);
                of(t).record_.title = title;
            },
            [](wl_client*, wl_resource* t, const char* app_id) {
                std::lock_guard lock(of(t).mutex_);
                of(t).record_.app_id = app_id;
            },
            [](wl_client*, wl_resource*, wl_resource*, std::uint32_t, std::int32_t, std::int32_t) {},
            [](wl_client*, wl_resource* t, wl_resource*, std::uint32_t) {
                std::lock_guard lock(of(t).mutex_);
                ++of(t).record_.moves;
            },
            [](wl_client*, wl_resource* t, wl_resource*, std::uint32_t, std::uint32_t edges) {
                std::lock_guard lock(of(t).mutex_);
                of(t).record_.resizes.push_back(edges);
            },
            [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
            [](wl_client*, wl_resource*, std::int32_t, std::int32_t) {},
            [](wl_client*, wl_resource* t) {
                {
                    std::lock_guard lock(of(t).mutex_);
                    ++of(t).record_.maximize_requests;
                }
                // send_configure answers for the first window, even when the request came from
                // another toplevel.
                of(t).send_configure(2560, 1400, true);
            },
            [](wl_client*, wl_resource* t) { of(t).send_configure(800, 600, false); },
            [](wl_client*, wl_resource*, wl_resource*) {},
            [](wl_client*, wl_resource*) {},
            [](wl_client*, wl_resource* t) {
                std::lock_guard lock(of(t).mutex_);
                ++of(t).record_.minimize_requests;
            },
        };
        FakeCompositor& self = of(surface);
        wl_resource* made = self.make(client, &xdg_toplevel_interface, wl_resource_get_version(surface), id,
                                      &implementation, [](wl_resource* t) {
                                          // Clears toplevel_ and every window entry that holds
                                          // this toplevel, so committed() and send_configure skip
                                          // it afterwards.
                                          if (of(t).toplevel_ == t) of(t).toplevel_ = nullptr;
                                          for (auto& window : of(t).windows_)
                                              if (window.toplevel == t) window.toplevel = nullptr;
                                      });
        // toplevel_ is set only for the first window's xdg surface.
        if (surface == self.xdg_surface_) self.toplevel_ = made;
        for (auto& window : self.windows_)
            if (window.xdg_surface == surface) window.toplevel = made;
    }

    // Decorations, fractional scale, viewports
    static void bind_decorations(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        // Each get_toplevel_decoration replaces decoration_, so the latest one is the one
        // committed() configures. set_mode is recorded and unset_mode ignored.
        static const struct zxdg_decoration_manager_v1_interface implementation = {
            &destroy, [](wl_client* c, wl_resource* manager, std::uint32_t decoration_id, wl_resource*) {
                static const struct zxdg_toplevel_decoration_v1_interface decoration = {
                    &destroy,
                    [](wl_client*, wl_resource* d, std::uint32_t mode) {
                        std::lock_guard lock(of(d).mutex_);
                        of(d).record_.decoration_mode_asked = mode;
                    },
                    [](wl_client*, wl_resource*) {}};
                FakeCompositor& self = of(manager);
                self.decoration_ =
                    self.make(c, &zxdg_toplevel_decoration_v1_interface, 1, decoration_id, &decoration,
                              [](wl_resource* d) {
                                  if (of(d).decoration_ == d) of(d).decoration_ = nullptr;
                              });
            }};
        static_cast<FakeCompositor*>(data)->make(client, &zxdg_decoration_manager_v1_interface, version, id,
                                                 &implementation);
    }
    static void bind_fractional(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        // Each get_fractional_scale replaces fractional_, so preferred_scale goes to the latest
        // one.
        static const struct wp_fractional_scale_manager_v1_interface implementation = {
            &destroy, [](wl_client* c, wl_resource* manager, std::uint32_t scale_id, wl_resource*) {
                static const struct wp_fractional_scale_v1_interface scale = {&destroy};
                FakeCompositor& self = of(manager);
                self.fractional_ = self.make(c, &wp_fractional_scale_v1_interface, 1, scale_id, &scale,
                                             [](wl_resource* s) {
                                                 if (of(s).fractional_ == s) of(s).fractional_ = nullptr;
                                             });
            }};
        static_cast<FakeCompositor*>(data)->make(client, &wp_fractional_scale_manager_v1_interface, version, id,
                                                 &implementation);
    }
    static void bind_viewporter(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        // Viewports are not tracked. set_source is ignored and set_destination recorded, so the
        // record holds the last size from any viewport.
        static const struct wp_viewporter_interface implementation = {
            &destroy, [](wl_client* c, wl_resource* viewporter, std::uint32_t viewport_id, wl_resource*) {
                static const struct wp_viewport_interface viewport = {
                    &destroy, [](wl_client*, wl_resource*, wl_fixed_t, wl_fixed_t, wl_fixed_t, wl_fixed_t) {},
                    [](wl_client*, wl_resource* v, std::int32_t width, std::int32_t height) {
                        std::lock_guard lock(of(v).mutex_);
                        of(v).record_.viewport_width = width;
                        of(v).record_.viewport_height = height;
                    }};
                of(viewporter).make(c, &wp_viewport_interface, 1, viewport_id, &viewport);
            }};
        static_cast<FakeCompositor*>(data)->make(client, &wp_viewporter_interface, version, id, &implementation);
    }

    // Text input: what the client asks takes effect at its commit.
    static void bind_text_inputs(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        // Enable, disable and set_cursor_rectangle only change the pending fields; commit copies
        // them into the record under the lock and counts the commit. The pending fields are shared
        // by every text input. Surrounding text, change cause and content type are ignored.
        static const struct zwp_text_input_manager_v3_interface implementation = {
            &destroy, [](wl_client* c, wl_resource* manager, std::uint32_t input_id, wl_resource*) {
                static const struct zwp_text_input_v3_interface input = {
                    &destroy,
                    [](wl_client*, wl_resource* i) { of(i).pending_enabled_ = true; },
                    [](wl_client*, wl_resource* i) { of(i).pending_enabled_ = false; },
                    [](wl_client*, wl_resource*, const char*, std::int32_t, std::int32_t) {},
                    [](wl_client*, wl_resource*, std::uint32_t) {},
                    [](wl_client*, wl_resource*, std::uint32_t, std::uint32_t) {},
                    [](wl_client*, wl_resource* i, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
                        of(i).pending_rectangle_ = {x, y, w, h};
                    },
                    [](wl_client*, wl_resource* i) {
                        FakeCompositor& self = of(i);
                        std::lock_guard lock(self.mutex_);
                        self.record_.text_input_enabled = self.pending_enabled_;
                        self.record_.cursor_rectangle = self.pending_rectangle_;
                        ++self.record_.text_input_commits;
                    }};
                FakeCompositor& self = of(manager);
                self.text_inputs_.push_back(self.make(c, &zwp_text_input_v3_interface, 1, input_id, &input,
                                                      [](wl_resource* i) { std::erase(of(i).text_inputs_, i); }));
            }};
        static_cast<FakeCompositor*>(data)->make(client, &zwp_text_input_manager_v3_interface, version, id,
                                                 &implementation);
    }
    std::vector<wl_resource*> text_inputs_;
    bool pending_enabled_ = false;
    std::array<std::int32_t, 4> pending_rectangle_{};

    // Activation: every token asked for is given at once.
    static void bind_activation(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        // get_activation_token makes a token whose set_serial and set_app_id are ignored, whose
        // set_surface is counted when it names a surface, and whose commit is answered at once
        // with done. activate records the token it was given.
        static const struct xdg_activation_v1_interface implementation = {
            &destroy,
            [](wl_client* c, wl_resource* activation, std::uint32_t token_id) {
                static const struct xdg_activation_token_v1_interface token = {
                    [](wl_client*, wl_resource*, std::uint32_t, wl_resource*) {},
                    [](wl_client*, wl_resource*, const char*) {},
                    [](wl_client*, wl_resource* t, wl_resource* surface) {
                        if (surface != nullptr) {
                            std::lock_guard lock(of(t).mutex_);
                            ++of(t).record_.tokens_with_surface;
                        }
                    },
                    [](wl_client*, wl_resource* t) {
                        // Tokens are numbered over the compositor's whole life: the first is
                        // "token-1", the next "token-2".
                        const std::string text = "token-" + std::to_string(++of(t).tokens_given_);
                        xdg_activation_token_v1_send_done(t, text.c_str());
                    },
                    &destroy};
                of(activation).make(c, &xdg_activation_token_v1_interface, 1, token_id, &token);
            },
            [](wl_client*, wl_resource* activation, const char* token, wl_resource*) {
                std::lock_guard lock(of(activation).mutex_);
                of(activation).record_.activated_tokens.emplace_back(token);
            }};
        static_cast<FakeCompositor*>(data)->make(client, &xdg_activation_v1_interface, version, id, &implementation);
    }
    int tokens_given_ = 0;

    // wl_data_device_manager: sources with their types, one data device per
    // client, and the offers made to them of the selection or of a drag.
    struct Source {
        // Needed because the source resource's user data is the Source, not the compositor.
        FakeCompositor* owner = nullptr;
        wl_resource* resource = nullptr;
        std::vector<std::string> types;
    };
    struct Offer {
        FakeCompositor* owner = nullptr;
        wl_resource* resource = nullptr;
        Source* source = nullptr;     // the selection's owner
        std::optional<std::string> content;  // a drag's, from the test
    };
    static void bind_data_devices(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        static const struct wl_data_device_manager_interface implementation = {&create_source, &get_data_device};
        static_cast<FakeCompositor*>(data)->make(client, &wl_data_device_manager_interface, version, id,
                                                 &implementation);
    }
    static void create_source(wl_client* client, wl_resource* manager, std::uint32_t id) {
        static const struct wl_data_source_interface implementation = {
            [](wl_client*, wl_resource* s, const char* type) {
                // Each advertised type is kept in order, and offer_selection repeats the types to
                // every data device.
                static_cast<Source*>(wl_resource_get_user_data(s))->types.emplace_back(type);
            },
            &destroy, [](wl_client*, wl_resource*, std::uint32_t) {}};
        // The Source lives on the heap until its resource's destroy hook. The hook first clears
        // selection_ and every offer that points at the Source, then deletes it.
        auto* source = new Source{&of(manager), nullptr, {}};
        source->resource = wl_resource_create(client, &wl_data_source_interface,
                                              wl_resource_get_version(manager), id);
        wl_resource_set_implementation(source->resource, &implementation, source, [](wl_resource* s) {
            auto* gone = static_cast<Source*>(wl_resource_get_user_data(s));
            FakeCompositor* self = gone->owner;
            if (self->selection_ == gone) self->selection_ = nullptr;
            for (auto* offer : self->offers_)
                if (offer->source == gone) offer->source = nullptr;
            delete gone;
        });
    }
    static void get_data_device(wl_client* client, wl_resource* manager, std::uint32_t id, wl_resource*) {
        // start_drag is ignored, set_selection passes the Source (or none) on to set_selection
        // below, and release destroys the device.
        static const struct wl_data_device_interface implementation = {
            [](wl_client*, wl_resource*, wl_resource*, wl_resource*, wl_resource*, std::uint32_t) {},
            [](wl_client*, wl_resource* device, wl_resource* source, std::uint32_t) {
                of(device).set_selection(source != nullptr
                                             ? static_cast<Source*>(wl_resource_get_user_data(source))
                                             : nullptr);
            },
            &destroy};
        FakeCompositor& self = of(manager);
        wl_resource* device = self.make(client, &wl_data_device_interface, wl_resource_get_version(manager), id,
                                        &implementation, [](wl_resource* d) {
                                            std::erase_if(of(d).data_devices_,
                                                          [&](const auto& known) { return known.first == d; });
                                        });
        // A device made while a selection exists is told about that selection at once.
        self.data_devices_.emplace_back(device, client);
        if (self.selection_ != nullptr) self.offer_selection(device);
    }
    Offer* make_offer(wl_resource* device, Source* source) {
        // Offers are created by the server, with id 0, for the device's client. accept records the
        // type, and receive either writes a drag's content straight into the fd or passes the
        // request to the selection's source. finish counts a completed drop, and set_actions is
        // ignored.
        static const struct wl_data_offer_interface implementation = {
            [](wl_client*, wl_resource* o, std::uint32_t, const char* type) {
                FakeCompositor& self = *static_cast<Offer*>(wl_resource_get_user_data(o))->owner;
                std::lock_guard lock(self.mutex_);
                self.accepted_drag_type_ = type != nullptr ? type : "";
            },
            [](wl_client*, wl_resource* o, const char* type, std::int32_t fd) {
                auto* offer = static_cast<Offer*>(wl_resource_get_user_data(o));
                if (offer->content) {
                    [[maybe_unused]] auto wrote = ::write(fd, offer->content->data(), offer->content->size());
                } else if (offer->source != nullptr) {
                    wl_data_source_send_send(offer->source->resource, type, fd);
                }
                ::close(fd);
            },
            &destroy,
            [](wl_client*, wl_resource* o) {
                FakeCompositor& self = *static_cast<Offer*>(wl_resource_get_user_data(o))->owner;
                std::lock_guard lock(self.mutex_);
                ++self.finished_drops_;
            },
            [](wl_client*, wl_resource*, std::uint32_t, std::uint32_t) {}};
        auto* offer = new Offer{this, nullptr, source, std::nullopt};
        offer->resource = wl_resource_create(wl_resource_get_client(device), &wl_data_offer_interface,
                                             wl_resource_get_version(device), 0);
        // The Offer lives until its resource is destroyed; the hook removes it from offers_ before
        // freeing it.
        wl_resource_set_implementation(offer->resource, &implementation, offer, [](wl_resource* o) {
            auto* gone = static_cast<Offer*>(wl_resource_get_user_data(o));
            std::erase(gone->owner->offers_, gone);
            delete gone;
        });
        offers_.push_back(offer);
        // data_offer introduces the new resource to the client, so it must come before the caller
        // sends any offer, enter or selection event that names it.
        wl_data_device_send_data_offer(device, offer->resource);
        return offer;
    }
    void offer_selection(wl_resource* device) {
        // With no selection, the device is told that the selection is empty.
        if (selection_ == nullptr) {
            wl_data_device_send_selection(device, nullptr);
            return;
        }
        Offer* offer = make_offer(device, selection_);
        for (const auto& type : selection_->types) wl_data_offer_send_offer(offer->resource, type.c_str());
        wl_data_device_send_selection(device, offer->resource);
    }
    void set_selection(Source* source) {
        // The old source is cancelled only when a different one replaces it; setting the same
        // source again just offers it anew.
        if (selection_ != nullptr && selection_ != source) wl_data_source_send_cancelled(selection_->resource);
        selection_ = source;
        // Every data device, including the setter's own, gets a new offer of the new selection.
        for (auto& [device, client] : data_devices_) offer_selection(device);
    }

    Source* selection_ = nullptr;
    // Every live offer, so that a destroyed source can be unhooked from each of them.
    std::vector<Offer*> offers_;
    // Each data device with its client; drop_uri_list uses the client to find the first window's
    // devices.
    std::vector<std::pair<wl_resource*, wl_client*>> data_devices_;
    int finished_drops_ = 0;
    std::string accepted_drag_type_;

    FakeCompositorOptions options_;
    wl_display* display_ = nullptr;
    // -1 while there is no keymap.
    int keymap_fd_ = -1;
    std::size_t keymap_size_ = 0;
    std::thread thread_;
    // Written by the destructor and read by serve() on the other thread.
    std::atomic<bool> stop_{false};
    // Guards steps_, record_, finished_drops_ and accepted_drag_type_, which both threads touch.
    std::mutex mutex_;
    std::vector<std::function<void()>> steps_;
    FakeCompositorRecord record_;
    std::uint32_t time_ = 0;
    // Owned by the compositor's thread.
    wl_resource* surface_ = nullptr;
    wl_resource* xdg_surface_ = nullptr;
    wl_resource* toplevel_ = nullptr;
    wl_resource* decoration_ = nullptr;
    wl_resource* fractional_ = nullptr;
    std::vector<wl_resource*> keyboards_;
    std::vector<wl_resource*> pointers_;
    std::vector<wl_resource*> outputs_;
};

}  // namespace morvalet::window_shell::testing
