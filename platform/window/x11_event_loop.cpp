/*
 * Runs the X11 window loop. run repeats passes: first queued synthetic events, then input-method
 * output, then the X events already read when the pass began, then one RedrawRequested for each
 * window that asked, then about_to_wait. poll then waits on the X connection, the pacing wake
 * descriptor and the input method's descriptor. dispatch turns each X event into WindowEvents,
 * handing XKB events to the keyboard, selection traffic to the shared X11Selection and XDND
 * messages to the window's drop target. Windows are held weakly, so events for a window the caller
 * released are dropped, and exit set by a handler is checked after each delivery.
 */
#include "platform/window/x11_event_loop.hpp"

#include <poll.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>

#include <xcb/randr.h>

#include "base/system_error_text.hpp"
#include "platform/window/loop_pacing.hpp"
#include "platform/window/x11_clipboard.hpp"
#include "platform/window/x11_connection.hpp"
#include "platform/window/x11_cursors.hpp"
#include "platform/window/x11_input_method.hpp"
#include "platform/window/x11_keyboard.hpp"
#include "platform/window/x11_window.hpp"

namespace morvalet::window_shell {

namespace x11_event_loop {

class X11EventLoop final : public EventLoop {
public:
    // cursors_ is shared with every window this loop creates, so each cursor shape is loaded once
    // per connection.
    X11EventLoop(std::shared_ptr<X11Connection> connection, std::unique_ptr<X11Keyboard> keyboard,
                 std::shared_ptr<X11InputMethod> input_method, LoopPacing pacing)
        : connection_(std::move(connection)),
          keyboard_(std::move(keyboard)),
          input_method_(std::move(input_method)),
          cursors_(std::make_shared<X11Cursors>(connection_->xcb(), connection_->screen())),
          pacing_(std::move(pacing)) {}

    ShellResult<std::shared_ptr<Window>> create_window(const WindowAttributes& attributes) override {
        auto window = X11Window::create(connection_, cursors_, input_method_, attributes);
        if (!window) return std::unexpected(window.error());
        // Expired windows are pruned only here, when a new window joins the list.
        std::erase_if(windows_, [](const std::weak_ptr<X11Window>& w) { return w.expired(); });
        windows_.push_back(*window);
        // The handler learns the window's size as from any resize, before
        // the window is shown.
        synthetic_.push_back(Resized{(*window)->inner_size()});
        return std::shared_ptr<Window>(*window);
    }

    ShellResult<std::unique_ptr<Clipboard>> open_clipboard() override {
        if (connection_->broken()) return std::unexpected(ShellError{"the connection to the X11 display was lost"});
        // One X11Selection is made on first use and shared by every clipboard opened later, and
        // dispatch offers it each event.
        if (!selection_) selection_ = std::make_shared<X11Selection>(connection_);
        return std::make_unique<X11Clipboard>(selection_);
    }

    Waker waker() override { return pacing_.waker(); }
    void set_control_flow(ControlFlow flow, std::chrono::steady_clock::time_point until) override {
        pacing_.set_control_flow(flow, until);
    }
    void exit() override { exit_ = true; }

    ShellResult<void> run(LoopHandler& handler) override;

private:
    void dispatch(LoopHandler& handler, const xcb_generic_event_t& event);
    // `made_at_ms`: the key event's time stamp, none for a key the input
    // method passed back (it comes later than it was made).
    void deliver_key(LoopHandler& handler, xcb_window_t window, xcb_keycode_t keycode, bool pressed,
                     std::optional<std::uint32_t> made_at_ms = std::nullopt);
    void deliver_input_method(LoopHandler& handler);
    std::shared_ptr<X11Window> window_of(xcb_window_t id) const;
    std::vector<std::shared_ptr<X11Window>> live_windows() const;
    void scale_may_have_changed(LoopHandler& handler);
    int wait_milliseconds() const;

    std::shared_ptr<X11Connection> connection_;
    std::unique_ptr<X11Keyboard> keyboard_;
    std::shared_ptr<X11InputMethod> input_method_;
    std::shared_ptr<X11Cursors> cursors_;
    std::shared_ptr<X11Selection> selection_;
    LoopPacing pacing_;
    std::vector<std::weak_ptr<X11Window>> windows_;
    std::deque<WindowEvent> synthetic_;
    bool exit_ = false;
    bool running_ = false;
};

// This is a linear search over the weak list; an id that belongs to no live window gives null, and
// dispatch then drops the event.
std::shared_ptr<X11Window> X11EventLoop::window_of(xcb_window_t id) const {
    for (const auto& weak : windows_)
        if (auto window = weak.lock(); window && window->id() == id) return window;
    return nullptr;
}

std::vector<std::shared_ptr<X11Window>> X11EventLoop::live_windows() const {
    std::vector<std::shared_ptr<X11Window>> live;
    for (const auto& weak : windows_)
        if (auto window = weak.lock()) live.push_back(std::move(window));
    return live;
}

int X11EventLoop::wait_milliseconds() const {
    // work_waits tells the pacing that a pass already has work: events read ahead, synthetic
    // events, pending input-method output or a requested redraw.
    bool work_waits = connection_->has_read_ahead() || !synthetic_.empty() || input_method_->has_pending();
    for (const auto& window : live_windows()) work_waits = work_waits || window->state().redraw_requested;
    return pacing_.wait_milliseconds(work_waits);
}

ShellResult<void> X11EventLoop::run(LoopHandler& handler) {
    // A nested run from inside a handler is refused with an error.
    if (running_) return std::unexpected(ShellError{"the window loop runs already"});
    running_ = true;
    exit_ = false;
    // The guard resets running_ on every return, including the error returns from inside the loop.
    struct Stopped {
        bool& running;
        ~Stopped() { running = false; }
    } stopped{running_};

    // resumed is called once for each run, before any event is delivered.
    handler.resumed(*this);
    while (!exit_) {
        if (connection_->broken()) return std::unexpected(ShellError{"the connection to the X11 display was lost"});
        connection_->drain();
        // This pass handles what had arrived when it began; whatever comes
        // meanwhile waits for the next pass, so about_to_wait is never
        // starved by a stream of events.
        std::size_t arrived = connection_->read_ahead_count();
        // Synthetic events come before X events; for example, a new window's Resized reaches the
        // handler before that window's first input.
        while (!synthetic_.empty() && !exit_) {
            WindowEvent event = std::move(synthetic_.front());
            synthetic_.pop_front();
            handler.window_event(*this, std::move(event));
        }
        if (!exit_) deliver_input_method(handler);
        // The count limits the pass to what had arrived, and an empty event ends it early.
        for (std::size_t i = 0; i < arrived && !exit_; ++i) {
            X11Event event = connection_->next_event();
            if (!event) break;
            dispatch(handler, *event);
        }
        if (exit_) break;
        // Several requests in one pass give one redraw, after the pass's
        // other events.
        for (const auto& window : live_windows()) {
            if (!window->state().redraw_requested) continue;
            // The flag is cleared before the handler runs, so a redraw asked for during the
            // callback waits for the next pass.
            window->state().redraw_requested = false;
            handler.window_event(*this, RedrawRequested{});
            if (exit_) break;
        }
        if (exit_) break;
        handler.about_to_wait(*this);
        if (exit_) break;

        // Requests that the handlers made are flushed before the loop waits, so the server sees
        // them while the loop sleeps.
        xcb_flush(connection_->xcb());
        connection_->drain();
        // The input method's display is watched only when it has one (-1
        // is skipped by poll).
        std::array<pollfd, 3> watched = {pollfd{xcb_get_file_descriptor(connection_->xcb()), POLLIN, 0},
                                         pollfd{pacing_.wake_fd(), POLLIN, 0},
                                         pollfd{input_method_->file_descriptor(), POLLIN, 0}};
        // An EINTR return is treated like a timeout, and the next pass simply runs.
        int ready = ::poll(watched.data(), watched.size(), wait_milliseconds());
        if (ready < 0 && errno != EINTR)
            return std::unexpected(ShellError{"the window loop cannot wait: " + base::system_error_text(errno)});
        // Wake-ups are taken only when the wake descriptor reports input.
        if (ready > 0 && (watched[1].revents & POLLIN) != 0) pacing_.take_wake_ups();
    }
    xcb_flush(connection_->xcb());
    return {};
}

// Rereads the scale and stores it on the connection, then sends one ScaleFactorChanged for each
// window whose last reported scale differs. For example, two windows last told 1.0 and a new scale
// of 2.0 give two events, while an unchanged scale gives none.
void X11EventLoop::scale_may_have_changed(LoopHandler& handler) {
    const double scale = connection_->read_scale_factor();
    connection_->scale_factor = scale;
    for (const auto& window : live_windows()) {
        if (window->state().reported_scale_factor == scale) continue;
        window->state().reported_scale_factor = scale;
        handler.window_event(*this, ScaleFactorChanged{scale});
    }
}

void X11EventLoop::dispatch(LoopHandler& handler, const xcb_generic_event_t& event) {
    const X11Atoms& atoms = connection_->atoms();
    // The top bit marks events another client sent, so masking it lets such an event be handled as
    // its own kind.
    const std::uint8_t type = event.response_type & 0x7f;
    // Errors of requests nobody waits on (a clipboard reader that went
    // away) need no answer.
    if (type == 0) return;
    // XKB events all share the extension's first event code, which is compared with the unmasked
    // response type.
    if (keyboard_ && event.response_type == keyboard_->first_event()) {
        if (auto modifiers = keyboard_->handle_xkb_event(event)) handler.window_event(*this, *modifiers);
        return;
    }
    if (selection_ && selection_->handle_event(event)) return;

    switch (type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
        // The time is recorded before the window check, so it advances even for events of windows
        // this loop does not know.
        connection_->last_time = key.time;
        if (!window_of(key.event) || !keyboard_) return;
        const bool pressed = type == XCB_KEY_PRESS;
        // A key the input method takes comes back through it: as pre-edit
        // and commit texts, or untouched as a key of its own.
        if (input_method_->filter_key(key, pressed)) {
            deliver_input_method(handler);
            return;
        }
        deliver_key(handler, key.event, key.detail, pressed, key.time);
        return;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        const auto& button = reinterpret_cast<const xcb_button_press_event_t&>(event);
        connection_->last_time = button.time;
        if (!window_of(button.event)) return;
        const bool pressed = type == XCB_BUTTON_PRESS;
        // Buttons 4 to 7 are the wheel: 4 and 5 are vertical, 6 and 7 horizontal.
        if (button.detail >= 4 && button.detail <= 7) {
            // A wheel notch is a press and release of a button; the press
            // alone counts. Up and left scroll towards positive amounts.
            if (!pressed) return;
            MouseWheel wheel;
            if (button.detail == 4) wheel.vertical = 1;
            if (button.detail == 5) wheel.vertical = -1;
            if (button.detail == 6) wheel.horizontal = 1;
            if (button.detail == 7) wheel.horizontal = -1;
            wheel.made_at_ms = button.time;
            handler.window_event(*this, wheel);
            return;
        }
        // Buttons above 7, and any other number not 1 to 3, are reported as Other.
        MouseButton which = MouseButton::Other;
        if (button.detail == 1) which = MouseButton::Left;
        if (button.detail == 2) which = MouseButton::Middle;
        if (button.detail == 3) which = MouseButton::Right;
        handler.window_event(*this, MouseInput{which, pressed, button.time,
                                               PhysicalPosition{static_cast<double>(button.event_x),
                                                                static_cast<double>(button.event_y)}});
        return;
    }
    case XCB_MOTION_NOTIFY: {
        const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        connection_->last_time = motion.time;
        if (!window_of(motion.event)) return;
        handler.window_event(
            *this, PointerMoved{{static_cast<double>(motion.event_x), static_cast<double>(motion.event_y)}, motion.time});
        return;
    }
    case XCB_ENTER_NOTIFY: {
        const auto& enter = reinterpret_cast<const xcb_enter_notify_event_t&>(event);
        connection_->last_time = enter.time;
        if (!window_of(enter.event)) return;
        // Entering is reported as a pointer move to the entry point; there is no separate entered
        // event.
        handler.window_event(
            *this, PointerMoved{{static_cast<double>(enter.event_x), static_cast<double>(enter.event_y)}, enter.time});
        return;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto& leave = reinterpret_cast<const xcb_leave_notify_event_t&>(event);
        connection_->last_time = leave.time;
        if (!window_of(leave.event)) return;
        handler.window_event(*this, PointerLeft{});
        return;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        const auto& focus = reinterpret_cast<const xcb_focus_in_event_t&>(event);
        // Focus moving between the pointer's windows, or a passing grab
        // of the keyboard, does not take the window's focus away.
        if (focus.detail == XCB_NOTIFY_DETAIL_POINTER || focus.mode == XCB_NOTIFY_MODE_GRAB ||
            focus.mode == XCB_NOTIFY_MODE_UNGRAB)
            return;
        auto window = window_of(focus.event);
        if (!window) return;
        const bool focused = type == XCB_FOCUS_IN;
        // Losing focus makes the keyboard forget the keys it holds as pressed, because their
        // releases may go to another window.
        if (!focused && keyboard_) keyboard_->forget_held_keys();
        // The input method is told of each focus notice before the duplicate check below, so it
        // follows every one of them.
        input_method_->set_focused(focus.event, focused);
        if (window->state().focused == focused) return;
        window->state().focused = focused;
        handler.window_event(*this, Focused{focused});
        return;
    }
    case XCB_EXPOSE: {
        const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
        // count 0 marks the last Expose of a series, so a series sets the flag once, and the
        // redraw itself comes at the end of the pass.
        if (auto window = window_of(expose.window); window && expose.count == 0)
            window->state().redraw_requested = true;
        return;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        auto window = window_of(configure.window);
        // A notice whose event differs from its window is a copy sent to the parent and is
        // skipped, so each resize counts once. A notice with an unchanged size, such as from a
        // move, gives no Resized.
        if (!window || configure.window != configure.event) return;
        PhysicalSize size{configure.width, configure.height};
        if (size.width == window->state().size.width && size.height == window->state().size.height) return;
        window->state().size = size;
        handler.window_event(*this, Resized{size});
        return;
    }
    case XCB_MAP_NOTIFY: {
        const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        if (auto window = window_of(map.window)) window->state().mapped = true;
        return;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto& unmap = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
        if (auto window = window_of(unmap.window)) window->state().mapped = false;
        return;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        auto window = window_of(message.window);
        if (!window) return;
        // WM_PROTOCOLS messages are handled here and never reach the drop target.
        if (message.type == atoms.wm_protocols && message.format == 32) {
            const std::uint32_t protocol = message.data.data32[0];
            if (protocol == atoms.wm_delete_window) {
                handler.window_event(*this, CloseRequested{});
            } else if (protocol == atoms.net_wm_ping) {
                // Answer that the program still runs: the same message back
                // to the root window.
                xcb_client_message_event_t pong = message;
                // The ping is answered by sending it back with its window set to the root, to the
                // root with the substructure masks.
                pong.window = connection_->root();
                std::array<char, 32> bytes{};
                std::memcpy(bytes.data(), &pong, sizeof pong);
                xcb_send_event(connection_->xcb(), 0, connection_->root(),
                               XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, bytes.data());
            }
            return;
        }
        // Any other client message goes to the window's drop target, which returns false for those
        // that are not XDND.
        window->drop_target().handle_client_message(message);
        return;
    }
    case XCB_SELECTION_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
        auto window = window_of(notify.requestor);
        if (!window) return;
        // Each dropped path becomes one FileDropped, in list order; a notify the drop target did
        // not ask for gives none.
        for (auto& path : window->drop_target().handle_selection_notify(notify))
            handler.window_event(*this, FileDropped{std::move(path)});
        return;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        connection_->last_time = changed.time;
        // A change of the root's RESOURCE_MANAGER can mean a new dpi, so the scale is reread.
        if (changed.window == connection_->root() && changed.atom == XCB_ATOM_RESOURCE_MANAGER)
            scale_may_have_changed(handler);
        if (changed.window == connection_->root() && changed.atom == atoms.xim_servers) {
            // An input method's server started (or ended): windows that
            // allow one get their input contexts now.
            input_method_->servers_changed();
            deliver_input_method(handler);
        }
        return;
    }
    default: return;
    }
}

void X11EventLoop::deliver_key(LoopHandler& handler, xcb_window_t window, xcb_keycode_t keycode, bool pressed,
                               std::optional<std::uint32_t> made_at_ms) {
    if (!keyboard_) return;
    // The keyboard turns the keycode into input, and the time stamp is set afterwards.
    KeyboardInput input = keyboard_->key(keycode, pressed);
    input.made_at_ms = made_at_ms;
    // While a pre-edit is open, what a key types ends the composition as a
    // commit, so that it lands where the composition stood.
    if (input.text && input_method_->composing(window)) {
        std::string text = std::move(*input.text);
        input.text.reset();
        handler.window_event(*this, std::move(input));
        // The key is delivered first without its text, and the text follows as an ImeCommit.
        handler.window_event(*this, ImeCommit{std::move(text)});
        return;
    }
    handler.window_event(*this, std::move(input));
}

void X11EventLoop::deliver_input_method(LoopHandler& handler) {
    for (auto& output : input_method_->read()) {
        // Output for a window that is no longer open is dropped.
        if (!window_of(output.window)) continue;
        switch (output.kind) {
        case X11InputMethodOutput::Kind::Preedit: handler.window_event(*this, ImePreedit{std::move(output.text)}); break;
        case X11InputMethodOutput::Kind::Commit: handler.window_event(*this, ImeCommit{std::move(output.text)}); break;
        case X11InputMethodOutput::Kind::Key: deliver_key(handler, output.window, output.keycode, output.pressed); break;
        }
    }
}

}  // namespace x11_event_loop

// Opens the display connection and the keyboard first, and returns either one's error before
// anything else is set up.
ShellResult<std::unique_ptr<EventLoop>> make_x11_event_loop(const std::string& display_name) {
    auto connection = X11Connection::open(display_name);
    if (!connection) return std::unexpected(connection.error());
    xcb_connection_t* xcb = (*connection)->xcb();
    auto keyboard = X11Keyboard::open(xcb);
    if (!keyboard) return std::unexpected(keyboard.error());
    // Monitors (RandR 1.5) are asked for only after the version is agreed.
    std::free(xcb_randr_query_version_reply(xcb, xcb_randr_query_version(xcb, 1, 5), nullptr));
    // The root window's resources carry the desktop's dpi.
    const std::uint32_t root_events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Watching property changes on the root is what lets dispatch see RESOURCE_MANAGER and the XIM
    // server list change.
    xcb_change_window_attributes(xcb, (*connection)->root(), XCB_CW_EVENT_MASK, &root_events);
    xcb_flush(xcb);

    auto pacing = LoopPacing::make();
    if (!pacing) return std::unexpected(pacing.error());
    // The input method is opened on the same display name, and its result is passed to the loop as
    // it is.
    auto input_method = X11InputMethod::open(display_name);
    return std::make_unique<x11_event_loop::X11EventLoop>(std::move(*connection), std::move(*keyboard),
                                                          std::move(input_method), std::move(*pacing));
}

}  // namespace morvalet::window_shell
