#include "platform/window/x11_input_method.hpp"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "base/utf8.hpp"

namespace morvalet::window_shell {

namespace x11_input_method {

// A pre-edit longer than this is cut: a server cannot make the shell hold
// an unbounded text.
constexpr std::size_t max_preedit_characters = 4096;

// The server XMODIFIERS names ("@im=NAME"), empty when it names none. "none"
// and "local" ask for Xlib's own compose, which the keyboard layout already
// gives.
std::string method_named(const char* modifiers) {
    if (modifiers == nullptr) return {};
    std::string_view text(modifiers);
    const auto at = text.find("@im=");
    if (at == std::string_view::npos) return {};
    text.remove_prefix(at + 4);
    text = text.substr(0, text.find('@'));
    if (text == "none" || text == "local") return {};
    return std::string(text);
}

bool ctype_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Xlib takes the character set of a method's texts from the C library's
// LC_CTYPE when the method is opened. While one is opened, LC_CTYPE is the
// environment's when that is UTF-8, else C.UTF-8, so that pre-edit and commit
// texts are UTF-8 whatever the process runs under; the process's own setting
// is put back afterwards (the method keeps the one it was opened with).
class Utf8CtypeWhileOpening {
public:
    Utf8CtypeWhileOpening() {
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        saved_ = current != nullptr ? current : "C";
        if (std::setlocale(LC_CTYPE, "") != nullptr && ctype_is_utf8()) return;
        ok_ = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && ctype_is_utf8();
    }
    ~Utf8CtypeWhileOpening() { std::setlocale(LC_CTYPE, saved_.c_str()); }
    Utf8CtypeWhileOpening(const Utf8CtypeWhileOpening&) = delete;
    Utf8CtypeWhileOpening& operator=(const Utf8CtypeWhileOpening&) = delete;
    bool ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_ = true;
};

// Xlib's default error handler ends the process. A request to a server
// that just went away (destroying a context on the way out, say) fails with
// such an error on the method's display; those are ignored, and every other
// display's errors go to the handler that was there before.
std::mutex method_displays_lock;
std::vector<Display*> method_displays;
XErrorHandler handler_before = nullptr;

int ignore_method_errors(Display* display, XErrorEvent* error) {
    XErrorHandler before = nullptr;
    {
        std::lock_guard lock(method_displays_lock);
        if (std::find(method_displays.begin(), method_displays.end(), display) != method_displays.end()) return 0;
        before = handler_before;
    }
    return before != nullptr ? before(display, error) : 0;
}

void watch_errors_of(Display* display) {
    std::lock_guard lock(method_displays_lock);
    if (method_displays.empty()) {
        XErrorHandler previous = XSetErrorHandler(&ignore_method_errors);
        if (previous != &ignore_method_errors) handler_before = previous;
    }
    method_displays.push_back(display);
}

void stop_watching_errors_of(Display* display) {
    std::lock_guard lock(method_displays_lock);
    std::erase(method_displays, display);
}

struct Context;

}  // namespace x11_input_method

struct X11InputMethod::State {
    std::string method;
    Display* display = nullptr;
    Atom xim_servers = None;
    XIM im = nullptr;
    XIMStyle style = 0;
    std::map<xcb_window_t, std::unique_ptr<x11_input_method::Context>> contexts;
    std::vector<X11InputMethodOutput> pending;

    x11_input_method::Context* context_of(xcb_window_t window) const;
    void connect();
    bool server_registered() const;
    void create_context(x11_input_method::Context& context);
    void destroy_context(x11_input_method::Context& context);
    void method_gone();
};

namespace x11_input_method {

// One window's input context and its pre-edit as the server drew it, kept in
// characters because the server's changes count characters.
struct Context {
    X11InputMethod::State* owner = nullptr;
    xcb_window_t window = 0;
    bool allowed = false;
    bool focused = false;
    std::optional<XPoint> spot;
    XIC ic = nullptr;
    std::u32string preedit;
    std::u32string reported;

    // A server may clear a pre-edit and then also end it; the window hears
    // of each pre-edit text once.
    void report_preedit() {
        if (preedit == reported) return;
        reported = preedit;
        std::string text;
        for (char32_t c : preedit) base::append_utf8(text, c);
        owner->pending.push_back({X11InputMethodOutput::Kind::Preedit, window, std::move(text), 0, true});
    }
};

int preedit_started(XIC, XPointer client, XPointer) {
    reinterpret_cast<Context*>(client)->preedit.clear();
    return -1;  // no limit on the pre-edit's length
}

void preedit_done(XIC, XPointer client, XPointer) {
    auto* context = reinterpret_cast<Context*>(client);
    context->preedit.clear();
    context->report_preedit();
}

std::u32string characters_of(const XIMText& text) {
    std::u32string characters;
    if (text.encoding_is_wchar) {
        if (text.string.wide_char == nullptr) return characters;
        for (unsigned short i = 0; i < text.length && text.string.wide_char[i] != 0; ++i) {
            const auto c = static_cast<char32_t>(text.string.wide_char[i]);
            characters.push_back(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF) ? c : base::replacement_character);
        }
        return characters;
    }
    if (text.string.multi_byte == nullptr) return characters;
    const std::string_view bytes(text.string.multi_byte);
    for (std::size_t at = 0; at < bytes.size();)
        characters.push_back(base::next_code_point(bytes, at).value_or(base::replacement_character));
    return characters;
}

void preedit_drawn(XIC, XPointer client, XPointer call) {
    auto* context = reinterpret_cast<Context*>(client);
    const auto* draw = reinterpret_cast<const XIMPreeditDrawCallbackStruct*>(call);
    if (draw == nullptr) return;
    std::u32string& preedit = context->preedit;
    // A change outside the text the server drew before is kept inside it.
    const std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(std::max(draw->chg_first, 0)),
                                                    preedit.size());
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::max(draw->chg_length, 0)),
                                                     preedit.size() - first);
    std::u32string inserted = draw->text != nullptr ? characters_of(*draw->text) : std::u32string();
    preedit.replace(first, length, inserted);
    if (preedit.size() > max_preedit_characters) preedit.resize(max_preedit_characters);
    context->report_preedit();
}

// The shell's pre-edit carries no caret of its own: the text field keeps its
// caret after the composition.
void preedit_caret(XIC, XPointer, XPointer) {}

void method_destroyed(XIM, XPointer client, XPointer) {
    reinterpret_cast<X11InputMethod::State*>(client)->method_gone();
}

}  // namespace x11_input_method

using x11_input_method::Context;

Context* X11InputMethod::State::context_of(xcb_window_t window) const {
    auto found = contexts.find(window);
    return found != contexts.end() ? found->second.get() : nullptr;
}

bool X11InputMethod::State::server_registered() const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), xim_servers, 0, 1024, False, XA_ATOM, &type, &format,
                           &count, &after, &value) != Success)
        return false;
    Atom found = None;
    if (type == XA_ATOM && format == 32 && value != nullptr) {
        const std::string wanted = "@server=" + method;
        // Format-32 property items come as longs.
        const auto* atoms = reinterpret_cast<const Atom*>(value);
        for (unsigned long i = 0; i < count && found == None; ++i) {
            char* name = XGetAtomName(display, atoms[i]);
            if (name != nullptr && wanted == name) found = atoms[i];
            if (name != nullptr) XFree(name);
        }
    }
    if (value != nullptr) XFree(value);
    // A server that died leaves its name in the list but no longer owns its
    // selection. Xlib would then fall back to its own compose, which would
    // take the dead keys from the layout.
    return found != None && XGetSelectionOwner(display, found) != None;
}

void X11InputMethod::State::connect() {
    if (im != nullptr || display == nullptr || method.empty() || !server_registered()) return;
    {
        x11_input_method::Utf8CtypeWhileOpening ctype;
        // The method named when the loop began, whatever XMODIFIERS says
        // by now.
        const std::string modifiers = "@im=" + method;
        if (!ctype.ok() || !XSupportsLocale() || XSetLocaleModifiers(modifiers.c_str()) == nullptr) return;
        im = XOpenIM(display, nullptr, nullptr, nullptr);
    }
    if (im == nullptr) return;
    XIMCallback destroyed{reinterpret_cast<XPointer>(this), &x11_input_method::method_destroyed};
    XSetIMValues(im, XNDestroyCallback, &destroyed, nullptr);

    // Pre-edit drawn by the window (callbacks) first; else one the server
    // shows in a window of its own, whose commits still come here.
    XIMStyles* offered = nullptr;
    style = 0;
    if (XGetIMValues(im, XNQueryInputStyle, &offered, nullptr) == nullptr && offered != nullptr) {
        const XIMStyle wanted[] = {XIMPreeditCallbacks | XIMStatusNothing, XIMPreeditCallbacks | XIMStatusNone,
                                   XIMPreeditNothing | XIMStatusNothing, XIMPreeditNone | XIMStatusNone};
        for (XIMStyle candidate : wanted) {
            XIMStyle* end = offered->supported_styles + offered->count_styles;
            if (std::find(offered->supported_styles, end, candidate) != end) {
                style = candidate;
                break;
            }
        }
    }
    if (offered != nullptr) XFree(offered);
    if (style == 0) {
        XCloseIM(im);
        im = nullptr;
        return;
    }
    for (auto& [window, context] : contexts)
        if (context->allowed) create_context(*context);
}

void X11InputMethod::State::create_context(Context& context) {
    if (im == nullptr || context.ic != nullptr) return;
    const auto window = static_cast<::Window>(context.window);
    XPoint spot = context.spot.value_or(XPoint{0, 0});
    if ((style & XIMPreeditCallbacks) != 0) {
        XICCallback started{reinterpret_cast<XPointer>(&context), &x11_input_method::preedit_started};
        XIMCallback done{reinterpret_cast<XPointer>(&context), reinterpret_cast<XIMProc>(&x11_input_method::preedit_done)};
        XIMCallback drawn{reinterpret_cast<XPointer>(&context), reinterpret_cast<XIMProc>(&x11_input_method::preedit_drawn)};
        XIMCallback caret{reinterpret_cast<XPointer>(&context), reinterpret_cast<XIMProc>(&x11_input_method::preedit_caret)};
        XVaNestedList preedit =
            XVaCreateNestedList(0, XNPreeditStartCallback, &started, XNPreeditDoneCallback, &done,
                                XNPreeditDrawCallback, &drawn, XNPreeditCaretCallback, &caret, XNSpotLocation, &spot,
                                nullptr);
        context.ic = XCreateIC(im, XNInputStyle, style, XNClientWindow, window, XNFocusWindow, window,
                               XNPreeditAttributes, preedit, nullptr);
        XFree(preedit);
    } else {
        context.ic = XCreateIC(im, XNInputStyle, style, XNClientWindow, window, XNFocusWindow, window, nullptr);
    }
    if (context.ic != nullptr && context.focused) XSetICFocus(context.ic);
}

void X11InputMethod::State::destroy_context(Context& context) {
    if (context.ic != nullptr) {
        if (server_registered()) XDestroyIC(context.ic);
        context.ic = nullptr;
    }
    if (!context.preedit.empty()) {
        context.preedit.clear();
        context.report_preedit();
    }
}

// The server went away (or closed the method): its contexts are gone with it,
// and keys go to the layout until a server announces itself again.
void X11InputMethod::State::method_gone() {
    im = nullptr;
    for (auto& [window, context] : contexts) {
        context->ic = nullptr;
        if (!context->preedit.empty()) {
            context->preedit.clear();
            context->report_preedit();
        }
    }
}

X11InputMethod::X11InputMethod(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::shared_ptr<X11InputMethod> X11InputMethod::open(const std::string& display_name) {
    auto state = std::make_unique<State>();
    state->method = x11_input_method::method_named(std::getenv("XMODIFIERS"));
    // Without a method named there is nothing to connect to; no display is
    // opened at all.
    if (!state->method.empty()) {
        XInitThreads();
        state->display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
        if (state->display != nullptr) {
            x11_input_method::watch_errors_of(state->display);
            state->xim_servers = XInternAtom(state->display, "XIM_SERVERS", False);
            state->connect();
        }
    }
    return std::shared_ptr<X11InputMethod>(new X11InputMethod(std::move(state)));
}

X11InputMethod::~X11InputMethod() {
    // Closing waits for the server's answers, which a server that went away
    // never gives: its contexts are then left to the display's closing.
    if (state_->im != nullptr && state_->server_registered()) {
        for (auto& [window, context] : state_->contexts)
            if (context->ic != nullptr) XDestroyIC(context->ic);
        XCloseIM(state_->im);
    }
    if (state_->display != nullptr) {
        XCloseDisplay(state_->display);
        x11_input_method::stop_watching_errors_of(state_->display);
    }
}

int X11InputMethod::file_descriptor() const {
    return state_->display != nullptr ? ConnectionNumber(state_->display) : -1;
}

bool X11InputMethod::connected() const { return state_->im != nullptr; }

void X11InputMethod::servers_changed() {
    // A server that took its name off the list is gone; a new one may take
    // its place.
    if (state_->im != nullptr && !state_->server_registered()) state_->method_gone();
    state_->connect();
}

void X11InputMethod::set_allowed(xcb_window_t window, bool allowed) {
    auto& slot = state_->contexts[window];
    if (!slot) {
        slot = std::make_unique<Context>();
        slot->owner = state_.get();
        slot->window = window;
    }
    if (slot->allowed == allowed) return;
    slot->allowed = allowed;
    if (allowed)
        state_->create_context(*slot);
    else
        state_->destroy_context(*slot);
}

void X11InputMethod::set_focused(xcb_window_t window, bool focused) {
    Context* context = state_->context_of(window);
    if (context == nullptr || context->focused == focused) return;
    context->focused = focused;
    if (context->ic == nullptr) return;
    if (focused)
        XSetICFocus(context->ic);
    else
        XUnsetICFocus(context->ic);
}

void X11InputMethod::set_spot(xcb_window_t window, std::int16_t x, std::int16_t y) {
    Context* context = state_->context_of(window);
    if (context == nullptr) return;
    // Every frame tells the spot again; only a move costs the server a
    // message.
    if (context->spot && context->spot->x == x && context->spot->y == y) return;
    context->spot = XPoint{x, y};
    if (context->ic == nullptr || (state_->style & XIMPreeditCallbacks) == 0) return;
    XPoint spot = *context->spot;
    XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
    XSetICValues(context->ic, XNPreeditAttributes, preedit, nullptr);
    XFree(preedit);
}

void X11InputMethod::forget(xcb_window_t window) {
    auto found = state_->contexts.find(window);
    if (found == state_->contexts.end()) return;
    state_->destroy_context(*found->second);
    state_->contexts.erase(found);
    std::erase_if(state_->pending, [window](const X11InputMethodOutput& output) { return output.window == window; });
}

bool X11InputMethod::filter_key(const xcb_key_press_event_t& key, bool pressed) {
    Context* context = state_->context_of(key.event);
    if (context == nullptr || context->ic == nullptr) return false;
    XEvent event{};
    XKeyEvent& x = event.xkey;
    x.type = pressed ? KeyPress : KeyRelease;
    // Serial 0 never matches the serial Xlib gives a key the server passed
    // back, so this key is offered to the method.
    x.serial = 0;
    x.send_event = False;
    x.display = state_->display;
    x.window = key.event;
    x.root = key.root;
    x.subwindow = key.child;
    x.time = key.time;
    x.x = key.event_x;
    x.y = key.event_y;
    x.x_root = key.root_x;
    x.y_root = key.root_y;
    x.state = key.state;
    x.keycode = key.detail;
    x.same_screen = key.same_screen;
    return XFilterEvent(&event, None) == True;
}

bool X11InputMethod::composing(xcb_window_t window) const {
    const Context* context = state_->context_of(window);
    return context != nullptr && !context->preedit.empty();
}

bool X11InputMethod::has_pending() const {
    return !state_->pending.empty() || (state_->display != nullptr && XQLength(state_->display) > 0);
}

std::vector<X11InputMethodOutput> X11InputMethod::read() {
    Display* display = state_->display;
    while (display != nullptr && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // The method's own messages end here.
        if (XFilterEvent(&event, None) == True) continue;
        if (event.type != KeyPress && event.type != KeyRelease) continue;
        const auto window = static_cast<xcb_window_t>(event.xkey.window);
        Context* context = state_->context_of(window);
        if (context == nullptr) continue;
        if (event.type == KeyPress && event.xkey.keycode == 0) {
            // A commit: Xlib holds the committed text for the next lookup.
            if (context->ic == nullptr) continue;
            std::string text(256, '\0');
            KeySym keysym = NoSymbol;
            Status status = 0;
            int length = Xutf8LookupString(context->ic, &event.xkey, text.data(), static_cast<int>(text.size()),
                                           &keysym, &status);
            if (status == XBufferOverflow && length > 0) {
                text.assign(static_cast<std::size_t>(length), '\0');
                length = Xutf8LookupString(context->ic, &event.xkey, text.data(), length, &keysym, &status);
            }
            if ((status != XLookupChars && status != XLookupBoth) || length <= 0) continue;
            text.resize(static_cast<std::size_t>(length));
            state_->pending.push_back(
                {X11InputMethodOutput::Kind::Commit, window, base::lossy_utf8(text), 0, true});
            continue;
        }
        state_->pending.push_back({X11InputMethodOutput::Kind::Key, window, {},
                                   static_cast<xcb_keycode_t>(event.xkey.keycode), event.type == KeyPress});
    }
    return std::exchange(state_->pending, {});
}

}  // namespace morvalet::window_shell
