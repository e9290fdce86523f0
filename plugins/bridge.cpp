#include "plugins/bridge.hpp"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <thread>

#include <fmt/format.h>

#include "base/thread_name.hpp"
#include "base/utf8.hpp"
#include "diagnostics/journal.hpp"
#include "plugins/plugin_files.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::bridge {
namespace {

using Clock = std::chrono::steady_clock;
using protocol::Reply;
using protocol::Request;

constexpr std::string_view other_answer = "The plugin host answered something else than what was asked.";
constexpr std::string_view not_running = "The plugin is not running.";

BridgeError error(std::string text) { return {std::move(text)}; }

// Writes to the host's standard input with SIGPIPE held back on this
// thread, so a dead host gives EPIPE here even in a program that did not
// ignore the signal; a SIGPIPE this write raised is taken back.
process::Status write_to_host(int fd, std::string_view bytes) {
    sigset_t pipe_signal, previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    sigset_t pending;
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    auto wrote = process::write_all(fd, bytes);
    if (!wrote && wrote.error().code == EPIPE && !was_pending) {
        const struct timespec now{0, 0};
        while (sigtimedwait(&pipe_signal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return wrote;
}

std::string end_text_of(const process::Result<process::ExitStatus>& end) {
    if (!end) return "The plugin's process is gone.";
    if (end->kind == process::ExitStatus::Kind::signalled) return "The plugin crashed (the system stopped its process).";
    if (end->value == 0) return "The plugin's process ended.";
    return fmt::format("The plugin crashed (its process ended with code {}).", end->value);
}

// The host's end, once its standard output ended.
void record_end(SharedState& shared, ReplyChannel& channel) {
    shared.set_region_stopped();
    // Waiting for the end holds no lock: shutting down may kill meanwhile.
    (void)shared.child.wait_until_ended();
    process::Result<process::ExitStatus> end = base::fail(process::ProcessError{ECHILD});
    {
        // The child has ended (or was reaped by a shut down), so this never
        // blocks under the lock.
        std::lock_guard guard(shared.child_lock);
        auto ended = shared.child.try_wait();
        if (ended && ended->has_value()) end = **ended;
    }
    std::string text = end_text_of(end);
    const bool crashed = end && !end->success();
    if (crashed && !shared.expected_end.load()) host::record_host_end(shared.description_copy(), text, *shared.output_lines);
    {
        std::lock_guard guard(shared.status_lock);
        shared.end_text = std::move(text);
    }
    channel.close_sending();
}

void take_reply_line(SharedState& shared, ReplyChannel& channel, std::string line) {
    auto reply = protocol::read_reply(line);
    if (!reply) {
        journal::write_line(journal::Level::Info, "plugin", line);
        shared.output_lines->append(std::move(line));
        return;
    }
    std::optional<PluginEvent> event;
    if (const auto* moved = std::get_if<Reply::Moved>(&reply->value))
        event = PluginEvent{1, moved->parameter, moved->value};
    else if (const auto* gesture = std::get_if<Reply::Gesture>(&reply->value))
        event = PluginEvent{gesture->begun ? 0u : 2u, gesture->parameter, 0.0};
    else if (std::holds_alternative<Reply::Changed>(reply->value))
        event = PluginEvent{3, 0, 0.0};
    else if (std::holds_alternative<Reply::WindowClosed>(reply->value))
        event = PluginEvent{4, 0, 0.0};
    if (event) {
        std::lock_guard guard(shared.queue_lock);
        // Nobody may be taking them (a render from the command line): the
        // oldest give way.
        if (shared.events.size() == SharedState::kept_events) shared.events.pop_front();
        shared.events.push_back(*event);
        return;
    }
    (void)channel.send(std::move(*reply));
}

// Whether a line begins as the object form of a reply that answers a
// request: one the waiting ask must not go without.
bool begins_an_answer(std::string_view line) {
    const auto skip_space = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r' || line.front() == '\n'))
            line.remove_prefix(1);
    };
    skip_space();
    if (!line.starts_with('{')) return false;
    line.remove_prefix(1);
    skip_space();
    for (const std::string_view tag : {"\"state\"", "\"knob-texts\"", "\"loaded\"", "\"failed\"", "\"done\""})
        if (line.starts_with(tag)) return true;
    return false;
}

void read_replies(base::UniqueFd stream, std::shared_ptr<SharedState> shared, std::shared_ptr<ReplyChannel> channel,
                  std::size_t longest) {
    base::name_this_thread("plugin replies");
    // An answer too long to take still answers its ask, as a failure: the
    // asks after it get their own answers rather than each one the last's.
    LineSplitter splitter(longest, [&channel, longest](std::string_view kept, std::uint64_t length) {
        journal_cut_line("plugin", kept, length);
        if (begins_an_answer(kept))
            (void)channel->send(Reply{Reply::Failed{fmt::format(
                "The plugin's answer was too long to take ({} bytes, at most {} are taken).", length, longest)}});
    });
    auto take = [&](std::string line) {
        if (!base::is_valid_utf8(line)) return false;
        take_reply_line(*shared, *channel, std::move(line));
        return true;
    };
    splitter.read_all(stream.get(), take);
    stream.close();
    record_end(*shared, *channel);
}

}  // namespace

std::optional<std::size_t> LoadedPlugin::position_of(std::uint32_t id) const {
    const auto found = std::lower_bound(lookup.begin(), lookup.end(), id,
                                        [](const auto& entry, std::uint32_t wanted) { return entry.first < wanted; });
    if (found == lookup.end() || found->first != id) return std::nullopt;
    return found->second;
}

bool ReplyChannel::send(protocol::Reply reply) {
    std::lock_guard guard(lock_);
    if (receiving_closed_) return false;
    replies_.push_back(std::move(reply));
    changed_.notify_all();
    return true;
}

void ReplyChannel::close_sending() {
    std::lock_guard guard(lock_);
    sending_closed_ = true;
    changed_.notify_all();
}

void ReplyChannel::close_receiving() {
    std::lock_guard guard(lock_);
    receiving_closed_ = true;
    replies_.clear();
}

std::optional<protocol::Reply> ReplyChannel::receive_until(Clock::time_point deadline, bool& closed) {
    std::unique_lock guard(lock_);
    changed_.wait_until(guard, deadline, [&] { return !replies_.empty() || sending_closed_; });
    closed = false;
    if (!replies_.empty()) {
        protocol::Reply reply = std::move(replies_.front());
        replies_.pop_front();
        return reply;
    }
    closed = sending_closed_;
    return std::nullopt;
}

diagnostics::PluginDescription SharedState::description_copy() {
    std::lock_guard guard(description_lock);
    return description;
}

void SharedState::set_region_stopped() {
    region_words::store(region.words(), region_words::state, region_words::stopped, std::memory_order_seq_cst);
    // A host asleep on word 4 sleeps with no time limit.
    if (region_words::load(region.words(), region_words::waiting, std::memory_order_seq_cst) != 0)
        region_words::futex_wake(region.words() + region_words::studio_position);
}

BridgeResult<std::shared_ptr<Bridge>> Bridge::start(const BridgeLaunch& launch) {
    // 1. The region, with one block of delay.
    auto region = Region::create(launch.block, launch.block);
    if (!region) return base::fail(error(fmt::format("The bridge to the plugin could not be made: {}.", describe(region.error()))));

    // 2. The child; a failure drops the region and with it the file.
    auto started = process::Child::start({launch.host_program, {"run"}, process::Input::piped, true, true});
    if (!started)
        return base::fail(error(fmt::format("The plugin host could not be started: {}.", process::describe(started.error()))));
    process::Child child = std::move(*started);

    // 3.
    base::UniqueFd input = child.take_input();
    base::UniqueFd output = child.take_output();
    if (!input || !output) {
        input.close();
        output.close();
        (void)child.kill();
        (void)child.wait();
        return base::fail(error("The plugin host could not be reached."));
    }

    // 5. The shared state, the child in it.
    auto shared = std::make_shared<SharedState>(std::move(*region));
    shared->description.name = host::file_name_text(launch.plugin_path);
    shared->description.identifier = launch.plugin_id;
    shared->description.standard = std::string(protocol::format_name(launch.format));
    // 4. Standard error, journaled and kept; left unread if no thread starts.
    if (base::UniqueFd errors = child.take_error())
        (void)start_output_reader(std::move(errors), shared->output_lines, "plugin");
    shared->child = std::move(child);

    // 6. The replies.
    auto channel = std::make_shared<ReplyChannel>();
    try {
        std::thread(read_replies, std::move(output), shared, channel, launch.longest_reply).detach();
    } catch (const std::system_error& failure) {
        // Closing its input ends the host as quit does.
        return base::fail(error(fmt::format("The plugin host could not be listened to: {}.",
                                            process::os_error_text(failure.code().value()))));
    }

    std::shared_ptr<Bridge> bridge(new Bridge());
    bridge->block_ = launch.block;
    bridge->quit_wait_ = launch.quit_wait;
    bridge->input_ = std::move(input);
    bridge->replies_ = channel;
    bridge->shared_ = shared;
    // A failure from here on lets go of the bridge without a shut down: the
    // steps below stop the host where needed, and closing its input ends it.
    auto fail_start = [&](std::string text) -> BridgeResult<std::shared_ptr<Bridge>> {
        bridge->dropped_ = true;
        bridge->input_.close();
        bridge->replies_->close_receiving();
        return base::fail(error(std::move(text)));
    };

    // 7.
    if (launch.block > std::numeric_limits<std::uint32_t>::max()) return fail_start("The block is too long for a plugin.");

    // 8. The load request.
    const Request load{Request::Load{launch.format, launch.plugin_path, launch.plugin_id, static_cast<double>(launch.rate),
                                     static_cast<std::uint32_t>(launch.block), shared->region.path()}};
    auto answer = [&] {
        std::lock_guard guard(bridge->requester_lock_);
        return bridge->exchange(load, launch.load_limit);
    }();
    if (!answer) {
        if (answer.error().text == "The plugin did not answer in time.") {
            bridge->stop_host();
            return fail_start("The plugin took too long to load and was stopped.");
        }
        if (answer.error().text == not_running) {
            bridge->stop_host();
            std::optional<std::string> end;
            const auto until = Clock::now() + 1s;
            while (!(end = bridge->status()) && Clock::now() < until) std::this_thread::sleep_for(1ms);
            return fail_start(end ? fmt::format("The plugin could not be loaded. {}", *end)
                                  : std::string("The plugin crashed while loading."));
        }
        // 11. A failed reply: its reason.
        bridge->stop_host();
        return fail_start(answer.error().text);
    }
    auto* loaded = std::get_if<Reply::Loaded>(&answer->value);
    if (!loaded) {
        bridge->stop_host();
        return fail_start(std::string(other_answer));
    }

    // 13. The host's audio thread runs once the state word is 1. A word
    // already 2 (the host's output ended meanwhile) will not turn 1.
    const auto until = Clock::now() + launch.load_limit;
    while (region_words::load(shared->region.words(), region_words::state) == region_words::created &&
           Clock::now() < until)
        std::this_thread::sleep_for(200us);

    // 14.
    {
        std::lock_guard guard(shared->description_lock);
        shared->description.name = loaded->descriptor.name;
        shared->description.identifier = loaded->descriptor.id;
        shared->description.vendor = loaded->descriptor.vendor;
        shared->description.version = loaded->descriptor.version;
        shared->description.standard = std::string(protocol::format_name(loaded->descriptor.format));
    }
    auto info = std::make_shared<LoadedPlugin>();
    info->descriptor = std::move(loaded->descriptor);
    info->stateful = loaded->stateful;
    info->latency = loaded->latency;
    info->windowed = loaded->windowed;
    info->sidechain = loaded->sidechain;
    info->parameters = std::move(loaded->parameters);
    info->values = std::move(loaded->values);
    for (std::size_t i = 0; i < info->parameters.size(); ++i) info->lookup.emplace_back(info->parameters[i].id, i);
    std::stable_sort(info->lookup.begin(), info->lookup.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    bridge->loaded_ = std::move(info);
    return bridge;
}

BridgeResult<protocol::Reply> Bridge::exchange(const protocol::Request& request, std::chrono::nanoseconds limit) {
    auto line = protocol::write_request(request);
    // Not sent, so nothing is owed: the ask fails at once and is not counted
    // as one whose answer may still come.
    if (!line && line.error().kind == protocol::ProtocolError::Kind::not_finite)
        return base::fail(error("The plugin was asked about a number that is not finite."));
    if (!line || !input_ || !write_to_host(input_.get(), *line)) return base::fail(error(std::string(not_running)));
    const auto deadline = Clock::now() + limit;
    for (;;) {
        bool closed = false;
        auto reply = replies_->receive_until(deadline, closed);
        if (!reply) {
            if (closed) return base::fail(error(std::string(not_running)));
            // The answer may still come; the next ask must not take it.
            ++unanswered_;
            return base::fail(error("The plugin did not answer in time."));
        }
        // The host answers every request in order: the first replies are
        // those of asks that gave up waiting.
        if (unanswered_ > 0) {
            --unanswered_;
            continue;
        }
        if (const auto* failed = std::get_if<Reply::Failed>(&reply->value)) return base::fail(error(failed->reason));
        return std::move(*reply);
    }
}

BridgeResult<protocol::Reply> Bridge::ask(const protocol::Request& request, std::chrono::nanoseconds limit) {
    if (auto end = status()) return base::fail(error(std::move(*end)));
    std::lock_guard guard(requester_lock_);
    return exchange(request, limit);
}

BridgeResult<std::vector<std::optional<std::string>>> Bridge::knob_texts(std::uint32_t parameter,
                                                                         std::vector<double> values,
                                                                         std::chrono::nanoseconds limit) {
    const std::size_t count = values.size();
    auto reply = MORVALET_TRY(ask(Request{Request::KnobTexts{parameter, std::move(values)}}, limit));
    auto* texts = std::get_if<Reply::KnobTexts>(&reply.value);
    if (!texts || texts->texts.size() != count) return base::fail(error(std::string(other_answer)));
    return std::move(texts->texts);
}

BridgeResult<void> Bridge::load_state(std::span<const std::uint8_t> state, std::chrono::nanoseconds limit) {
    const auto reply = MORVALET_TRY(ask(Request{Request::LoadState{protocol::state_text(state)}}, limit));
    if (!std::holds_alternative<Reply::Done>(reply.value)) return base::fail(error(std::string(other_answer)));
    shared_->state_revision.fetch_add(1);
    return {};
}

BridgeResult<std::vector<std::uint8_t>> Bridge::save_state(std::chrono::nanoseconds limit) {
    const auto reply = MORVALET_TRY(ask(Request{Request::SaveState{}}, limit));
    const auto* state = std::get_if<Reply::State>(&reply.value);
    if (!state) return base::fail(error(std::string(other_answer)));
    auto bytes = protocol::state_bytes(state->state);
    if (!bytes) return base::fail(error("The plugin's state arrived damaged."));
    return std::move(*bytes);
}

std::optional<std::string> Bridge::status() const {
    std::lock_guard guard(shared_->status_lock);
    return shared_->end_text;
}

void Bridge::shut_down() {
    shared_->expected_end.store(true);
    shared_->set_region_stopped();
    {
        std::lock_guard guard(requester_lock_);
        if (input_) {
            if (const auto line = protocol::write_request(Request{Request::Quit{}})) (void)write_to_host(input_.get(), *line);
        }
    }
    std::lock_guard guard(shared_->child_lock);
    const auto until = Clock::now() + quit_wait_;
    for (;;) {
        const auto ended = shared_->child.try_wait();
        if (!ended || ended->has_value()) return;
        if (Clock::now() >= until) break;
        std::this_thread::sleep_for(2ms);
    }
    (void)shared_->child.kill();
    (void)shared_->child.wait();
}

void Bridge::stop_host() {
    shared_->expected_end.store(true);
    shared_->set_region_stopped();
    std::lock_guard guard(shared_->child_lock);
    (void)shared_->child.kill();
}

std::vector<PluginEvent> Bridge::take_events() {
    std::deque<PluginEvent> taken;
    {
        std::lock_guard guard(shared_->queue_lock);
        taken.swap(shared_->events);
    }
    return {taken.begin(), taken.end()};
}

void drop_bridge(Bridge& bridge) {
    if (bridge.dropped_) return;
    bridge.dropped_ = true;
    bridge.shut_down();
    // The host has ended: the file goes now, not when the detached reply
    // reader lets go of the region, which a program ending at once never
    // waits for.
    bridge.shared_->region.remove_file();
    std::lock_guard guard(bridge.requester_lock_);
    bridge.input_.close();
    if (bridge.replies_) bridge.replies_->close_receiving();
}

Bridge::~Bridge() {
    drop_bridge(*this);
}

}  // namespace morvalet::bridge
