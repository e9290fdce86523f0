// The CLIPBOARD selection between two loops of the shell, each on its own
// thread and connection as two programs would be, and against a plain
// client that owns the selection in its own ways.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "base/hang_deadline_for_tests.hpp"
#include "platform/window/loop_recorder_for_tests.hpp"
#include "platform/window/window_shell.hpp"
#include "platform/window/x11_server_for_tests.hpp"

namespace morvalet::window_shell {
namespace x11_clipboard_test {

using namespace std::chrono_literals;

// A second program with the shell's clipboard: its own loop on its own
// thread, doing what it is asked between passes.
class ClipboardPeer : public LoopHandler {
public:
    // The constructor blocks until its thread has made its own loop and clipboard; if either
    // fails, the thread hands back a default Waker and ends, leaving clipboard_ empty.
    ClipboardPeer() {
        std::promise<Waker> started;
        auto waker = started.get_future();
        // mutable because set_value changes the promise moved into the lambda.
        thread_ = std::thread([this, started = std::move(started)]() mutable {
            auto loop = EventLoop::create();
            if (!loop) {
                started.set_value(Waker());
                return;
            }
            auto clipboard = (*loop)->open_clipboard();
            if (!clipboard) {
                started.set_value(Waker());
                return;
            }
            clipboard_ = std::move(*clipboard);
            started.set_value((*loop)->waker());
            (void)(*loop)->run(*this);
            // The clipboard is released here, on the loop's thread while the loop still exists,
            // since the loop is destroyed only when the lambda returns.
            clipboard_.reset();
        });
        // post() uses waker_, so nothing may be posted before this get() returns.
        waker_ = waker.get();
    }
    ~ClipboardPeer() {
        // The stop request goes through the same queue as jobs, so jobs posted earlier still run
        // before the loop exits.
        post([this](Clipboard&) { stopping_ = true; });
        thread_.join();
    }

    // Blocks until the peer's loop has run the job, so on return the peer owns the selection;
    // capturing text by reference relies on that wait.
    void set_text(std::string text) {
        std::promise<void> done;
        auto finished = done.get_future();
        post([&](Clipboard& clipboard) {
            clipboard.set_text(text);
            done.set_value();
        });
        finished.wait();
    }
    // Returns a future instead of waiting: when we own the text, the peer's question is answered
    // only while our own loop runs, so the caller must pump it. The promise sits in a shared_ptr
    // because std::function needs a copyable callable.
    std::future<std::optional<std::string>> get_text() {
        auto answer = std::make_shared<std::promise<std::optional<std::string>>>();
        post([answer](Clipboard& clipboard) { answer->set_value(clipboard.get_text()); });
        return answer->get_future();
    }

    // Wait makes the loop sleep until an event or a wake from post().
    void resumed(EventLoop& loop) override { loop.set_control_flow(ControlFlow::Wait); }
    void window_event(EventLoop&, WindowEvent) override {}
    // The queue is swapped out under the lock and the jobs run without it, so a job that blocks on
    // an answer never holds mutex_ against post(); stopping_ is checked after the jobs, so the
    // destructor's own job has already run.
    void about_to_wait(EventLoop& loop) override {
        std::deque<std::function<void(Clipboard&)>> jobs;
        {
            std::lock_guard lock(mutex_);
            jobs.swap(jobs_);
        }
        for (auto& job : jobs) job(*clipboard_);
        if (stopping_) loop.exit();
    }

private:
    // Pushed before waking, so the wakened loop finds the job in the queue.
    void post(std::function<void(Clipboard&)> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        waker_.wake();
    }
    std::thread thread_;
    Waker waker_;
    std::mutex mutex_;
    std::deque<std::function<void(Clipboard&)>> jobs_;
    std::unique_ptr<Clipboard> clipboard_;
    bool stopping_ = false;
};

struct Opened {
    std::unique_ptr<EventLoop> loop;
    std::unique_ptr<Clipboard> clipboard;
};

// Returns an empty Opened, with no failure of its own, when no private loop is available; the
// tests then stop on their ASSERT_TRUE.
Opened open_clipboard() {
    Opened opened;
    auto loop = testing::open_private_loop();
    if (!loop) return opened;
    auto clipboard = loop->open_clipboard();
    if (!clipboard) {
        ADD_FAILURE() << describe(clipboard.error());
        return opened;
    }
    opened.loop = std::move(loop);
    opened.clipboard = std::move(*clipboard);
    return opened;
}

// 1 MiB is four times X11Selection::piece_bytes (256 KiB), so this text crosses the connection in
// pieces.
std::string large_text() {
    // 1 MiB with multi-byte characters across the pieces' boundaries.
    std::string text;
    while (text.size() < (std::size_t{1} << 20)) text += "n\xC3\xB6te \xE2\x99\xAA ";
    // The cut at exactly 1 MiB can land inside a multi-byte character.
    text.resize(std::size_t{1} << 20);
    // Drops continuation bytes (10xxxxxx) and lead bytes (0xC0 and up) until the last byte is
    // ASCII, e.g. a tail "\xE2\x99" loses 0x99, then 0xE2; a complete note sign at the end is
    // dropped the same way.
    while ((static_cast<unsigned char>(text.back()) & 0xC0) == 0x80 || static_cast<unsigned char>(text.back()) >= 0xC0)
        text.pop_back();
    return text;
}

// Each text goes both ways: first the peer owns it and we read, then we own it and the peer reads.
TEST(X11Clipboard, CarriesTextBetweenPrograms) {
    auto opened = open_clipboard();
    ASSERT_TRUE(opened.clipboard);
    ClipboardPeer peer;
    for (const std::string& text : {std::string("plain"), std::string("Gr\xC3\xBC\xC3\x9F" "e \xE2\x99\xAA \xE9\x9F\xB3"),
                                    std::string("line one\nline two\n"), large_text()}) {
        // The other program copies; we paste.
        peer.set_text(text);
        // No pumping of our loop is needed here: the peer's own thread answers our request.
        auto pasted = opened.clipboard->get_text();
        ASSERT_TRUE(pasted.has_value()) << text.size();
        EXPECT_EQ(pasted->size(), text.size());
        // Compared with EXPECT_TRUE so a mismatch does not print megabyte strings; the size check
        // above reports lengths.
        EXPECT_TRUE(*pasted == text) << text.size();

        // We copy; the other program pastes while our loop serves it.
        opened.clipboard->set_text(text);
        auto answer = peer.get_text();
        testing::LoopRecorder recorder;
        // Pumps our loop, which serves the peer's requests (and every piece of the large text),
        // until the peer's answer is ready.
        ASSERT_TRUE(recorder.run_until(*opened.loop, [&](const std::vector<WindowEvent>&) {
            return answer.wait_for(0s) == std::future_status::ready;
        }));
        auto theirs = answer.get();
        ASSERT_TRUE(theirs.has_value()) << text.size();
        EXPECT_TRUE(*theirs == text) << text.size();
    }
}

TEST(X11Clipboard, AnswersItsOwnTextAndYieldsToANewerCopy) {
    auto opened = open_clipboard();
    ASSERT_TRUE(opened.clipboard);
    opened.clipboard->set_text("mine");
    // No loop runs: our own text needs no answer from anyone.
    EXPECT_EQ(opened.clipboard->get_text(), "mine");
    {
        ClipboardPeer peer;
        peer.set_text("theirs");
        // set_text returned only after the peer took the selection, so this read goes to the peer.
        EXPECT_EQ(opened.clipboard->get_text(), "theirs");
    }
    // The program that copied last has ended: nothing is left to paste.
    EXPECT_EQ(opened.clipboard->get_text(), std::nullopt);
}

// A plain client owning CLIPBOARD that answers only in Latin-1 (STRING),
// with bytes that are not UTF-8 as UTF8_STRING, or not at all.
enum class OwnerAnswers : std::uint8_t { latin1_only, broken_utf8, nothing };

// Takes CLIPBOARD with plain xcb requests at construction; a thread polls its events until
// destruction.
class RawOwner {
public:
    explicit RawOwner(OwnerAnswers answers) : answers_(answers) {
        window_ = xcb_generate_id(client_.xcb());
        xcb_create_window(client_.xcb(), XCB_COPY_FROM_PARENT, window_, client_.root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(client_.xcb(), window_, client_.atom("CLIPBOARD"), XCB_CURRENT_TIME);
        // Synced so the server has made this window the owner before any read in the test.
        client_.sync();
        thread_ = std::thread([this] { serve(); });
    }
    ~RawOwner() {
        stop_ = true;
        thread_.join();
    }

private:
    void serve() {
        while (!stop_) {
            xcb_generic_event_t* event = xcb_poll_for_event(client_.xcb());
            if (event == nullptr) {
                std::this_thread::sleep_for(2ms);
                continue;
            }
            // Counts every selection request, including those left unanswered, so the silent
            // owner's count shows how often it was asked.
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) ++requests;
            // The notify starts with property None, a refusal; only the one form each mode
            // supports writes data and names the property. latin1_only thus refuses UTF8_STRING
            // but answers STRING.
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST && answers_ != OwnerAnswers::nothing) {
                auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
                xcb_selection_notify_event_t notify{};
                notify.response_type = XCB_SELECTION_NOTIFY;
                notify.time = request->time;
                notify.requestor = request->requestor;
                notify.selection = request->selection;
                notify.target = request->target;
                notify.property = XCB_ATOM_NONE;
                if (request->target == XCB_ATOM_STRING && answers_ == OwnerAnswers::latin1_only) {
                    const char latin1[] = "caf\xE9";
                    xcb_change_property(client_.xcb(), XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                        XCB_ATOM_STRING, 8, 4, latin1);
                    notify.property = request->property;
                } else if (request->target == client_.atom("UTF8_STRING") && answers_ == OwnerAnswers::broken_utf8) {
                    const char broken[] = "a\xFF\xC3";
                    xcb_change_property(client_.xcb(), XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                        request->target, 8, 3, broken);
                    notify.property = request->property;
                }
                // The notify is copied into a zeroed 32-byte buffer, the size xcb_send_event
                // always sends; mask 0 delivers it to the client that created the requestor
                // window.
                char bytes[32] = {};
                std::memcpy(bytes, &notify, sizeof notify);
                xcb_send_event(client_.xcb(), 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, bytes);
                xcb_flush(client_.xcb());
            }
            std::free(event);
        }
    }

public:
    std::atomic<int> requests{0};  // the selection requests it was sent

private:
    testing::TestClient client_;
    OwnerAnswers answers_;
    xcb_window_t window_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(X11Clipboard, ReadsOtherOwnersTextAsUtf8AndGivesUpOnASilentOne) {
    auto opened = open_clipboard();
    ASSERT_TRUE(opened.clipboard);
    {
        RawOwner owner(OwnerAnswers::latin1_only);
        EXPECT_EQ(opened.clipboard->get_text(), "caf\xC3\xA9");
    }
    {
        // Bytes that are not UTF-8 reach the studio as replacement characters.
        RawOwner owner(OwnerAnswers::broken_utf8);
        // 0xFF and the lone lead byte 0xC3 each become one U+FFFD (EF BF BD).
        EXPECT_EQ(opened.clipboard->get_text(), "a\xEF\xBF\xBD\xEF\xBF\xBD");
    }
    RawOwner silent(OwnerAnswers::nothing);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(opened.clipboard->get_text(), std::nullopt);
    auto waited = std::chrono::steady_clock::now() - started;
    // 900 ms is just under X11Selection::answer_wait (1000 ms), so this checks the reader waited
    // for the answer before giving up.
    EXPECT_GE(waited, 900ms);
    EXPECT_EQ(silent.requests.load(), 1) << "asked once, not once for each form";
}

// Asks the owner of CLIPBOARD for one form, as a plain client does.
class RawReader {
public:
    // The window selects property changes; the thread sends its conversion request at once.
    explicit RawReader(const char* target) : target_(target) {
        window_ = xcb_generate_id(client_.xcb());
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(client_.xcb(), XCB_COPY_FROM_PARENT, window_, client_.root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        thread_ = std::thread([this] { read(); });
    }
    ~RawReader() { thread_.join(); }
    std::atomic<bool> done{false};
    std::optional<std::string> value;
    xcb_atom_t type = XCB_ATOM_NONE;

private:
    void read() {
        const xcb_atom_t property = client_.atom("RAW_READER");
        xcb_convert_selection(client_.xcb(), window_, client_.atom("CLIPBOARD"), client_.atom(target_), property,
                              XCB_CURRENT_TIME);
        xcb_flush(client_.xcb());
        // Stops at the hang deadline; done is set either way, so the test's loop stops, with value
        // still empty after a refusal or a timeout.
        const auto give_up = base::testing::hang_deadline_from_now();
        while (std::chrono::steady_clock::now() < give_up) {
            xcb_generic_event_t* event = xcb_poll_for_event(client_.xcb());
            if (event == nullptr) {
                std::this_thread::sleep_for(2ms);
                continue;
            }
            const bool answer = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
            // A notify with property None means the owner refused this form.
            const bool refused = answer && reinterpret_cast<xcb_selection_notify_event_t*>(event)->property == XCB_ATOM_NONE;
            std::free(event);
            if (!answer) continue;
            if (!refused) {
                // Deletes the property as it reads up to 1 << 20 words (4 MiB) in one reply; the
                // type is kept so the TARGETS answer can be checked to be ATOM.
                auto* reply = xcb_get_property_reply(
                    client_.xcb(),
                    xcb_get_property(client_.xcb(), 1, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                    nullptr);
                if (reply != nullptr) {
                    type = reply->type;
                    const char* bytes = static_cast<const char*>(xcb_get_property_value(reply));
                    value = std::string(bytes, bytes + xcb_get_property_value_length(reply));
                    std::free(reply);
                }
            }
            break;
        }
        done = true;
    }
    testing::TestClient client_;
    const char* target_;
    xcb_window_t window_ = 0;
    std::thread thread_;
};

TEST(X11Clipboard, OffersItsTextInTheUsualForms) {
    auto opened = open_clipboard();
    ASSERT_TRUE(opened.clipboard);
    opened.clipboard->set_text("caf\xC3\xA9 \xE2\x99\xAA");
    auto read = [&](const char* target) {
        auto reader = std::make_unique<RawReader>(target);
        testing::LoopRecorder recorder;
        // Our loop must run so our side serves the reader's request.
        EXPECT_TRUE(recorder.run_until(*opened.loop, [&](const std::vector<WindowEvent>&) { return reader->done.load(); }));
        return reader;
    };
    // A separate client interns the form names; atoms are shared by the whole server, so its
    // values match the offered ones.
    testing::TestClient client;
    auto targets = read("TARGETS");
    ASSERT_TRUE(targets->value.has_value());
    EXPECT_EQ(targets->type, XCB_ATOM_ATOM);
    // TARGETS is a list of 32-bit atoms, e.g. 16 bytes give 4; the order is not assumed, hence the
    // find.
    std::vector<xcb_atom_t> offered(targets->value->size() / 4);
    std::memcpy(offered.data(), targets->value->data(), offered.size() * 4);
    for (const char* form : {"TARGETS", "UTF8_STRING", "text/plain;charset=utf-8", "STRING"})
        EXPECT_NE(std::find(offered.begin(), offered.end(), client.atom(form)), offered.end()) << form;

    EXPECT_EQ(read("UTF8_STRING")->value, "caf\xC3\xA9 \xE2\x99\xAA");
    EXPECT_EQ(read("text/plain;charset=utf-8")->value, "caf\xC3\xA9 \xE2\x99\xAA");
    // Latin-1 has no note sign.
    EXPECT_EQ(read("STRING")->value, "caf\xE9 ?");
    // A form that is not offered is refused, so the reader keeps no value.
    EXPECT_EQ(read("image/png")->value, std::nullopt);
}

}  // namespace x11_clipboard_test
}  // namespace morvalet::window_shell
