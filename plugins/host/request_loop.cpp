#include "plugins/host/request_loop.hpp"

#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include <exception>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "base/panic.hpp"
#include "base/thread_name.hpp"
#include "base/utf8.hpp"
#include "plugins/host/load_plugin.hpp"
#include "plugins/protocol/line_splitter.hpp"

namespace morvalet::plugin_host {

namespace {

using protocol::Reply;
using protocol::Request;

Reply failed(std::string reason) { return Reply{Reply::Failed{std::move(reason)}}; }
Reply done() { return Reply{Reply::Done{}}; }

bool start_detached(std::function<void()> body) {
    try {
        std::thread(std::move(body)).detach();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

RunSeams standard_seams() { return RunSeams{start_detached, load_plugin}; }

void read_requests(ring::Sender<Request> requests, std::FILE* input, std::size_t longest) {
    base::name_this_thread("requests");
    // The stream's lock is held for the reader's whole life, so no other
    // reader of the stream in the process takes a request's bytes.
    ::flockfile(input);
    const int fd = ::fileno_unlocked(input);
    bool too_long = false;
    protocol::LineSplitter splitter(longest, [&too_long](std::string_view, std::uint64_t) { too_long = true; });
    bool loop_gone = false;
    auto take = [&](std::string line) {
        if (too_long || !base::is_valid_utf8(line)) return false;
        auto request = protocol::read_request(line);
        // A line that is no request gets no reply; the bridge's own time
        // limit covers what it meant to ask.
        if (!request) return true;
        if (!requests.send(std::move(*request))) {
            loop_gone = true;
            return false;
        }
        return true;
    };
    // A state is the longest thing asked, so reading in large pieces keeps
    // a large one from costing tens of thousands of reads.
    std::vector<char> buffer(64 << 10);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        // The end of input and a read error end reading alike.
        if (got <= 0) {
            if (got == 0) splitter.finish(take);
            break;
        }
        splitter.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)), take);
        // No request is this long: whatever sends it is not a bridge, and
        // reading on would only grow the host.
        if (splitter.cutting()) too_long = true;
        if (too_long || splitter.stopped()) break;
    }
    if (too_long) {
        const std::string said =
            fmt::format("a request line of more than {} bytes came; the host stops reading requests\n", longest);
        (void)::fwrite(said.data(), 1, said.size(), stderr);
    }
    ::funlockfile(input);
    if (!loop_gone) (void)requests.send(Request{Request::Quit{}});
}

Reply answer_request(const Request& request, std::unique_ptr<HostedPlugin>& plugin, const PluginLoader& load) {
    return std::visit(
        [&](const auto& asked) -> Reply {
            using Asked = std::decay_t<decltype(asked)>;
            if constexpr (std::is_same_v<Asked, Request::Load>) {
                if (plugin) return failed(already_holding_text);
                auto outcome = load(asked);
                if (!outcome) return failed(std::move(outcome.error().reason));
                plugin = std::move(outcome->plugin);
                return Reply{std::move(outcome->loaded)};
            } else if constexpr (std::is_same_v<Asked, Request::SaveState>) {
                if (!plugin) return failed(no_plugin_text);
                auto state = plugin->save_state();
                if (!state) return failed(std::move(state.error().reason));
                // Said here rather than sent: the running side would cut the
                // line anyway, after reading all of it.
                if (state->size() > protocol::largest_state)
                    return failed(protocol::state_too_large_to_keep(state->size()));
                return Reply{Reply::State{protocol::state_text(*state)}};
            } else if constexpr (std::is_same_v<Asked, Request::LoadState>) {
                // The text is read before anything else is asked.
                auto bytes = protocol::state_bytes(asked.state);
                if (!bytes) return failed(damaged_state_text);
                if (!plugin) return failed(no_plugin_text);
                auto loaded = plugin->load_state(*bytes);
                return loaded ? done() : failed(std::move(loaded.error().reason));
            } else if constexpr (std::is_same_v<Asked, Request::ShowWindow>) {
                if (!plugin) return failed(no_plugin_text);
                auto shown = plugin->show_window(asked);
                return shown ? done() : failed(std::move(shown.error().reason));
            } else if constexpr (std::is_same_v<Asked, Request::HideWindow>) {
                if (!plugin) return failed(no_plugin_text);
                auto hidden = plugin->hide_window();
                return hidden ? done() : failed(std::move(hidden.error().reason));
            } else if constexpr (std::is_same_v<Asked, Request::KnobTexts>) {
                if (!plugin) return failed(no_plugin_text);
                // Without values the answer is known: the bridge checks the
                // conversation's step with it, whatever the plug-in holds.
                if (asked.values.empty()) return Reply{Reply::KnobTexts{}};
                auto texts = plugin->knob_texts(asked.parameter, asked.values);
                if (!texts) return failed(std::move(texts.error().reason));
                return Reply{Reply::KnobTexts{std::move(*texts)}};
            } else {
                static_assert(std::is_same_v<Asked, Request::Quit>);
                base::panic("quit reached the request table");
            }
        },
        request.value);
}

void run_requests(RunSeams seams) {
    auto [sender, requests] = ring::make_channel<Request>();
    const bool started = seams.start_thread(
        [sender = std::move(sender)]() mutable { read_requests(std::move(sender), stdin); });
    if (!started) {
        protocol::write_reply(failed(host_could_not_start_text));
        return;
    }

    std::unique_ptr<HostedPlugin> plugin;
    std::vector<Reply> unasked;
    for (;;) {
        const std::chrono::nanoseconds wait = plugin ? plugin->wait() : std::chrono::nanoseconds(long_wait);
        auto request = requests.receive_within(wait);
        if (request) {
            if (std::holds_alternative<Request::Quit>(request->value)) break;
            protocol::write_reply(answer_request(*request, plugin, seams.load));
        } else if (request.error() == ring::ReceiveError::closed) {
            break;
        }
        if (!plugin) continue;
        plugin->serve_main_thread();
        unasked.clear();
        plugin->take_unasked_replies(unasked);
        for (const Reply& reply : unasked) protocol::write_reply(reply);
    }

    // The plug-in goes first, its audio thread stopped inside; the reading
    // thread is let go without waiting (it may still be blocked on standard
    // input and ends with the process), and the requests still waiting are
    // dropped unanswered with the receiving end.
    plugin.reset();
}

}  // namespace morvalet::plugin_host
