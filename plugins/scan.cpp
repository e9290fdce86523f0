#include "plugins/scan.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "platform/paths/path.hpp"
#include "platform/process/process.hpp"
#include "plugins/output_lines.hpp"
#include "plugins/plugin_files.hpp"

namespace morvalet::host {
namespace {

using protocol::ScanOutcome;
using Clock = std::chrono::steady_clock;

// The most of a scanning host's standard output that is kept: its answer is
// one short line, and whatever a plug-in prints beyond this is read and
// thrown away, so a noisy plug-in cannot grow the program's memory.
constexpr std::size_t kept_scan_output = 1 << 20;

// The host's standard output as read so far, shared with its reader, which
// may outlive the scan (a grandchild can hold the pipe open).
struct CollectedOutput {
    std::mutex lock;
    std::condition_variable changed;
    std::string bytes;
    std::size_t kept = 0;  // bytes ever kept, the ones taken included
    bool done = false;
};

void collect_output(base::UniqueFd stream, std::shared_ptr<CollectedOutput> output) {
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(stream.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the end, or an error: what was read counts
        std::lock_guard guard(output->lock);
        const std::size_t room = kept_scan_output - output->kept;
        const std::size_t taken = std::min(room, static_cast<std::size_t>(got));
        output->bytes.append(buffer, taken);
        output->kept += taken;
    }
    std::lock_guard guard(output->lock);
    output->done = true;
    output->changed.notify_all();
}

diagnostics::PluginDescription scan_description(const std::string& plugin_path) {
    diagnostics::PluginDescription description;
    description.name = file_name_text(plugin_path);
    if (const auto name = paths::file_name(plugin_path))
        if (const auto extension = paths::extension(*name)) description.standard = base::lossy_utf8(*extension);
    return description;
}

ScanOutcome first_answer(std::string_view text) {
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        const std::string_view line = text.substr(0, feed);
        if (auto outcome = protocol::read_scan_outcome(line)) return std::move(*outcome);
        if (feed == std::string_view::npos) break;
        text.remove_prefix(feed + 1);
    }
    return ScanOutcome::failed("The plugin host gave no answer.");
}

}  // namespace

bool outcome_about_the_host(const ScanOutcome& outcome) {
    const auto* failed = std::get_if<ScanOutcome::Failed>(&outcome.value);
    return failed && (failed->reason == host_not_started || failed->reason == host_not_reached ||
                      failed->reason == host_not_watched);
}

bool worth_scanning_again(const ScanOutcome& outcome) {
    const auto* failed = std::get_if<ScanOutcome::Failed>(&outcome.value);
    if (!failed) return false;
    const std::string_view reason = failed->reason;
    return outcome_about_the_host(outcome) || reason.starts_with(protocol::clap_load_failure) ||
           reason.starts_with(protocol::vst3_load_failure) || reason.starts_with(crashed_while_read);
}

ScanOutcome scan_file(const std::string& host_program, const std::string& plugin_path,
                      std::chrono::nanoseconds limit) {
    auto started = process::Child::start({host_program, {"scan", plugin_path}, process::Input::null_device, true, true});
    if (!started) return ScanOutcome::failed(std::string(host_not_started));
    process::Child child = std::move(*started);

    auto lines = std::make_shared<bridge::OutputLines>();
    if (base::UniqueFd error = child.take_error())
        bridge::start_output_reader(std::move(error), lines, "plugin scan");

    base::UniqueFd output_stream = child.take_output();
    if (!output_stream) {
        (void)child.kill();
        return ScanOutcome::failed(std::string(host_not_reached));
    }
    auto output = std::make_shared<CollectedOutput>();
    try {
        std::thread(collect_output, std::move(output_stream), output).detach();
    } catch (const std::system_error&) {
        // Without a reader the answer cannot be had; the host still has to go.
        (void)child.kill();
        (void)child.wait();
        return ScanOutcome::failed(std::string(host_not_reached));
    }

    const auto start = Clock::now();
    const auto deadline = start + limit;
    process::ExitStatus end;
    for (;;) {
        auto ended = child.try_wait();
        if (!ended) return ScanOutcome::failed(std::string(host_not_watched));
        if (ended->has_value()) {
            end = **ended;
            break;
        }
        if (Clock::now() - start >= limit) {
            (void)child.kill();
            (void)child.wait();
            return ScanOutcome::failed("The plugin took too long to answer and was skipped.");
        }
        // Look again within 2 ms, at once when the host ends.
        child.pause_for_end(std::chrono::milliseconds(2));
    }

    // The output normally ends with the host; a process the plug-in started
    // may hold the pipe, so wait at most for the rest of the limit and then
    // take what arrived.
    std::string text;
    {
        std::unique_lock guard(output->lock);
        output->changed.wait_until(guard, deadline, [&] { return output->done; });
        text = std::move(output->bytes);
    }
    if (!base::is_valid_utf8(text)) text.clear();

    if (!end.success()) {
        const bool signalled = end.kind == process::ExitStatus::Kind::signalled;
        const std::string reason =
            signalled ? std::string("the system stopped its process") : fmt::format("its process ended with code {}", end.value);
        record_host_end(scan_description(plugin_path), reason, *lines);
        return ScanOutcome::failed(signalled ? fmt::format("{}.", crashed_while_read)
                                             : fmt::format("{} (its process ended with code {}).", crashed_while_read,
                                                           end.value));
    }
    return first_answer(text);
}

}  // namespace morvalet::host
