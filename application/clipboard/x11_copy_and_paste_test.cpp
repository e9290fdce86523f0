// Copy and paste between two studios over the real X11 clipboard of a
// private X server: each with its own loop and connection, the other one on
// a thread of its own as another program would be.
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "application/clipboard/copy_and_paste.hpp"
#include "application/clipboard/payload_text.hpp"
#include "platform/window/loop_recorder_for_tests.hpp"
#include "platform/window/window_shell.hpp"
#include "platform/window/x11_server_for_tests.hpp"

namespace morvalet::application {

namespace x11_copy_and_paste_test {


// The other studio: its clipboard state over its own loop, which runs on
// its own thread and does what it is asked between passes.
class OtherStudio : public window_shell::LoopHandler {
public:
    OtherStudio() {
        std::promise<window_shell::Waker> started;
        auto waker = started.get_future();
        thread_ = std::thread([this, started = std::move(started)]() mutable {
            auto loop = window_shell::EventLoop::create();
            if (!loop) {
                started.set_value(window_shell::Waker());
                return;
            }
            auto clipboard = (*loop)->open_clipboard();
            if (!clipboard) {
                started.set_value(window_shell::Waker());
                return;
            }
            state_.system = std::move(*clipboard);
            started.set_value((*loop)->waker());
            (void)(*loop)->run(*this);
            state_ = studio::ClipboardState{};
        });
        waker_ = waker.get();
    }
    ~OtherStudio() {
        post([this](studio::ClipboardState&) { stopping_ = true; });
        thread_.join();
    }

    // Runs `job` on the other studio's thread and waits for it.
    void run(const std::function<void(studio::ClipboardState&)>& job) {
        std::promise<void> done;
        auto finished = done.get_future();
        post([&](studio::ClipboardState& state) {
            job(state);
            done.set_value();
        });
        finished.wait();
    }
    std::future<std::optional<studio::ClipboardPayload>> paste() {
        auto answer = std::make_shared<std::promise<std::optional<studio::ClipboardPayload>>>();
        post([answer](studio::ClipboardState& state) { answer->set_value(paste_from_clipboard(state)); });
        return answer->get_future();
    }

    void resumed(window_shell::EventLoop& loop) override { loop.set_control_flow(window_shell::ControlFlow::Wait); }
    void window_event(window_shell::EventLoop&, window_shell::WindowEvent) override {}
    void about_to_wait(window_shell::EventLoop& loop) override {
        std::deque<std::function<void(studio::ClipboardState&)>> jobs;
        {
            std::lock_guard hold(lock_);
            jobs.swap(jobs_);
        }
        for (auto& job : jobs) job(state_);
        if (stopping_) loop.exit();
    }

private:
    void post(std::function<void(studio::ClipboardState&)> job) {
        {
            std::lock_guard hold(lock_);
            jobs_.push_back(std::move(job));
        }
        waker_.wake();
    }
    std::thread thread_;
    window_shell::Waker waker_;
    std::mutex lock_;
    std::deque<std::function<void(studio::ClipboardState&)>> jobs_;
    studio::ClipboardState state_;
    bool stopping_ = false;
};

studio::ClipboardPayload clips_payload(std::string name) {
    command::CopiedClip clip;
    clip.name = std::move(name);
    clip.length = units::Rational::whole(4);
    clip.source_track = {1, 2};
    clip.content.value = model::NoteMap{};
    return {std::vector<command::CopiedClip>{clip}, "/songs/other/objects"};
}

}  // namespace x11_copy_and_paste_test

TEST(X11CopyAndPaste, CarriesCopiedClipsBetweenStudiosAndLeavesOtherTextAlone) {
    using x11_copy_and_paste_test::clips_payload;
    ASSERT_TRUE(window_shell::testing::use_private_display()) << "Xvfb cannot be started";
    auto loop = window_shell::EventLoop::create();
    ASSERT_TRUE(loop) << window_shell::describe(loop.error());
    auto opened = (*loop)->open_clipboard();
    ASSERT_TRUE(opened) << window_shell::describe(opened.error());
    std::shared_ptr<window_shell::Clipboard> system = std::move(*opened);
    studio::ClipboardState ours{system, std::nullopt};
    TextClipboard text_fields(system);
    x11_copy_and_paste_test::OtherStudio other;

    // The other studio copies; ours, which has copied nothing, pastes it.
    other.run([&](studio::ClipboardState& state) { copy_to_clipboard(state, clips_payload("Chorus")); });
    EXPECT_EQ(paste_from_clipboard(ours), clips_payload("Chorus"));
    EXPECT_FALSE(text_fields.text()) << "copied clips are no text for a text field";

    // Ours copies; the other studio pastes while our loop serves it.
    copy_to_clipboard(ours, clips_payload("Verse"));
    auto theirs = other.paste();
    window_shell::testing::LoopRecorder recorder;
    ASSERT_TRUE(recorder.run_until(**loop, [&](const std::vector<window_shell::WindowEvent>&) {
        return theirs.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_EQ(theirs.get(), clips_payload("Verse"));

    // Another program copies plain text: pasting in the studio does nothing,
    // though it still has its own copy, and text fields get the text.
    other.run([](studio::ClipboardState& state) { state.system->set_text("just words"); });
    EXPECT_FALSE(paste_from_clipboard(ours));
    EXPECT_EQ(text_fields.text(), "just words");
}

}  // namespace morvalet::application
