/*
 * Tests the run mode without a real plug-in or bridge. answer_request is driven by a loader that
 * hands out StandInPlugin. run_requests gets a thread starter that refuses. read_requests reads a
 * pipe on the test's own thread. Standard output is swapped for a pipe so that replies can be
 * compared as exact bytes.
 */
#include "plugins/host/request_loop.hpp"

#include <stdio.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "plugins/host/host_for_tests.hpp"

namespace morvalet::plugin_host {
namespace {

using protocol::Reply;
using protocol::Request;

// Answers as a plug-in that keeps one state and knows one parameter.
class StandInPlugin : public HostedPlugin {
public:
    // Returns the held bytes as they stand, so a save after load_state shows exactly what that
    // load kept.
    HostResult<std::vector<std::uint8_t>> save_state() override { return state; }
    HostStatus load_state(std::span<const std::uint8_t> bytes) override {
        // The load replaces the whole state rather than merging. After "00FF" the state is {0,
        // 255}, and the next save gives "00ff".
        state.assign(bytes.begin(), bytes.end());
        return {};
    }
    HostResult<std::vector<std::optional<std::string>>> knob_texts(std::uint32_t parameter,
                                                                   std::span<const double> values) override {
        // Only parameter 7 is known; any other parameter fails with the reason "unknown".
        if (parameter != 7) return host_failure("unknown");
        std::vector<std::optional<std::string>> texts;
        // A value of exactly 0.0 gets no text. Other values go through std::to_string, so 0.5
        // becomes "0.500000".
        for (double v : values) texts.push_back(v == 0.0 ? std::nullopt : std::optional(std::to_string(v)));
        return texts;
    }
    HostStatus show_window(const Request::ShowWindow&) override { return host_failure("The plugin has no window."); }
    HostStatus hide_window() override { return {}; }
    // When nothing comes, the loop waits this long between turns, the same bound it uses while no
    // plug-in is held.
    std::chrono::nanoseconds wait() override { return long_wait; }
    void serve_main_thread() override {}
    // It gives no replies of its own, so a loop holding this plug-in writes only the answers to
    // requests.
    void take_unasked_replies(std::vector<Reply>&) override {}

    // save_state writes these bytes as lowercase hex: 10, 27 and 255 become "0a1bff".
    std::vector<std::uint8_t> state = {10, 27, 255};
};

// Builds the expected failure from a literal reason, so each check also pins the wording of the
// host's text constants.
Reply failed(const char* reason) { return Reply{Reply::Failed{reason}}; }

TEST(AnswerRequest, ALoadedPluginAnswersAndASecondLoadLeavesItInPlace) {
    int loads = 0;
    PluginLoader load = [&](const Request::Load&) -> HostResult<LoadOutcome> {
        ++loads;
        // Everything loaded except the name is left empty; the test only checks that a Loaded
        // reply comes back.
        LoadOutcome outcome{std::make_unique<StandInPlugin>(), {}};
        outcome.loaded.descriptor.name = "Gain";
        return outcome;
    };
    std::unique_ptr<HostedPlugin> plugin;
    const Request load_request{Request::Load{protocol::PluginFormat::clap, "g.clap", "gain", 48000.0, 256, "r"}};
    const Reply loaded = answer_request(load_request, plugin, load);
    ASSERT_TRUE(std::holds_alternative<Reply::Loaded>(loaded.value));
    HostedPlugin* held = plugin.get();
    ASSERT_NE(held, nullptr);

    // The second load is refused before the loader is called. That is why the count stays at one
    // and the held plug-in is the same object.
    EXPECT_EQ(answer_request(load_request, plugin, load), failed("This process already holds a plugin."));
    EXPECT_EQ(plugin.get(), held);
    EXPECT_EQ(loads, 1);

    EXPECT_EQ(answer_request(Request{Request::SaveState{}}, plugin, load), Reply{Reply::State{"0a1bff"}});
    // Upper-case hex is accepted; the save two lines below shows that it comes back in lower case.
    EXPECT_EQ(answer_request(Request{Request::LoadState{"00FF"}}, plugin, load), Reply{Reply::Done{}});
    // 'g' is no hex digit, so the text is refused as damaged before the plug-in is asked anything.
    EXPECT_EQ(answer_request(Request{Request::LoadState{"0g"}}, plugin, load), failed("The saved state is damaged."));
    EXPECT_EQ(answer_request(Request{Request::SaveState{}}, plugin, load), Reply{Reply::State{"00ff"}});
    const Reply::KnobTexts texts{{std::nullopt, "0.500000"}};
    // The values are non-empty here, so the plug-in is asked; with no values the host would answer
    // without it.
    EXPECT_EQ(answer_request(Request{Request::KnobTexts{7, {0.0, 0.5}}}, plugin, load), Reply{texts});
    EXPECT_EQ(answer_request(Request{Request::ShowWindow{"Gain", 1.0, std::nullopt}}, plugin, load),
              failed("The plugin has no window."));
    EXPECT_EQ(answer_request(Request{Request::HideWindow{}}, plugin, load), Reply{Reply::Done{}});
}

TEST(AnswerRequest, AFailedLoadHoldsNothingAndALaterOneMayTryAgain) {
    int loads = 0;
    PluginLoader load = [&](const Request::Load&) -> HostResult<LoadOutcome> {
        // Only the first call fails. This shows that a failed load leaves the slot empty and does
        // not block a later load.
        if (++loads == 1) return host_failure("The file does not hold that plugin.");
        return LoadOutcome{std::make_unique<StandInPlugin>(), {}};
    };
    std::unique_ptr<HostedPlugin> plugin;
    const Request load_request{Request::Load{}};
    EXPECT_EQ(answer_request(load_request, plugin, load), failed("The file does not hold that plugin."));
    EXPECT_EQ(plugin, nullptr);
    EXPECT_TRUE(std::holds_alternative<Reply::Loaded>(answer_request(load_request, plugin, load).value));
    EXPECT_NE(plugin, nullptr);
}

// Runs `body` with standard output going to a pipe and gives what it wrote.
template <class Body>
std::string standard_output_of(Body body) {
    int pipe_ends[2];
    // On failure the returned text matches no expected output, so the calling check fails instead
    // of hanging.
    if (::pipe(pipe_ends) != 0) return "no pipe";
    // Flushed first, so output buffered before the test does not land in the pipe.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::close(pipe_ends[1]);
    body();
    // Flushed before the descriptor is restored, so buffered reply lines reach the pipe and not
    // the real standard output.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // The read reaches its end only because no descriptor refers to the write end any more: the
    // original was closed, and standard output is back on its saved descriptor.
    std::string written = plugin_host_testing::read_all(pipe_ends[0]);
    ::close(pipe_ends[0]);
    return written;
}

TEST(RunRequests, WithoutItsReadingThreadTheHostSaysItCouldNotStart) {
    bool loader_called = false;
    // The starter refuses, so run_requests must write one reply and return without reading or
    // loading.
    RunSeams seams{[](std::function<void()>) { return false; },
                   [&](const Request::Load&) -> HostResult<LoadOutcome> {
                       loader_called = true;
                       return host_failure("no");
                   }};
    const std::string written = standard_output_of([&] { run_requests(seams); });
    // The reply is one compact JSON line ending in a newline.
    EXPECT_EQ(written, "{\"failed\":{\"reason\":\"The host process could not start.\"}}\n");
    EXPECT_FALSE(loader_called);
}

// What the reading thread hands the loop for the bytes `input` and a bound
// of `longest`.
std::vector<Request> requests_read(const std::string& input, std::size_t longest) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return {};
    // Small enough for the pipe's buffer: written whole before reading.
    EXPECT_EQ(::write(pipe_ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(pipe_ends[1]);
    // read_requests takes a stream, so the read end is wrapped; the fclose below closes the
    // descriptor with it.
    std::FILE* stream = ::fdopen(pipe_ends[0], "r");
    auto [sender, receiver] = ring::make_channel<Request>();
    // This runs on the test's own thread and returns at the end of input or at a long line. The
    // receiver is still held here, so the closing quit is queued too.
    read_requests(std::move(sender), stream, longest);
    std::fclose(stream);
    std::vector<Request> got;
    while (auto request = receiver.try_receive()) got.push_back(std::move(*request));
    return got;
}

// A line longer than any request ends reading at once, as the end of input
// does: the loop is told to quit, and nothing after the line is read.
TEST(ReadRequests, ALineLongerThanTheLongestRequestEndsReading) {
    const std::string save = "\"save-state\"\n";
    const std::string hide = "\"hide-window\"\n";
    const Request quit{Request::Quit{}};
    struct Case {
        const char* what;
        std::string input;
        std::vector<Request> read;
    };
    const std::vector<Case> cases = {
        {"within the bound", save + hide, {Request{Request::SaveState{}}, Request{Request::HideWindow{}}, quit}},
        {"a long line ended", save + std::string(100, ' ') + hide + save, {Request{Request::SaveState{}}, quit}},
        {"a long line never ended", save + std::string(4000, 'x'), {Request{Request::SaveState{}}, quit}},
    };
    for (const Case& c : cases) EXPECT_EQ(requests_read(c.input, 64), c.read) << c.what;
}

}  // namespace
}  // namespace morvalet::plugin_host
