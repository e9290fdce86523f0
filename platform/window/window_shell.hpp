#pragma once
// The window shell: one top-level window on the desktop's window system with
// its pointer, keyboard and input-method events, cursors, interactive move and
// resize, a thread-safe wake-up of the loop, the system clipboard, and what
// the GPU layer needs to draw into the window. Wayland is served through
// libwayland-client, X11 through xcb, both with xkbcommon; the loop runs on
// the thread that made it.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <vulkan/vulkan_core.h>

namespace morvalet::window_shell {

struct ShellError {
    std::string text;  // the shell's own words, e.g. "neither WAYLAND_DISPLAY nor WAYLAND_SOCKET nor DISPLAY is set."
};
std::string describe(const ShellError& error);

template <class T>
using ShellResult = std::expected<T, ShellError>;

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct PhysicalPosition {
    double x = 0;
    double y = 0;
};

struct Monitor {
    std::uint32_t physical_width = 0;   // pixels
    std::uint32_t physical_height = 0;
    double scale_factor = 1.0;
};

enum class Theme : std::uint8_t { Unknown, Light, Dark };

enum class CursorShape : std::uint8_t {
    Default, Pointer, Text, ResizeHorizontal, ResizeVertical, Grab, Grabbing,
    ResizeNorth, ResizeSouth, ResizeWest, ResizeEast,
    ResizeNorthWest, ResizeNorthEast, ResizeSouthWest, ResizeSouthEast,
};

// The window system whose handles native_display and native_window give.
enum class NativePlatform : std::uint8_t { X11, Wayland };

enum class ResizeEdge : std::uint8_t { North, South, West, East, NorthWest, NorthEast, SouthWest, SouthEast };

// One size of the window's icon: `side` × `side` pixels of straight RGBA,
// rows top to bottom.
struct IconPicture {
    std::uint32_t side = 0;
    std::vector<std::uint8_t> rgba;
};

struct WindowAttributes {
    std::string title;
    double logical_width = 800;   // the inner size, before the scale factor
    double logical_height = 600;
    bool visible = true;
    std::string general_name;     // the X11 class (Wayland: the application id)
    std::string instance_name;    // the X11 instance name
    // The icon the window system shows for the window, in the sizes it may
    // choose from (X11: _NET_WM_ICON). A Wayland compositor takes the icon
    // of the desktop entry named by the application id instead.
    std::vector<IconPicture> icon;
};

// Events of the window, in the order the window system gave them. Input
// events carry `made_at_ms` when the window system stamps them: the time
// the person made the input, in the window system's own milliseconds (a
// clock of its own, wrapping at 2^32), however late the event is handled.
struct Resized { PhysicalSize size; };
struct ScaleFactorChanged { double scale_factor = 1.0; };
struct CloseRequested {};
struct FileDropped { std::filesystem::path path; };
struct Focused { bool focused = false; };
struct ModifiersChanged { bool shift = false; bool control = false; bool alt = false; bool super = false; };
// A key: `logical` is the key's meaning under the layout: the text it types
// (for character keys) or its name ("ArrowLeft", "Enter", "F5", "Shift"...);
// `physical` the name of the key's place on the keyboard ("KeyA", "Digit1",
// "Space", "ArrowLeft"), none when it has no name; `text` what the press
// types, none for a release or a key that types nothing.
struct KeyboardInput {
    std::string logical;
    bool logical_is_character = false;
    std::optional<std::string> physical;
    bool pressed = true;
    bool repeat = false;
    std::optional<std::string> text;
    std::optional<std::uint32_t> made_at_ms;
};
struct ImePreedit { std::string text; };
struct ImeCommit { std::string text; };
struct PointerMoved { PhysicalPosition position; std::optional<std::uint32_t> made_at_ms; };
struct PointerLeft {};
enum class MouseButton : std::uint8_t { Left, Right, Middle, Other };
// A button: `position` is where the pointer was, in physical pixels, when
// the window system tells it with the button (X11 does; a Wayland
// compositor tells it only by the motion and enter events before).
struct MouseInput {
    MouseButton button = MouseButton::Left;
    bool pressed = true;
    std::optional<std::uint32_t> made_at_ms;
    std::optional<PhysicalPosition> position;
};
// A wheel turn: in lines (a notched wheel) or in physical pixels (a touchpad).
struct MouseWheel {
    bool in_lines = true;
    double horizontal = 0;
    double vertical = 0;
    std::optional<std::uint32_t> made_at_ms;
};
struct ThemeChanged { Theme theme = Theme::Unknown; };
struct RedrawRequested {};

using WindowEvent = std::variant<Resized, ScaleFactorChanged, CloseRequested, FileDropped, Focused, ModifiersChanged,
                                 KeyboardInput, ImePreedit, ImeCommit, PointerMoved, PointerLeft, MouseInput,
                                 MouseWheel, ThemeChanged, RedrawRequested>;

// Who draws the window's frame and its buttons: the window system (server
// decorations, as an X11 window manager does), a client-side title bar that
// keeps `left_inset` logical pixels at its left for its own buttons, or
// nobody, so the studio's bars draw the buttons themselves.
struct WindowFrame {
    enum class Kind : std::uint8_t { System = 0, ClientTitleBar = 1, None = 2 };
    Kind kind = Kind::System;
    double left_inset = 0;
    friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

class Window {
public:
    virtual ~Window() = default;
    // X11 windows are decorated by the window manager, Wayland ones by the
    // compositor where it offers to.
    virtual WindowFrame frame() const { return {}; }
    virtual PhysicalSize inner_size() const = 0;
    virtual double scale_factor() const = 0;
    virtual std::optional<Monitor> current_monitor() const = 0;
    virtual Theme theme() const = 0;  // always Unknown on X11
    virtual bool is_maximized() const = 0;
    virtual void set_visible(bool visible) = 0;
    virtual void request_redraw() = 0;
    virtual void set_cursor(CursorShape shape) = 0;
    virtual void drag_window() = 0;                  // the window system's interactive move
    virtual void drag_resize_window(ResizeEdge edge) = 0;
    virtual void set_minimized(bool minimized) = 0;
    virtual void set_maximized(bool maximized) = 0;
    virtual void focus_window() = 0;                 // un-minimise and raise
    virtual void set_ime_allowed(bool allowed) = 0;
    virtual void set_ime_cursor_area(double x, double y, double width, double height) = 0;  // logical pixels
    virtual void pre_present_notify() = 0;
    // The Vulkan instance extensions a surface of this window needs, and the
    // surface made on an instance that has them.
    virtual std::vector<const char*> vulkan_instance_extensions() const = 0;
    virtual std::expected<VkSurfaceKHR, std::string> create_vulkan_surface(VkInstance instance) const = 0;
    // The native handles for an EGL window surface (X11: the Display* and the
    // window id; Wayland: the wl_display* and the wl_egl_window*).
    virtual NativePlatform native_platform() const { return NativePlatform::X11; }
    virtual void* native_display() const = 0;
    virtual std::uintptr_t native_window() const = 0;
};

// Thread-safe: ends the loop's wait from any thread. Cheap to copy.
class Waker {
public:
    Waker() = default;
    explicit Waker(std::shared_ptr<std::function<void()>> wake) : wake_(std::move(wake)) {}
    void wake() const {
        if (wake_) (*wake_)();
    }

private:
    std::shared_ptr<std::function<void()>> wake_;
};

// The system clipboard (on X11 the CLIPBOARD selection), plain UTF-8 text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::optional<std::string> get_text() = 0;
    virtual void set_text(std::string text) = 0;
};

enum class ControlFlow : std::uint8_t { Wait, WaitUntil };

class EventLoop;

// What the loop calls, all on the loop's thread.
class LoopHandler {
public:
    virtual ~LoopHandler() = default;
    virtual void resumed(EventLoop& loop) = 0;                 // ready (again)
    virtual void window_event(EventLoop& loop, WindowEvent event) = 0;
    virtual void about_to_wait(EventLoop& loop) = 0;           // once per pass, after its events
};

class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Wayland when WAYLAND_DISPLAY or WAYLAND_SOCKET is set, X11 when only
    // DISPLAY is; MORVALET_WINDOW_SYSTEM=x11 asks for X11 (through the
    // desktop's X11 server) in any case. With none of the three set, the
    // shell's text naming them.
    static ShellResult<std::unique_ptr<EventLoop>> create();
    virtual ShellResult<std::shared_ptr<Window>> create_window(const WindowAttributes& attributes) = 0;
    virtual ShellResult<std::unique_ptr<Clipboard>> open_clipboard() = 0;
    virtual Waker waker() = 0;
    virtual void set_control_flow(ControlFlow flow, std::chrono::steady_clock::time_point until = {}) = 0;
    virtual void exit() = 0;
    // Runs until exit(): resumed once, then passes of events each ended by
    // about_to_wait, then the wait the control flow asks for.
    virtual ShellResult<void> run(LoopHandler& handler) = 0;
};

}  // namespace morvalet::window_shell
