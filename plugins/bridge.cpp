#include "plugins/bridge.hpp"

#include <fcntl.h>
#include <poll.h>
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
constexpr std::string_view did_not_answer = "The plugin did not answer in time.";

BridgeError error(std::string text) { return {std::move(text)}; }

// How far a line reached the host's standard input by its deadline.
enum class Written { whole, host_gone, none_in_time, part_in_time };

// Writes to the host's standard input (non-blocking) until the deadline,
// with SIGPIPE held back on this thread, so a dead host gives EPIPE here
// even in a program that did not ignore the signal; a SIGPIPE this write
// raised is taken back. A host that has stopped reading cannot hold the
// asking thread past its time.
Written write_to_host(int fd, std::string_view bytes, Clock::time_point deadline) {
    sigset_t pipe_signal, previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    sigset_t pending;
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    std::size_t done = 0;
    Written outcome = Written::whole;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && errno == EAGAIN) {
            const auto left = deadline - Clock::now();
            if (left <= Clock::duration::zero()) {
                outcome = done == 0 ? Written::none_in_time : Written::part_in_time;
                break;
            }
            struct pollfd ready{fd, POLLOUT, 0};
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            (void)::poll(&ready, 1, static_cast<int>(std::min<long long>(wait, 1000)));
            continue;
        }
        if (wrote < 0 && errno == EPIPE && !was_pending) {
            const struct timespec now{0, 0};
            while (sigtimedwait(&pipe_signal, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        outcome = Written::host_gone;
        break;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return outcome;
}

// The time a line of this many bytes may take beside an ask's own limit:
// a large state takes its time to cross, all the more on a busy machine.
// No line the bridge takes is longer than the longest, so an endless one
// cannot keep an ask waiting for ever.
constexpr std::uint64_t line_bytes_a_second = std::uint64_t{8} << 20;
std::chrono::nanoseconds time_for_line(std::uint64_t bytes) {
    bytes = std::min<std::uint64_t>(bytes, protocol::longest_line);
    return std::chrono::nanoseconds(static_cast<std::int64_t>(bytes * 1'000'000'000 / line_bytes_a_second));
}

// The step check: a knob-texts request without values. Its answer, the
// knob-texts reply without texts, answers no ask of the bridge's own (those
// are answered without asking), so once it is back every answer owed to an
// earlier ask has come or is lost for good.
const std::string& step_check_line() {
    static const std::string line = *protocol::write_request(Request{Request::KnobTexts{0, {}}});
    return line;
}
bool answers_the_step_check(const Reply& reply) {
    const auto* texts = std::get_if<Reply::KnobTexts>(&reply.value);
    return texts != nullptr && texts->texts.empty();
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

// The tag of a line that begins as the object form of a reply that answers
// a request: one the waiting ask must not go without.
std::optional<std::string_view> answer_tag(std::string_view line) {
    const auto skip_space = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r' || line.front() == '\n'))
            line.remove_prefix(1);
    };
    skip_space();
    if (!line.starts_with('{')) return std::nullopt;
    line.remove_prefix(1);
    skip_space();
    for (const std::string_view tag : {"\"state\"", "\"knob-texts\"", "\"loaded\"", "\"failed\"", "\"done\""})
        if (line.starts_with(tag)) return tag;
    return std::nullopt;
}

void read_replies(base::UniqueFd stream, std::shared_ptr<SharedState> shared, std::shared_ptr<ReplyChannel> channel,
                  std::size_t longest) {
    base::name_this_thread("plugin replies");
    // An answer too long to take still answers its ask, as a failure: the
    // asks after it get their own answers rather than each one the last's.
    LineSplitter splitter(longest, [&channel, longest](std::string_view kept, std::uint64_t length) {
        journal_cut_line("plugin", kept, length);
        const auto tag = answer_tag(kept);
        if (!tag) return;
        // {"state":{"state":"…"}}: two digits a byte between 22 bytes.
        constexpr std::uint64_t around = 22;
        if (*tag == "\"state\"")
            (void)channel->send(Reply{Reply::Failed{protocol::state_too_large_to_keep(
                length > around ? (length - around) / 2 : 0, longest > around ? (longest - around) / 2 : 0)}});
        else
            (void)channel->send(Reply{Reply::Failed{fmt::format(
                "The plugin's answer was too long to take ({} bytes, at most {} are taken).", length, longest)}});
    });
    auto take = [&](std::string line) {
        if (!base::is_valid_utf8(line)) return false;
        channel->line_in_progress.store(0, std::memory_order_relaxed);
        take_reply_line(*shared, *channel, std::move(line));
        return true;
    };
    // How much of a long answer has come tells the waiting ask to wait on.
    splitter.read_all(stream.get(), take, [&] {
        channel->line_in_progress.store(splitter.pending_length(), std::memory_order_relaxed);
    });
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

    // Every write to the host has a deadline: a host that stops reading
    // cannot hold an ask past its time.
    if (const int flags = ::fcntl(input.get(), F_GETFL); flags >= 0) (void)::fcntl(input.get(), F_SETFL, flags | O_NONBLOCK);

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
        shared->region.remove_file();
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
    // The host has mapped the region by its answer, or never will (it is
    // stopped below): the file's name is needed no more, and a program that
    // is killed while its plug-ins play leaves no file behind.
    shared->region.remove_file();
    if (!answer) {
        if (answer.error().text == did_not_answer) {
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

BridgeResult<void> Bridge::send_line(std::string_view line, Clock::time_point deadline) {
    switch (write_to_host(input_.get(), line, deadline)) {
        case Written::whole: return {};
        case Written::host_gone: return base::fail(error(std::string(not_running)));
        case Written::none_in_time: return base::fail(error(std::string(did_not_answer)));
        case Written::part_in_time:
            // Half a line stands in the host's input: nothing written after
            // it could be read, so the host goes.
            stop_host();
            return base::fail(error(std::string(did_not_answer)));
    }
    return base::fail(error(std::string(not_running)));
}

BridgeResult<protocol::Reply> Bridge::await_reply(Clock::time_point deadline, bool step_check) {
    auto wait_until = deadline;
    for (;;) {
        bool closed = false;
        auto reply = replies_->receive_until(wait_until, closed);
        if (!reply) {
            if (closed) return base::fail(error(std::string(not_running)));
            const auto later = deadline + time_for_line(replies_->line_in_progress.load(std::memory_order_relaxed));
            if (later > Clock::now()) {
                wait_until = later;
                continue;
            }
            // The answer may still come, or never: the next ask checks the
            // step before it asks.
            out_of_step_ = true;
            return base::fail(error(std::string(did_not_answer)));
        }
        // The host answers in order: before the step check's answer come
        // only answers of asks that gave up; a step check's answer that
        // comes later belongs to a check that gave up.
        if (answers_the_step_check(*reply) != step_check) continue;
        return std::move(*reply);
    }
}

BridgeResult<protocol::Reply> Bridge::exchange(const protocol::Request& request, std::chrono::nanoseconds limit) {
    // Asking about no values has its answer without the host, which keeps an
    // answer without texts for the step check alone.
    if (const auto* knobs = std::get_if<Request::KnobTexts>(&request.value); knobs && knobs->values.empty())
        return Reply{Reply::KnobTexts{}};
    auto line = protocol::write_request(request);
    // Not sent, so nothing is owed: the ask fails at once and is not counted
    // as one whose answer may still come.
    if (!line && line.error().kind == protocol::ProtocolError::Kind::not_finite)
        return base::fail(error("The plugin was asked about a number that is not finite."));
    if (!line || !input_) return base::fail(error(std::string(not_running)));
    const auto deadline = Clock::now() + limit + time_for_line(line->size());
    if (out_of_step_) {
        MORVALET_CHECK(send_line(step_check_line(), deadline));
        (void)MORVALET_TRY(await_reply(deadline, true));
        out_of_step_ = false;
    }
    MORVALET_CHECK(send_line(*line, deadline));
    auto reply = MORVALET_TRY(await_reply(deadline, false));
    if (const auto* failed = std::get_if<Reply::Failed>(&reply.value)) return base::fail(error(failed->reason));
    return reply;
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
    if (state.size() > protocol::largest_state) return base::fail(error(protocol::state_too_large_to_give(state.size())));
    const auto reply = MORVALET_TRY(ask(Request{Request::LoadState{protocol::state_text(state)}}, limit));
    if (!std::holds_alternative<Reply::Done>(reply.value)) return base::fail(error(std::string(other_answer)));
    known_state_size_.store(state.size(), std::memory_order_relaxed);
    shared_->state_revision.fetch_add(1);
    return {};
}

BridgeResult<std::vector<std::uint8_t>> Bridge::save_state(std::chrono::nanoseconds limit) {
    // Before its first byte comes, a plug-in's state takes the time its
    // last known size needs to be made ready; the bytes that are coming
    // then give the ask more time as they come.
    const auto size = known_state_size_.load(std::memory_order_relaxed);
    const auto reply = MORVALET_TRY(ask(Request{Request::SaveState{}}, limit + time_for_line(2 * size)));
    const auto* state = std::get_if<Reply::State>(&reply.value);
    if (!state) return base::fail(error(std::string(other_answer)));
    auto bytes = protocol::state_bytes(state->state);
    if (!bytes) return base::fail(error("The plugin's state arrived damaged."));
    known_state_size_.store(bytes->size(), std::memory_order_relaxed);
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
            if (const auto line = protocol::write_request(Request{Request::Quit{}}))
                (void)write_to_host(input_.get(), *line, Clock::now() + quit_wait_);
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
    std::lock_guard guard(bridge.requester_lock_);
    bridge.input_.close();
    if (bridge.replies_) bridge.replies_->close_receiving();
}

Bridge::~Bridge() {
    drop_bridge(*this);
}

}  // namespace morvalet::bridge
