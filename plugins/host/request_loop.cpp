#include "plugins/host/request_loop.hpp"

#include <stdio.h>
#include <stdlib.h>

#include <exception>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/panic.hpp"
#include "base/thread_name.hpp"
#include "base/utf8.hpp"
#include "plugins/host/load_plugin.hpp"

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

void read_requests(ring::Sender<Request> requests, std::FILE* input) {
    base::name_this_thread("requests");
    ::flockfile(input);
    char* buffer = nullptr;
    std::size_t capacity = 0;
    for (;;) {
        const ssize_t length = ::getline(&buffer, &capacity, input);
        // The end of input and a read error end reading alike.
        if (length <= 0) break;
        std::string_view line(buffer, static_cast<std::size_t>(length));
        if (line.ends_with('\n')) line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!base::is_valid_utf8(line)) break;
        auto request = protocol::read_request(line);
        // A line that is no request gets no reply; the bridge's own time
        // limit covers what it meant to ask.
        if (!request) continue;
        if (!requests.send(std::move(*request))) {
            ::free(buffer);
            ::funlockfile(input);
            return;
        }
    }
    ::free(buffer);
    ::funlockfile(input);
    (void)requests.send(Request{Request::Quit{}});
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
