#pragma once
// The running side's hold on one plug-in instance in a host process of its
// own: the region, the child in its "run" mode, the reply reader and the
// requests, one at a time, each with a time limit.
//
// Threads: "plugin replies" reads the child's standard output, "plugin
// output" its standard error. Locks (never two at once): the requester
// lock serialises requests; the child lock guards the child; the status
// lock the end text; the queue, description and kept-lines locks each a
// single copy or swap.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <span>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "base/unique_fd.hpp"
#include "diagnostics/crash_report.hpp"
#include "platform/process/process.hpp"
#include "plugins/output_lines.hpp"
#include "plugins/protocol/protocol.hpp"
#include "plugins/protocol/region.hpp"

namespace morvalet::bridge {

using namespace std::chrono_literals;

// A one-line text for a person: a whole sentence.
struct BridgeError {
    std::string text;
};
inline const std::string& describe(const BridgeError& error) { return error.text; }

template <class T>
using BridgeResult = base::Result<T, BridgeError>;

struct BridgeLaunch {
    std::string host_program;
    std::string plugin_path;
    std::string plugin_id;
    std::chrono::nanoseconds load_limit = 30s;
    std::uint64_t block = 0;  // frames per engine block
    std::uint32_t rate = 0;   // hertz
    protocol::PluginFormat format = protocol::PluginFormat::clap;
    // How long shutting down waits for the host to end after quit.
    std::chrono::nanoseconds quit_wait = 500ms;
    // The longest reply line taken whole; a longer answer fails its ask.
    std::size_t longest_reply = longest_reply_line;
};

// What the plug-in reported on its own. Kinds: 0 a gesture began, 1 the
// parameter moved to `value`, 2 the gesture ended, 3 the state changed,
// 4 the window was closed.
struct PluginEvent {
    std::uint32_t kind = 0;
    std::uint32_t parameter = 0;
    double value = 0.0;
    friend bool operator==(const PluginEvent&, const PluginEvent&) = default;
};

// What the loaded reply told; fixed once the bridge exists.
struct LoadedPlugin {
    protocol::PluginDescriptor descriptor;
    bool stateful = false;
    std::uint32_t latency = 0;
    bool windowed = false;
    bool sidechain = false;
    std::vector<protocol::PluginParameter> parameters;
    std::vector<double> values;
    // (identifier, position in `parameters`), sorted by identifier.
    std::vector<std::pair<std::uint32_t, std::size_t>> lookup;

    // The parameter's position, or none. Allocates nothing.
    std::optional<std::size_t> position_of(std::uint32_t id) const;
};

// An unbounded first-in first-out channel of replies from the reader to
// the asking side.
class ReplyChannel {
public:
    // False when the receiving end is gone (the reply is dropped).
    bool send(protocol::Reply reply);
    void close_sending();
    void close_receiving();
    // The next reply; none at the deadline or once sending closed and
    // nothing is left (`closed` then tells which).
    std::optional<protocol::Reply> receive_until(std::chrono::steady_clock::time_point deadline, bool& closed);

    // Bytes of the reply line the reader is in the middle of, if any.
    std::atomic<std::uint64_t> line_in_progress{0};

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<protocol::Reply> replies_;
    bool sending_closed_ = false;
    bool receiving_closed_ = false;
};

// Held by the bridge, the reply reader and each processor on an engine's
// audio thread; the region file goes with the last of them.
struct SharedState {
    explicit SharedState(Region region) : region(std::move(region)) {}

    Region region;
    std::mutex child_lock;
    process::Child child;
    std::mutex status_lock;
    std::optional<std::string> end_text;
    std::mutex queue_lock;
    // The plug-in's own reports not yet taken, at most `kept_events`.
    static constexpr std::size_t kept_events = 4096;
    std::deque<PluginEvent> events;
    std::mutex description_lock;
    diagnostics::PluginDescription description;
    std::shared_ptr<OutputLines> output_lines = std::make_shared<OutputLines>();
    std::atomic<bool> expected_end{false};
    // Raised by every successful load_state.
    std::atomic<std::uint64_t> state_revision{0};

    diagnostics::PluginDescription description_copy();
    void set_region_stopped();
};

class Bridge {
public:
    static BridgeResult<std::shared_ptr<Bridge>> start(const BridgeLaunch& launch);

    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;
    // Lets go as drop_bridge says.
    ~Bridge();

    BridgeResult<protocol::Reply> ask(const protocol::Request& request, std::chrono::nanoseconds limit);
    BridgeResult<std::vector<std::optional<std::string>>> knob_texts(std::uint32_t parameter,
                                                                     std::vector<double> values,
                                                                     std::chrono::nanoseconds limit);
    // The limits of these two grow with the state's size: a large state
    // takes its time to cross, the more so on a busy machine.
    BridgeResult<void> load_state(std::span<const std::uint8_t> state, std::chrono::nanoseconds limit);
    BridgeResult<std::vector<std::uint8_t>> save_state(std::chrono::nanoseconds limit);

    // The end text, or none while the host runs.
    std::optional<std::string> status() const;
    // Sends quit and makes sure the child ends.
    void shut_down();
    // Kills the child without asking.
    void stop_host();
    // Everything the plug-in reported since the last call.
    std::vector<PluginEvent> take_events();

    const LoadedPlugin& loaded() const { return *loaded_; }
    const std::shared_ptr<const LoadedPlugin>& loaded_shared() const { return loaded_; }
    const std::shared_ptr<SharedState>& shared() const { return shared_; }
    std::uint64_t block() const { return block_; }

private:
    Bridge() = default;
    friend void drop_bridge(Bridge& bridge);

    // Under the requester lock: writes the request and waits for its answer.
    BridgeResult<protocol::Reply> exchange(const protocol::Request& request, std::chrono::nanoseconds limit);
    // Under the requester lock: one line to the host by the deadline.
    BridgeResult<void> send_line(std::string_view line, std::chrono::steady_clock::time_point deadline);
    // Under the requester lock: the next reply that can answer an ask (or,
    // for the step check, its answer). The deadline moves on with the bytes
    // of a long answer that are coming.
    BridgeResult<protocol::Reply> await_reply(std::chrono::steady_clock::time_point deadline, bool step_check);

    std::shared_ptr<const LoadedPlugin> loaded_;
    std::uint64_t block_ = 0;
    std::chrono::nanoseconds quit_wait_ = 500ms;
    std::mutex requester_lock_;
    base::UniqueFd input_;                     // under the requester lock
    std::shared_ptr<ReplyChannel> replies_;    // receiving end, under the requester lock
    // An ask gave up waiting, so an answer may still be on its way, or lost:
    // the next ask checks the step first. Under the requester lock.
    bool out_of_step_ = false;
    std::shared_ptr<SharedState> shared_;
    // The size of the state last given or taken: how long the next save may
    // take before its first byte comes.
    std::atomic<std::uint64_t> known_state_size_{0};
    bool dropped_ = false;
};

// Shut down, close the child's standard input and let go of the replies.
// The bridge's destructor calls it; the region file goes once the reply
// reader and every processor have let go too.
void drop_bridge(Bridge& bridge);

}  // namespace morvalet::bridge
