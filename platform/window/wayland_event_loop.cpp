/*
 * Connects to a Wayland compositor and runs the window loop over that connection.
 * make_wayland_event_loop opens the display, wraps it in a shared WaylandDisplay and calls start,
 * which binds the registry's globals over two roundtrips. WaylandSeat's keyboard and pointer
 * callbacks turn protocol events into WindowEvents and push them onto the display's queue, which
 * the window and the data device share. Each pass of run dispatches pending protocol events, hands
 * the queued events to the handler, adds at most one redraw, calls about_to_wait, then polls the
 * display socket, the pacing wake fd and the key-repeat timer. The destructor tears down the seat,
 * the data device and the globals before it disconnects.
 */
#include "platform/window/wayland_event_loop.hpp"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include <xkbcommon/xkbcommon.h>

#include "base/system_error_text.hpp"
#include "base/unique_fd.hpp"
#include "fractional-scale-v1-client-protocol.h"
#include "platform/window/loop_pacing.hpp"
#include "platform/window/wayland_cursor.hpp"
#include "platform/window/wayland_data_device.hpp"
#include "platform/window/wayland_display.hpp"
#include "platform/window/wayland_window.hpp"
#include "platform/window/xkb_keys.hpp"
#include "text-input-unstable-v3-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace morvalet::window_shell {

namespace wayland_event_loop {

// Used by every call that finds or leaves the connection broken, so all those failures read alike.
constexpr const char* lost = "the connection to the Wayland display was lost";

// The seat's keyboard and pointer, turned into the window's events.
class WaylandSeat {
public:
    WaylandSeat(WaylandDisplay& display, std::shared_ptr<WaylandCursor> cursor)
        : display_(display), cursor_(std::move(cursor)) {
        // Nonblocking so that repeat_due's read fails at once when the timer has not fired; if
        // creation fails the fd stays empty, which stop_repeat checks.
        repeat_fd_.reset(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK));
    }
    ~WaylandSeat() {
        // Both devices are let go here because the seat they came from is released later, in the
        // loop's destructor.
        if (keyboard_ != nullptr) release(keyboard_, &wl_keyboard_release, &wl_keyboard_destroy);
        if (pointer_ != nullptr) release(pointer_, &wl_pointer_release, &wl_pointer_destroy);
    }
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;

    void listen(wl_seat* seat) {
        // One static listener serves every seat; the instance reaches the callbacks through the
        // data pointer.
        static const wl_seat_listener listener = {&WaylandSeat::capabilities, &WaylandSeat::name};
        wl_seat_add_listener(seat, &listener, this);
    }
    // The window whose surface the seat's events are for.
    void set_window(std::weak_ptr<WaylandWindow> window) { window_ = std::move(window); }
    int repeat_fd() const { return repeat_fd_.get(); }
    // The repeat timer fired: the held key repeats as often as it was due.
    void repeat_due();

private:
    template <class T>
    void release(T* device, void (*release_it)(T*), void (*destroy_it)(T*)) {
        // wl_keyboard and wl_pointer gained release requests in seat version 3; older seats only
        // allow the object to be destroyed on the client side.
        if (display_.seat_version >= 3) release_it(device);
        else destroy_it(device);
    }
    // Gives the window only if it is still alive and the surface is its own; a null surface
    // matches any live window, which the leave handlers rely on when the surface is already gone.
    std::shared_ptr<WaylandWindow> window_for(wl_surface* surface) const {
        auto window = window_.lock();
        return window && (surface == nullptr || window->surface() == surface) ? window : nullptr;
    }
    // Falls back to 1.0 when no window exists, so coordinates pass through unscaled.
    double scale() const {
        auto window = window_.lock();
        return window ? window->scale_factor() : 1.0;
    }
    void stop_repeat();
    // Events are not delivered here; they wait in the display's queue for the loop's next
    // deliver_pending.
    void emit(WindowEvent event) { display_.events.push_back(std::move(event)); }

    static void capabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void name(void*, wl_seat*, const char*) {}
    static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size);
    static void keyboard_enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface, wl_array* keys);
    static void keyboard_leave(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface);
    static void key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time, std::uint32_t key,
                    std::uint32_t state);
    static void modifiers(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    static void repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay);
    static void pointer_enter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                              wl_fixed_t x, wl_fixed_t y);
    static void pointer_leave(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface);
    static void motion(void* data, wl_pointer*, std::uint32_t time, wl_fixed_t x, wl_fixed_t y);
    static void button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time, std::uint32_t button,
                       std::uint32_t state);
    static void axis(void* data, wl_pointer*, std::uint32_t time, std::uint32_t axis, wl_fixed_t value);
    static void frame(void* data, wl_pointer*);
    static void axis_source(void*, wl_pointer*, std::uint32_t) {}
    static void axis_stop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void axis_discrete(void* data, wl_pointer*, std::uint32_t axis, std::int32_t discrete);

    WaylandDisplay& display_;
    std::shared_ptr<WaylandCursor> cursor_;
    std::weak_ptr<WaylandWindow> window_;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    XkbKeys keys_;
    // Key events are dropped while false, so keys pressed for another surface never reach the
    // handler.
    bool keyboard_focus_ = false;
    // Key repeat: the compositor's rate (per second; 0 repeats nothing)
    // and delay, and the key held now.
    std::int32_t repeat_rate_ = 25;
    std::int32_t repeat_delay_ = 600;
    // The XKB keycode (evdev code plus 8) of the key being repeated; empty when nothing repeats.
    std::optional<std::uint32_t> repeating_;
    base::UniqueFd repeat_fd_;
    // A wheel turn gathers its axes until the pointer's frame ends it.
    MouseWheel wheel_;
    // Taken from the last axis event of the turn; discrete notches carry no time of their own.
    std::optional<std::uint32_t> wheel_made_at_;  // of the turn's axis event
    // Set by any axis or notch event so a frame with no scrolling in it emits nothing.
    bool wheel_pending_ = false;
    bool wheel_discrete_ = false;
};

// Called again whenever the seat's capabilities change; each device is created once when its
// capability appears and released when it vanishes, so repeated announcements do not leak objects.
void WaylandSeat::capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto& self = *static_cast<WaylandSeat*>(data);
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (keyboard && self.keyboard_ == nullptr) {
        self.keyboard_ = wl_seat_get_keyboard(seat);
        static const wl_keyboard_listener listener = {&WaylandSeat::keymap, &WaylandSeat::keyboard_enter,
                                                      &WaylandSeat::keyboard_leave, &WaylandSeat::key,
                                                      &WaylandSeat::modifiers, &WaylandSeat::repeat_info};
        wl_keyboard_add_listener(self.keyboard_, &listener, &self);
    } else if (!keyboard && self.keyboard_ != nullptr) {
        self.release(self.keyboard_, &wl_keyboard_release, &wl_keyboard_destroy);
        self.keyboard_ = nullptr;
        // A repeat timer left running would keep firing for a keyboard that no longer exists.
        self.stop_repeat();
    }
    if (pointer && self.pointer_ == nullptr) {
        self.pointer_ = wl_seat_get_pointer(seat);
        static const wl_pointer_listener listener = {
            &WaylandSeat::pointer_enter, &WaylandSeat::pointer_leave, &WaylandSeat::motion,
            &WaylandSeat::button,        &WaylandSeat::axis,          &WaylandSeat::frame,
            &WaylandSeat::axis_source,   &WaylandSeat::axis_stop,     &WaylandSeat::axis_discrete,
            nullptr,  // axis_value120 needs version 8, which the shell does not ask for
        };
        wl_pointer_add_listener(self.pointer_, &listener, &self);
    } else if (!pointer && self.pointer_ != nullptr) {
        self.release(self.pointer_, &wl_pointer_release, &wl_pointer_destroy);
        self.pointer_ = nullptr;
        // The cursor is told the pointer left, since no leave event will come for a released
        // pointer.
        self.cursor_->left();
    }
}

void WaylandSeat::keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
    auto& self = *static_cast<WaylandSeat*>(data);
    // Takes the fd so it is closed on every return below, including the early ones.
    base::UniqueFd owned(fd);
    // Only XKB text keymaps are understood; with a rejected or failed keymap the previous one, if
    // any, stays in use.
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0 || self.keys_.context() == nullptr) return;
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, owned.get(), 0);
    if (mapped == MAP_FAILED) return;
    // The keymap is NUL-terminated text; a map without the NUL is read to
    // its size alone.
    const auto* text = static_cast<const char*>(mapped);
    // With size 4096 and a NUL at byte 4000, length is 4000; with no NUL, the whole 4096 bytes are
    // parsed.
    const std::size_t length = ::strnlen(text, size);
    // The text is parsed before unmapping because the buffer is only valid while mapped.
    xkb_keymap* map = xkb_keymap_new_from_buffer(self.keys_.context(), text, length, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS);
    ::munmap(mapped, size);
    if (map == nullptr) return;
    xkb_state* state = xkb_state_new(map);
    // The keymap is released if no state can be made for it, so nothing half-built is kept.
    if (state == nullptr) {
        xkb_keymap_unref(map);
        return;
    }
    self.keys_.set_keymap(map, state);
}

void WaylandSeat::keyboard_enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface, wl_array*) {
    auto& self = *static_cast<WaylandSeat*>(data);
    if (!self.window_for(surface)) return;
    // Kept on the shared display for later requests that need a keyboard-focus serial, such as
    // setting the selection.
    self.display_.keyboard_enter_serial = serial;
    self.keyboard_focus_ = true;
    self.emit(Focused{true});
}

void WaylandSeat::keyboard_leave(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
    auto& self = *static_cast<WaylandSeat*>(data);
    // A leave without a prior enter, or for some other surface, is ignored so Focused{false} is
    // not sent twice.
    if (!self.keyboard_focus_ || (surface != nullptr && !self.window_for(surface))) return;
    self.keyboard_focus_ = false;
    // Keys held at focus loss will send no release to this client, so they are forgotten to keep
    // none stuck down.
    self.keys_.forget_held_keys();
    self.stop_repeat();
    self.emit(Focused{false});
}

void WaylandSeat::key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time, std::uint32_t key,
                      std::uint32_t state) {
    auto& self = *static_cast<WaylandSeat*>(data);
    if (!self.keyboard_focus_) return;
    const bool pressed = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    // Wayland sends evdev codes; XKB keycodes are those plus 8, so evdev KEY_A (30) becomes 38.
    const std::uint32_t code = key + 8;
    // Only presses count as input serials; a release serial would not be accepted for moves or the
    // selection.
    if (pressed) self.display_.last_input_serial = serial;
    KeyboardInput input = self.keys_.key(code, pressed);
    input.made_at_ms = time;
    self.emit(std::move(input));
    // Repeat starts only for keys the keymap marks as repeating, and only when the compositor's
    // rate is non-zero and a keymap is loaded.
    if (pressed && self.repeat_rate_ > 0 && self.keys_.has_keymap() &&
        xkb_keymap_key_repeats(xkb_state_get_keymap(self.keys_.state()), code) != 0) {
        self.repeating_ = code;
        itimerspec timer{};
        // A zero it_value would disarm the timerfd, so a zero delay becomes 1 ms.
        const long delay = self.repeat_delay_ > 0 ? self.repeat_delay_ : 1;
        // With the defaults rate 25 and delay 600: interval_ns is 40,000,000 (40 ms) and the first
        // firing comes at {0 s, 600,000,000 ns}; the 1000 cap on rate keeps the interval at least
        // 1 ms.
        const long interval_ns = 1'000'000'000L / self.repeat_rate_;
        timer.it_value = {delay / 1000, (delay % 1000) * 1'000'000L};
        timer.it_interval = {interval_ns / 1'000'000'000L, interval_ns % 1'000'000'000L};
        ::timerfd_settime(self.repeat_fd_.get(), 0, &timer, nullptr);
    } else if (!pressed && self.repeating_ == code) {
        // Only the release of the repeating key stops it; releasing another key leaves the held
        // one repeating.
        self.stop_repeat();
    }
}

void WaylandSeat::repeat_due() {
    std::uint64_t times = 0;
    // The 8-byte read returns the number of expirations and clears the timer's readiness; a failed
    // read (nothing due yet) or lost focus yields no event.
    if (::read(repeat_fd_.get(), &times, sizeof times) != sizeof times || !repeating_ || !keyboard_focus_) return;
    // A loop that was held up repeats once, not for every interval it missed.
    if (keys_.held(*repeating_)) emit(keys_.key(*repeating_, true));
    else stop_repeat();
}

void WaylandSeat::stop_repeat() {
    repeating_.reset();
    // An all-zero itimerspec disarms the timer.
    const itimerspec off{};
    if (repeat_fd_) ::timerfd_settime(repeat_fd_.get(), 0, &off, nullptr);
}

void WaylandSeat::modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                            std::uint32_t locked, std::uint32_t group) {
    auto& self = *static_cast<WaylandSeat*>(data);
    if (!self.keys_.has_keymap()) return;
    // Depressed and latched layouts are passed as 0; only the locked group is given, as the
    // wl_keyboard event carries a single group.
    xkb_state_update_mask(self.keys_.state(), depressed, latched, locked, 0, 0, group);
    // Only an actual change in modifiers is emitted, so repeated identical updates produce no
    // events.
    if (auto changed = self.keys_.modifiers_changed()) self.emit(*changed);
}

void WaylandSeat::repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    auto& self = *static_cast<WaylandSeat*>(data);
    // Negative values become 0 and rates above 1000 per second are capped; a rate of 0 means no
    // repeat at all.
    self.repeat_rate_ = rate < 0 ? 0 : std::min(rate, 1000);
    self.repeat_delay_ = delay < 0 ? 0 : delay;
    // A held key stops repeating at once when the compositor turns repeat off.
    if (self.repeat_rate_ == 0) self.stop_repeat();
}

void WaylandSeat::pointer_enter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                                wl_fixed_t x, wl_fixed_t y) {
    auto& self = *static_cast<WaylandSeat*>(data);
    auto window = self.window_for(surface);
    if (!window) return;
    // The cursor gets a whole-number scale rounded up: a window scale of 1.25 gives 2.
    self.cursor_->entered(pointer, serial, static_cast<std::int32_t>(std::ceil(window->scale_factor())));
    const double scale = window->scale_factor();
    // Surface-local coordinates are scaled to pixels: x = 100.5 at scale 1.5 becomes 150.75.
    self.emit(PointerMoved{{wl_fixed_to_double(x) * scale, wl_fixed_to_double(y) * scale}});
}

void WaylandSeat::pointer_leave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
    auto& self = *static_cast<WaylandSeat*>(data);
    // A null surface still counts as leaving this window; only a named other surface is ignored.
    if (surface != nullptr && !self.window_for(surface)) return;
    self.cursor_->left();
    self.emit(PointerLeft{});
}

void WaylandSeat::motion(void* data, wl_pointer*, std::uint32_t time, wl_fixed_t x, wl_fixed_t y) {
    auto& self = *static_cast<WaylandSeat*>(data);
    const double scale = self.scale();
    // Motion carries no surface, so it is taken to be over the window the pointer last entered.
    self.emit(PointerMoved{{wl_fixed_to_double(x) * scale, wl_fixed_to_double(y) * scale}, time});
}

void WaylandSeat::button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time, std::uint32_t button,
                         std::uint32_t state) {
    auto& self = *static_cast<WaylandSeat*>(data);
    const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
    if (pressed) {
        // A button press updates both serials: the button one for interactive moves and resizes,
        // the general one for the selection.
        self.display_.last_pointer_button_serial = serial;
        self.display_.last_input_serial = serial;
    }
    // Buttons other than left, right and middle all become Other.
    MouseButton which = MouseButton::Other;
    if (button == BTN_LEFT) which = MouseButton::Left;
    if (button == BTN_RIGHT) which = MouseButton::Right;
    if (button == BTN_MIDDLE) which = MouseButton::Middle;
    self.emit(MouseInput{which, pressed, time});
}

void WaylandSeat::axis(void* data, wl_pointer*, std::uint32_t time, std::uint32_t axis, wl_fixed_t value) {
    auto& self = *static_cast<WaylandSeat*>(data);
    self.wheel_made_at_ = time;
    // Wayland's axes grow downwards and rightwards; the shell's wheel turns
    // up and left towards positive amounts.
    const double amount = -wl_fixed_to_double(value) * self.scale();
    // Once a notch has arrived in this turn, continuous values only confirm it and are not added.
    if (!self.wheel_discrete_) {
        if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) self.wheel_.vertical += amount;
        else self.wheel_.horizontal += amount;
    }
    // Without frame events (seat version below 5) each axis event is emitted as a wheel turn of
    // its own right away.
    self.wheel_pending_ = true;
    // Before version 5 no frame ends the turn.
    if (self.display_.seat_version < 5) frame(data, nullptr);
}

void WaylandSeat::axis_discrete(void* data, wl_pointer*, std::uint32_t axis, std::int32_t discrete) {
    auto& self = *static_cast<WaylandSeat*>(data);
    // The notches come before the axis event of the same turn, which then
    // only confirms them.
    if (!self.wheel_discrete_) self.wheel_ = MouseWheel{};
    // The first notch of a turn throws away continuous amounts gathered so far, so the turn counts
    // in lines only; one notch down (discrete 1) makes vertical -1.
    self.wheel_discrete_ = true;
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) self.wheel_.vertical -= discrete;
    else self.wheel_.horizontal -= discrete;
    self.wheel_pending_ = true;
}

void WaylandSeat::frame(void* data, wl_pointer*) {
    auto& self = *static_cast<WaylandSeat*>(data);
    if (!self.wheel_pending_) return;
    // Copies and then resets all turn state, so the next turn starts from zero even when nothing
    // is emitted.
    MouseWheel wheel = self.wheel_;
    wheel.in_lines = self.wheel_discrete_;
    wheel.made_at_ms = self.wheel_made_at_;
    self.wheel_made_at_.reset();
    self.wheel_ = MouseWheel{};
    self.wheel_pending_ = false;
    self.wheel_discrete_ = false;
    // A turn whose axes cancel out or stay zero produces no event.
    if (wheel.vertical != 0 || wheel.horizontal != 0) self.emit(wheel);
}

// Drives the Wayland connection for one window; run may not be re-entered while it runs.
class WaylandEventLoop final : public EventLoop {
public:
    WaylandEventLoop(std::shared_ptr<WaylandDisplay> display, LoopPacing pacing)
        : display_(std::move(display)), pacing_(std::move(pacing)) {
        // The cursor and seat are made before start so the registry callback can hand the seat its
        // wl_seat as soon as it is announced.
        cursor_ = std::make_shared<WaylandCursor>(*display_);
        seat_ = std::make_unique<WaylandSeat>(*display_, cursor_);
    }
    ~WaylandEventLoop() override;

    // Binds the globals the shell uses and learns the outputs' scales.
    ShellResult<void> start();

    ShellResult<std::shared_ptr<Window>> create_window(const WindowAttributes& attributes) override {
        // A broken connection is refused up front rather than letting window creation fail
        // part-way.
        if (display_->broken()) return std::unexpected(ShellError{lost});
        auto window = WaylandWindow::create(display_, cursor_, attributes);
        if (!window) return std::unexpected(window.error());
        // Only the newest window receives seat input, scale changes and redraw checks; the loop
        // keeps a weak reference and does not keep it alive.
        window_ = *window;
        seat_->set_window(*window);
        // The data device may exist from start onwards, before any window, so it learns the
        // surface here.
        if (data_device_) data_device_->set_window_surface((*window)->surface());
        // The handler learns the window's size as from any resize, before
        // the window is shown.
        display_->events.push_back(Resized{(*window)->inner_size()});
        return std::shared_ptr<Window>(*window);
    }

    ShellResult<std::unique_ptr<Clipboard>> open_clipboard() override {
        if (display_->broken()) return std::unexpected(ShellError{lost});
        // No data device exists when start found no data device manager or no seat.
        if (!data_device_) return std::unexpected(ShellError{"the Wayland compositor offers no clipboard"});
        return std::make_unique<WaylandClipboard>(data_device_);
    }

    Waker waker() override { return pacing_.waker(); }
    void set_control_flow(ControlFlow flow, std::chrono::steady_clock::time_point until) override {
        pacing_.set_control_flow(flow, until);
    }
    // Only sets the flag; run checks it between handler calls and leaves at the next check.
    void exit() override { exit_ = true; }

    ShellResult<void> run(LoopHandler& handler) override;

private:
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void global_remove(void* data, wl_registry* registry, std::uint32_t name);
    static void output_geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t, const char*, const char*, std::int32_t) {}
    static void output_mode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width,
                            std::int32_t height, std::int32_t refresh);
    static void output_done(void* data, wl_output* output);
    static void output_scale(void* data, wl_output* output, std::int32_t factor);
    // The compositor pings to check the client is alive; answering from the dispatch keeps the
    // window responsive.
    static void ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
    // The poll timeout for this pass, chosen by the pacing.
    int wait_milliseconds() const;
    bool deliver_pending(LoopHandler& handler);

    std::shared_ptr<WaylandDisplay> display_;
    LoopPacing pacing_;
    std::shared_ptr<WaylandCursor> cursor_;
    std::unique_ptr<WaylandSeat> seat_;
    std::shared_ptr<WaylandDataDevice> data_device_;
    std::weak_ptr<WaylandWindow> window_;
    bool exit_ = false;
    bool running_ = false;
};

// Objects made from the globals are torn down before the globals themselves, and the display is
// disconnected last.
WaylandEventLoop::~WaylandEventLoop() {
    // A clipboard still held keeps the data device, which does nothing
    // once the connection is gone.
    data_device_.reset();
    seat_.reset();
    cursor_.reset();
    WaylandDisplay& d = *display_;
    // wl_output gained release in version 3; older outputs can only be destroyed on the client
    // side.
    for (auto& output : d.outputs)
        if (wl_output_get_version(output.output) >= 3) wl_output_release(output.output);
        else wl_output_destroy(output.output);
    if (d.activation != nullptr) xdg_activation_v1_destroy(d.activation);
    if (d.text_input_manager != nullptr) zwp_text_input_manager_v3_destroy(d.text_input_manager);
    if (d.viewporter != nullptr) wp_viewporter_destroy(d.viewporter);
    if (d.fractional_scale_manager != nullptr) wp_fractional_scale_manager_v1_destroy(d.fractional_scale_manager);
    if (d.decoration_manager != nullptr) zxdg_decoration_manager_v1_destroy(d.decoration_manager);
    if (d.wm_base != nullptr) xdg_wm_base_destroy(d.wm_base);
    if (d.data_device_manager != nullptr) wl_data_device_manager_destroy(d.data_device_manager);
    if (d.seat != nullptr) {
        // wl_seat release needs seat version 5, which is why seat_version is kept.
        if (d.seat_version >= 5) wl_seat_release(d.seat);
        else wl_seat_destroy(d.seat);
    }
    if (d.shm != nullptr) wl_shm_destroy(d.shm);
    if (d.compositor != nullptr) wl_compositor_destroy(d.compositor);
    if (d.registry != nullptr) wl_registry_destroy(d.registry);
    wl_display_disconnect(d.display);
    // Cleared so broken() reports true and any holder of the shared display sees the connection is
    // gone.
    d.display = nullptr;
}

void WaylandEventLoop::global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                              std::uint32_t version) {
    auto& self = *static_cast<WaylandEventLoop*>(data);
    WaylandDisplay& d = *self.display_;
    const std::string_view named(interface);
    // Binds at the lower of the advertised version and the highest this code handles, e.g. a
    // compositor offering wl_seat 9 is bound at 7.
    auto bind = [&](const wl_interface* wanted, std::uint32_t highest) {
        return wl_registry_bind(registry, name, wanted, std::min(version, highest));
    };
    // Each single global is bound once; later announcements of the same interface are ignored.
    if (named == wl_compositor_interface.name && d.compositor == nullptr) {
        // A compositor older than version 4 is not bound at all, and start then fails with the
        // message for version 4.
        if (version >= 4) d.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (named == wl_shm_interface.name && d.shm == nullptr) {
        d.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (named == wl_seat_interface.name && d.seat == nullptr) {
        // Recorded at the bound version so later version checks (release requests, frame events)
        // match what was actually bound.
        d.seat_version = std::min(version, 7u);
        d.seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 7));
        // Listening starts at once so the capabilities event is received in start's second
        // roundtrip.
        self.seat_->listen(d.seat);
    } else if (named == wl_output_interface.name) {
        // Every output is bound, since the window's scale depends on all of them.
        auto* output = static_cast<wl_output*>(bind(&wl_output_interface, 3));
        static const wl_output_listener listener = {&WaylandEventLoop::output_geometry, &WaylandEventLoop::output_mode,
                                                    &WaylandEventLoop::output_done, &WaylandEventLoop::output_scale};
        wl_output_add_listener(output, &listener, &self);
        // The registry name is kept because global_remove identifies the output only by it.
        d.outputs.push_back(WaylandOutput{output, name});
    } else if (named == wl_data_device_manager_interface.name && d.data_device_manager == nullptr) {
        d.data_device_manager = static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
    } else if (named == xdg_wm_base_interface.name && d.wm_base == nullptr) {
        d.wm_base = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
        static const xdg_wm_base_listener listener = {&WaylandEventLoop::ping};
        xdg_wm_base_add_listener(d.wm_base, &listener, &self);
    } else if (named == zxdg_decoration_manager_v1_interface.name && d.decoration_manager == nullptr) {
        d.decoration_manager = static_cast<zxdg_decoration_manager_v1*>(bind(&zxdg_decoration_manager_v1_interface, 1));
    } else if (named == wp_fractional_scale_manager_v1_interface.name && d.fractional_scale_manager == nullptr) {
        d.fractional_scale_manager =
            static_cast<wp_fractional_scale_manager_v1*>(bind(&wp_fractional_scale_manager_v1_interface, 1));
    } else if (named == wp_viewporter_interface.name && d.viewporter == nullptr) {
        d.viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
    } else if (named == zwp_text_input_manager_v3_interface.name && d.text_input_manager == nullptr) {
        d.text_input_manager = static_cast<zwp_text_input_manager_v3*>(bind(&zwp_text_input_manager_v3_interface, 1));
    } else if (named == xdg_activation_v1_interface.name && d.activation == nullptr) {
        d.activation = static_cast<xdg_activation_v1*>(bind(&xdg_activation_v1_interface, 1));
    }
}

// Only outputs are handled; removing any other global changes nothing here.
void WaylandEventLoop::global_remove(void* data, wl_registry*, std::uint32_t name) {
    auto& self = *static_cast<WaylandEventLoop*>(data);
    auto& outputs = self.display_->outputs;
    for (auto it = outputs.begin(); it != outputs.end(); ++it) {
        if (it->name != name) continue;
        wl_output* gone = it->output;
        outputs.erase(it);
        // The output is removed from the list before the window is asked, so it no longer counts
        // towards the scale.
        if (auto window = self.window_.lock()) window->scale_may_have_changed();
        // Released after the window was told, matching the version rule used in the destructor.
        if (wl_output_get_version(gone) >= 3) wl_output_release(gone);
        else wl_output_destroy(gone);
        return;
    }
}

void WaylandEventLoop::output_mode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width,
                                   std::int32_t height, std::int32_t) {
    auto& self = *static_cast<WaylandEventLoop*>(data);
    // Modes that are not the current one are skipped; negative sizes are clamped to 0.
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    for (auto& known : self.display_->outputs)
        if (known.output == output) {
            known.width = static_cast<std::uint32_t>(std::max(width, 0));
            known.height = static_cast<std::uint32_t>(std::max(height, 0));
        }
}

void WaylandEventLoop::output_scale(void* data, wl_output* output, std::int32_t factor) {
    auto& self = *static_cast<WaylandEventLoop*>(data);
    for (auto& known : self.display_->outputs)
        if (known.output == output) known.scale = std::max(factor, 1);
}

void WaylandEventLoop::output_done(void* data, wl_output*) {
    auto& self = *static_cast<WaylandEventLoop*>(data);
    // Output properties arrive in batches closed by done, so the window rechecks its scale once
    // per batch.
    if (auto window = self.window_.lock()) window->scale_may_have_changed();
}

ShellResult<void> WaylandEventLoop::start() {
    WaylandDisplay& d = *display_;
    d.registry = wl_display_get_registry(d.display);
    static const wl_registry_listener listener = {&WaylandEventLoop::global, &WaylandEventLoop::global_remove};
    wl_registry_add_listener(d.registry, &listener, this);
    // The globals, then what the seat and the outputs tell of themselves.
    if (wl_display_roundtrip(d.display) < 0 || wl_display_roundtrip(d.display) < 0)
        return std::unexpected(ShellError{lost});
    // Only wl_compositor and xdg_wm_base are required; every other global is optional.
    if (d.compositor == nullptr)
        return std::unexpected(ShellError{"the Wayland compositor offers no wl_compositor of version 4"});
    if (d.wm_base == nullptr) return std::unexpected(ShellError{"the Wayland compositor offers no xdg_wm_base (xdg-shell)"});
    // Without both a data device manager and a seat there is no clipboard and no drag-and-drop;
    // open_clipboard reports that later.
    if (d.data_device_manager != nullptr && d.seat != nullptr)
        data_device_ = std::make_shared<WaylandDataDevice>(display_, nullptr);
    return {};
}

int WaylandEventLoop::wait_milliseconds() const {
    auto window = window_.lock();
    // Tells the pacing whether work is already waiting, either queued events or a pending redraw.
    return pacing_.wait_milliseconds(!display_->events.empty() || (window && window->redraw_requested()));
}

// Hands on the events queued when the pass began; those their handling
// queues wait for the next pass, so about_to_wait is never starved.
bool WaylandEventLoop::deliver_pending(LoopHandler& handler) {
    // The count is taken before delivering so events queued by the handler's own reactions wait
    // for the next pass.
    std::size_t arrived = display_->events.size();
    for (std::size_t i = 0; i < arrived && !exit_ && !display_->events.empty(); ++i) {
        WindowEvent event = std::move(display_->events.front());
        display_->events.pop_front();
        handler.window_event(*this, std::move(event));
    }
    // False when the handler called exit, which makes run leave without a redraw or about_to_wait.
    return !exit_;
}

ShellResult<void> WaylandEventLoop::run(LoopHandler& handler) {
    // A nested run from a handler is refused, since both would read from the same display.
    if (running_) return std::unexpected(ShellError{"the window loop runs already"});
    running_ = true;
    exit_ = false;
    // Clears running_ on every return, including the error returns inside the loop.
    struct Stopped {
        bool& running;
        ~Stopped() { running = false; }
    } stopped{running_};
    wl_display* display = display_->display;

    // Called once before the first pass, so the handler can create its window.
    handler.resumed(*this);
    while (!exit_) {
        // Pending dispatch runs the protocol callbacks that fill the event queue; a broken
        // connection ends run with an error.
        if (display_->broken() || wl_display_dispatch_pending(display) < 0) return std::unexpected(ShellError{lost});
        if (!deliver_pending(handler)) break;
        // Several requests in one pass give one redraw, after the pass's
        // other events.
        if (auto window = window_.lock(); window && window->take_redraw_request()) {
            handler.window_event(*this, RedrawRequested{});
            if (exit_) break;
        }
        // Comes after the pass's events and redraw, just before the loop may block.
        handler.about_to_wait(*this);
        if (exit_) break;

        // prepare_read fails while events are already queued locally; those are dispatched first,
        // or reading would wait on the socket while work sits in memory.
        while (wl_display_prepare_read(display) != 0)
            if (wl_display_dispatch_pending(display) < 0) return std::unexpected(ShellError{lost});
        // A compositor that reads slowly: the rest goes with the next flush.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            // Each successful prepare_read must be matched by read_events or cancel_read,
            // including on this error path.
            wl_display_cancel_read(display);
            return std::unexpected(ShellError{lost});
        }
        // The display socket, the pacing's wake fd (for waker() calls from other threads) and the
        // key-repeat timer are waited on together.
        std::array<pollfd, 3> watched = {pollfd{wl_display_get_fd(display), POLLIN, 0},
                                         pollfd{pacing_.wake_fd(), POLLIN, 0}, pollfd{seat_->repeat_fd(), POLLIN, 0}};
        // EINTR counts as nothing ready: the read is cancelled below and the pass starts over.
        int ready = ::poll(watched.data(), watched.size(), wait_milliseconds());
        if (ready < 0 && errno != EINTR) {
            wl_display_cancel_read(display);
            return std::unexpected(ShellError{"the window loop cannot wait: " + base::system_error_text(errno)});
        }
        // Hang-up and error also go through read_events so the failure surfaces as a lost
        // connection instead of a busy loop.
        if (ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            if (wl_display_read_events(display) < 0) return std::unexpected(ShellError{lost});
        } else {
            wl_display_cancel_read(display);
        }
        // Drains the wake fd so it does not stay readable.
        if (ready > 0 && (watched[1].revents & POLLIN) != 0) pacing_.take_wake_ups();
        if (ready > 0 && (watched[2].revents & POLLIN) != 0) seat_->repeat_due();
    }
    // Sends requests made in the last handler calls before run returns.
    wl_display_flush(display);
    return {};
}

}  // namespace wayland_event_loop

// Connects, prepares pacing and binds the globals; any failure returns the error and leaves
// nothing open.
ShellResult<std::unique_ptr<EventLoop>> make_wayland_event_loop(const std::string& display_name) {
    // An empty name passes null, so libwayland picks the display from the environment.
    wl_display* display = wl_display_connect(display_name.empty() ? nullptr : display_name.c_str());
    if (display == nullptr) {
        // errno is saved before getenv and string work can change it.
        const int error = errno;
        std::string named = display_name;
        if (named.empty()) {
            const char* socket = std::getenv("WAYLAND_SOCKET");
            const char* given = std::getenv("WAYLAND_DISPLAY");
            // The message names WAYLAND_SOCKET if set and non-empty, else WAYLAND_DISPLAY, else
            // wayland-0, the name libwayland falls back to.
            named = socket != nullptr && *socket != '\0' ? std::string("WAYLAND_SOCKET ") + socket
                    : given != nullptr                   ? given
                                                         : "wayland-0";
        }
        return std::unexpected(ShellError{"the Wayland display " + named + " cannot be reached: " +
                                          base::system_error_text(error)});
    }
    auto pacing = LoopPacing::make();
    if (!pacing) {
        // No loop owns the connection yet, so it is closed here by hand.
        wl_display_disconnect(display);
        return std::unexpected(pacing.error());
    }
    auto shared = std::make_shared<WaylandDisplay>();
    shared->display = display;
    auto loop = std::make_unique<wayland_event_loop::WaylandEventLoop>(std::move(shared), std::move(*pacing));
    // On failure the loop's destructor, run as loop goes out of scope, destroys what start bound
    // and disconnects.
    if (auto started = loop->start(); !started) return std::unexpected(started.error());
    return loop;
}

}  // namespace morvalet::window_shell
