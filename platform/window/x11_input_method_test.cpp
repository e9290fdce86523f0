// The shell's X input method against a scripted XIM server on the tests'
// private X server: the server, made with the XIM server library, turns "a"
// into the pre-edit "あ", Enter into the commit "日本", and passes every other
// key back untouched, as a real method does with keys it has no use for.
#include <poll.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <xcb-imdkit/encoding.h>
#include <xcb-imdkit/imdkit.h>

#include "base/hang_deadline_for_tests.hpp"
#include "platform/window/loop_recorder_for_tests.hpp"
#include "platform/window/window_shell.hpp"
#include "platform/window/x11_server_for_tests.hpp"

namespace morvalet::window_shell {
namespace x11_input_method_test {

using namespace std::chrono_literals;

using testing::key_a;
using testing::key_b;
using testing::key_enter;

// The pre-edit the scripted method draws for a press of key_a and the text it commits on Enter,
// both as UTF-8; the method converts each to compound text before sending it.
const std::string composed = "\xE3\x81\x82";                // あ
const std::string committed = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本

// An XIM server run on a thread of its own with its own xcb connection to the private X server.
// The test thread and the server thread share only the atomics ready_, failed_, stop_ and spot_;
// im_, composing_, drawn_ and taken_ are used only by serve and by the callback it drives.
class ScriptedInputMethod {
public:
    explicit ScriptedInputMethod(std::string name) : name_(std::move(name)) {
        thread_ = std::thread([this] { serve(); });
        // Waits in 5 ms steps until the server runs, fails or the hang deadline passes, and
        // returns in every case, so callers check ready() before relying on it.
        const auto give_up = base::testing::hang_deadline_from_now();
        while (!ready_ && !failed_ && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(5ms);
    }
    ~ScriptedInputMethod() {
        // serve notices stop_ within one 10 ms poll, closes and destroys the method, and
        // disconnects, so the join returns once that is done.
        stop_ = true;
        thread_.join();
    }
    ScriptedInputMethod(const ScriptedInputMethod&) = delete;
    ScriptedInputMethod& operator=(const ScriptedInputMethod&) = delete;

    bool ready() const { return ready_; }
    const std::string& name() const { return name_; }
    // The last spot the client set on its input context, packed as x << 16 | y.
    std::optional<std::pair<int, int>> spot() const {
        // -1 is the value before any spot arrived. Each coordinate was packed as an unsigned
        // 16-bit value, so every real spot is non-negative and only the sentinel is negative. For
        // example (30, 58) is 30 << 16 | 58 = 1966138, and unpacking gives 30 and 58 back; the
        // int16_t casts restore negative coordinates.
        const std::int64_t packed = spot_;
        if (packed < 0) return std::nullopt;
        return std::pair<int, int>{static_cast<std::int16_t>(packed >> 16), static_cast<std::int16_t>(packed & 0xFFFF)};
    }

private:
    void serve() {
        int screen_number = 0;
        // xcb_connect returns a connection object even when it fails, which is why the error path
        // below still disconnects it.
        xcb_connection_t* xcb = xcb_connect(testing::PrivateXServer::display().c_str(), &screen_number);
        if (xcb_connection_has_error(xcb) != 0) {
            failed_ = true;
            xcb_disconnect(xcb);
            return;
        }
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data;
        const xcb_window_t window = xcb_generate_id(xcb);
        // A 1×1 window, never mapped, that serves only as the server's own window for the method.
        xcb_create_window(xcb, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        // Two styles are offered: pre-edit by callbacks with no status, and neither pre-edit nor
        // status. The only encoding is compound text, there are no on or off keys, and clients are
        // asked to forward both presses and releases.
        std::uint32_t style_values[] = {XCB_IM_PreeditCallbacks | XCB_IM_StatusNothing,
                                        XCB_IM_PreeditNothing | XCB_IM_StatusNothing};
        xcb_im_styles_t styles{2, style_values};
        char compound_text[] = "COMPOUND_TEXT";
        xcb_im_encoding_t encoding_values[] = {compound_text};
        xcb_im_encodings_t encodings{1, encoding_values};
        xcb_im_trigger_keys_t no_keys{0, nullptr};
        // Sets up the converter that xcb_utf8_to_compound_text in the callback and in draw depend
        // on.
        xcb_compound_text_init();
        im_ = xcb_im_create(xcb, screen_number, window, name_.c_str(), XCB_IM_ALL_LOCALES, &styles, &no_keys,
                            &no_keys, &encodings, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                            &ScriptedInputMethod::callback, this);
        // If creation succeeded but opening failed, the method is still destroyed below.
        if (im_ == nullptr || !xcb_im_open_im(im_)) {
            failed_ = true;
        } else {
            // The server list on the root window is in place before anyone
            // is told the server runs.
            std::free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
            ready_ = true;
            // Polling with a 10 ms timeout keeps the loop checking stop_. Each event goes through
            // xcb_im_filter_event, which calls callback. The flush then sends whatever the
            // callbacks queued.
            while (!stop_) {
                pollfd entry{xcb_get_file_descriptor(xcb), POLLIN, 0};
                ::poll(&entry, 1, 10);
                while (xcb_generic_event_t* event = xcb_poll_for_event(xcb)) {
                    xcb_im_filter_event(im_, event);
                    std::free(event);
                }
                xcb_flush(xcb);
            }
            xcb_im_close_im(im_);
        }
        if (im_ != nullptr) xcb_im_destroy(im_);
        xcb_disconnect(xcb);
    }

    static void callback(xcb_im_t* im, xcb_im_client_t*, xcb_im_input_context_t* ic,
                         const xcb_im_packet_header_fr_t* header, void*, void* argument, void* user_data) {
        auto* self = static_cast<ScriptedInputMethod*>(user_data);
        // Messages that are not about an input context are ignored.
        if (ic == nullptr) return;
        // Creating a context or setting its values is where the client's spot arrives. It is
        // recorded only when the spot-location bit is set, so spot_ keeps the last spot sent.
        if (header->major_opcode == XCB_XIM_CREATE_IC || header->major_opcode == XCB_XIM_SET_IC_VALUES) {
            if ((xcb_im_input_context_get_preedit_attr_mask(ic) & XCB_XIM_XNSpotLocation_MASK) != 0) {
                const xcb_point_t spot = xcb_im_input_context_get_preedit_attr(ic)->spot_location;
                self->spot_ = (std::int64_t{static_cast<std::uint16_t>(spot.x)} << 16) |
                              static_cast<std::uint16_t>(spot.y);
            }
            return;
        }
        if (header->major_opcode != XCB_XIM_FORWARD_EVENT) return;
        auto* key = static_cast<xcb_key_press_event_t*>(argument);
        // Masking with 0x7f drops the bit X sets on events sent with SendEvent, so forwarded
        // presses are recognised either way.
        const bool press = (key->response_type & 0x7f) == XCB_KEY_PRESS;
        // Each press of key_a redraws the same pre-edit, but the start callback is sent only for
        // the first one of a composition. Marking the keycode in taken_ makes the method swallow
        // the matching release too.
        if (press && key->detail == key_a) {
            if (!self->composing_) xcb_im_preedit_start_callback(im, ic);
            self->draw(im, ic, composed);
            self->composing_ = true;
            self->taken_[key->detail] = true;
            return;
        }
        // Enter is taken only while a pre-edit is open; otherwise it falls through and is
        // forwarded back. Taking it sends the commit, clears the drawn pre-edit with an empty
        // draw, and then ends the pre-edit, in that order.
        if (press && key->detail == key_enter && self->composing_) {
            std::size_t length = 0;
            char* text = xcb_utf8_to_compound_text(committed.data(), committed.size(), &length);
            xcb_im_commit_string(im, ic, XCB_XIM_LOOKUP_CHARS, text, static_cast<std::uint32_t>(length), 0);
            std::free(text);
            self->draw(im, ic, "");
            xcb_im_preedit_done_callback(im, ic);
            self->composing_ = false;
            self->taken_[key->detail] = true;
            return;
        }
        // The release of a key the method took goes with it.
        if (!press && self->taken_[key->detail]) {
            self->taken_[key->detail] = false;
            return;
        }
        // Anything not handled above goes back to the client untouched, both the presses and their
        // releases.
        xcb_im_forward_event(im, ic, key);
    }

    // Replaces the whole pre-edit the client shows.
    void draw(xcb_im_t* im, xcb_im_input_context_t* ic, const std::string& utf8) {
        std::size_t length = 0;
        char* text = xcb_utf8_to_compound_text(utf8.data(), utf8.size(), &length);
        // The text counts as one character or none, because composed is the only non-empty text
        // drawn.
        const std::uint32_t characters = utf8.empty() ? 0 : 1;
        std::vector<std::uint32_t> feedback(characters, 1);  // underlined
        xcb_im_preedit_draw_fr_t frame{};
        frame.caret = characters;
        frame.chg_first = 0;
        // chg_length is what the previous draw left, so each draw replaces the whole pre-edit. The
        // first draw of composed changes 0 characters, puts the caret at 1 and leaves drawn_ at 1.
        // The draw of "" after Enter changes that 1 character, sends no characters with status 1,
        // and leaves drawn_ at 0.
        frame.chg_length = drawn_;
        frame.status = utf8.empty() ? 1 : 0;  // 1: no text
        frame.length_of_preedit_string = static_cast<std::uint16_t>(length);
        frame.preedit_string = reinterpret_cast<std::uint8_t*>(text);
        frame.feedback_array.size = characters;
        frame.feedback_array.items = feedback.data();
        xcb_im_preedit_draw_callback(im, ic, &frame);
        std::free(text);
        drawn_ = characters;
    }

    std::string name_;
    std::thread thread_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> stop_{false};
    // -1 until the client first sends a spot location.
    std::atomic<std::int64_t> spot_{-1};
    xcb_im_t* im_ = nullptr;
    bool composing_ = false;
    std::uint32_t drawn_ = 0;
    std::bitset<256> taken_;
};

// Members are destroyed in reverse order, so the recorder and the window go before the loop, and
// the test client goes last.
struct FocusedWindow {
    testing::TestClient client;
    std::unique_ptr<EventLoop> loop;
    std::shared_ptr<Window> window;
    testing::LoopRecorder recorder;
};

// A loop made while XMODIFIERS is `modifiers` (unset when empty), with one
// shown window that allows input methods and has the keyboard focus.
void open_focused_window(FocusedWindow& opened, const std::string& modifiers) {
    // XMODIFIERS is set only while the loop is created. It is unset right after, so later loops in
    // the same process do not see it.
    if (modifiers.empty())
        ::unsetenv("XMODIFIERS");
    else
        ::setenv("XMODIFIERS", modifiers.c_str(), 1);
    opened.loop = testing::open_private_loop();
    ::unsetenv("XMODIFIERS");
    // A loop that failed to open leaves opened.window empty without a failure being reported here;
    // the callers' ASSERT_TRUE(opened.window) stops the test.
    if (!opened.loop) return;
    WindowAttributes attributes;
    attributes.title = "Morvalet";
    attributes.logical_width = 300;
    attributes.logical_height = 200;
    attributes.general_name = "Morvalet";
    auto window = opened.loop->create_window(attributes);
    if (!window) {
        ADD_FAILURE() << describe(window.error());
        return;
    }
    opened.window = *window;
    opened.window->set_ime_allowed(true);
    const testing::TestClient& client = opened.client;
    const auto id = static_cast<xcb_window_t>(opened.window->native_window());
    if (!client.wait_until_viewable(id)) {
        ADD_FAILURE() << "the window is not shown";
        opened.window.reset();
        return;
    }
    // Keys are sent only after the loop has reported the focus. Clearing the recorded events
    // afterwards makes each test see only what its own keys cause.
    client.focus(id);
    if (!opened.recorder.run_until(*opened.loop, testing::LoopRecorder::has<Focused>)) {
        ADD_FAILURE() << "the window never had the focus";
        opened.window.reset();
    }
    opened.recorder.events.clear();
}

// A full key stroke: the press, then the release.
void tap(const testing::TestClient& client, std::uint8_t key) {
    client.key(key, true);
    client.key(key, false);
}

// The input-method texts and typed texts of the events, in order, as
// "preedit:…", "commit:…" and "typed:…".
std::vector<std::string> texts_of(const std::vector<WindowEvent>& events) {
    std::vector<std::string> texts;
    for (const auto& event : events) {
        if (const auto* preedit = std::get_if<ImePreedit>(&event)) texts.push_back("preedit:" + preedit->text);
        if (const auto* commit = std::get_if<ImeCommit>(&event)) texts.push_back("commit:" + commit->text);
        // A KeyboardInput counts only when it carries text. Releases, and keys whose text went to
        // a commit, add nothing.
        if (const auto* key = std::get_if<KeyboardInput>(&event); key && key->text)
            texts.push_back("typed:" + *key->text);
    }
    return texts;
}

auto has_text(const std::string& wanted) {
    // wanted is captured by value, so the predicate stays valid after the argument is gone.
    return [wanted](const std::vector<WindowEvent>& events) {
        auto texts = texts_of(events);
        return std::find(texts.begin(), texts.end(), wanted) != texts.end();
    };
}

// A window served by `method`, with the method's pre-edit of "a" open on it.
void start_composing(FocusedWindow& opened, const ScriptedInputMethod& method) {
    if (!method.ready()) {
        ADD_FAILURE() << "the scripted input method did not start";
        return;
    }
    open_focused_window(opened, "@im=" + method.name());
    if (!opened.window) return;
    tap(opened.client, key_a);
    if (!opened.recorder.run_until(*opened.loop, has_text("preedit:" + composed))) {
        ADD_FAILURE() << "no pre-edit";
        // A failure here empties the window, so the caller's ASSERT_TRUE(opened.window) ends the
        // test.
        opened.window.reset();
    }
}

TEST(X11InputMethod, DeliversThePreeditThenTheCommitAndPassesOtherKeysOn) {
    ScriptedInputMethod method("morvalet-test-compose");
    FocusedWindow opened;
    start_composing(opened, method);
    ASSERT_TRUE(opened.window);
    const testing::TestClient& client = opened.client;

    // Enter makes the method commit and then close the pre-edit. The empty "preedit:" waited for
    // next is that closing.
    tap(client, key_enter);
    ASSERT_TRUE(opened.recorder.run_until(*opened.loop, has_text("commit:" + committed)));
    ASSERT_TRUE(opened.recorder.run_until(*opened.loop, has_text("preedit:")));
    // A key the method passes back is a key of the layout, as without one.
    tap(client, key_b);
    // Waits for both the press and the release of b.
    ASSERT_TRUE(opened.recorder.run_until(*opened.loop, [](const std::vector<WindowEvent>& events) {
        return std::count_if(events.begin(), events.end(), [](const WindowEvent& event) {
                   return std::holds_alternative<KeyboardInput>(event);
               }) == 2;
    }));
    // key_a and Enter leave no KeyboardInput at all, only the method's texts.
    EXPECT_EQ(texts_of(opened.recorder.events),
              (std::vector<std::string>{"preedit:" + composed, "commit:" + committed, "preedit:", "typed:b"}));
    // The keys the method took reach the window only through it; the one it
    // passed back arrives whole, press and release.
    std::vector<std::optional<std::string>> physical;
    for (const auto& key : opened.recorder.all<KeyboardInput>()) physical.push_back(key.physical);
    EXPECT_EQ(physical, (std::vector<std::optional<std::string>>{"KeyB", "KeyB"}));
}

TEST(X11InputMethod, CountsTypedTextAsACommitWhileAPreeditIsOpen) {
    ScriptedInputMethod method("morvalet-test-typed");
    FocusedWindow opened;
    start_composing(opened, method);
    ASSERT_TRUE(opened.window);
    const testing::TestClient& client = opened.client;

    // key_b is passed back by the method while its pre-edit is still open.
    tap(client, key_b);
    ASSERT_TRUE(opened.recorder.run_until(*opened.loop, has_text("commit:b")));
    // No "typed:b" appears: while the pre-edit is open, the passed-back key's text is delivered as
    // a commit instead.
    EXPECT_EQ(texts_of(opened.recorder.events), (std::vector<std::string>{"preedit:" + composed, "commit:b"}));
    // The key itself still arrives, for the views, without its text.
    auto keys = opened.recorder.all<KeyboardInput>();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front().physical, "KeyB");
}

TEST(X11InputMethod, PutsTheCandidateSpotBelowTheCaret) {
    ScriptedInputMethod method("morvalet-test-spot");
    FocusedWindow opened;
    start_composing(opened, method);
    ASSERT_TRUE(opened.window);

    // While composing, the caret stands after the composition.
    opened.window->set_ime_cursor_area(30, 40, 1, 18);
    // The spot is read right after the call, without running the loop.
    EXPECT_EQ(method.spot(), (std::pair<int, int>{30, 58}));
    // The caret moved along the text: the spot follows it.
    opened.window->set_ime_cursor_area(52.4, 40, 1, 18);
    // The fractional x gives 52, and the bottom is still 58.
    EXPECT_EQ(method.spot(), (std::pair<int, int>{52, 58}));
}

TEST(X11InputMethod, LeavesTypingToTheLayoutWithoutAServer) {
    // No method named, and one named whose server is not running.
    for (const std::string modifiers : {"", "@im=morvalet-test-absent"}) {
        SCOPED_TRACE(modifiers);
        FocusedWindow opened;
        open_focused_window(opened, modifiers);
        ASSERT_TRUE(opened.window);
        const testing::TestClient& client = opened.client;
        // With no method, a press of key_a gives only the layout's typed text, and no pre-edit.
        tap(client, key_a);
        ASSERT_TRUE(opened.recorder.run_until(*opened.loop, has_text("typed:a")));
        EXPECT_EQ(texts_of(opened.recorder.events), (std::vector<std::string>{"typed:a"}));
    }
}

TEST(X11InputMethod, TakesUpAServerThatStartsLater) {
    FocusedWindow opened;
    // The method is named here, but its server starts only after the window is open.
    open_focused_window(opened, "@im=morvalet-test-later");
    ASSERT_TRUE(opened.window);
    const testing::TestClient& client = opened.client;
    tap(client, key_a);
    ASSERT_TRUE(opened.recorder.run_until(*opened.loop, has_text("typed:a")));

    ScriptedInputMethod method("morvalet-test-later");
    ASSERT_TRUE(method.ready());
    // The server's announcement reaches the loop as a change of the root
    // window's server list; a few passes take it in.
    ASSERT_FALSE(opened.recorder.run_until(*opened.loop, [](const auto&) { return false; }, 200ms));
    opened.recorder.events.clear();
    tap(client, key_a);
    // key_a now reaches the method, which opens its pre-edit.
    ASSERT_TRUE(opened.recorder.run_until(*opened.loop, has_text("preedit:" + composed)));
}

}  // namespace x11_input_method_test
}  // namespace morvalet::window_shell
