/*
 * Collects a plug-in host's standard error on a detached thread and records the host's end
 * together with what it wrote. read_output_lines splits the stream with a LineSplitter, journals
 * each valid UTF-8 line and appends it to a shared OutputLines, whose mutex-guarded deque keeps
 * only the newest lines; when the reading stops, it marks the end. On the starter's side,
 * record_host_end polls that end mark for a bounded time, so the report can hold the last lines
 * written before the host exited.
 */
#include "plugins/output_lines.hpp"

#include <unistd.h>

#include <cerrno>
#include <thread>

#include <fmt/format.h>

#include "base/thread_name.hpp"
#include "base/utf8.hpp"
#include "diagnostics/crash_hook.hpp"
#include "diagnostics/journal.hpp"

namespace morvalet::bridge {

void OutputLines::append(std::string line) {
    std::lock_guard guard(lock_);
    // Dropping the oldest line before adding keeps the deque at `kept` lines: the 21st append
    // evicts the first.
    if (lines_.size() == kept) lines_.pop_front();
    lines_.push_back(std::move(line));
}

void OutputLines::mark_ended() {
    std::lock_guard guard(lock_);
    ended_ = true;
}

bool OutputLines::ended() const {
    std::lock_guard guard(lock_);
    return ended_;
}

std::vector<std::string> OutputLines::lines() const {
    std::lock_guard guard(lock_);
    // A copy is returned so the caller can use it after the lock is released while the reader goes
    // on appending.
    return {lines_.begin(), lines_.end()};
}

void journal_cut_line(std::string_view target, std::string_view kept, std::uint64_t length) {
    constexpr std::size_t shown = 120;
    // valid_utf8_prefix trims the first 120 bytes back to a whole character, so a cut through a
    // multi-byte character puts no broken text in the journal.
    const std::string_view beginning = kept.substr(0, base::valid_utf8_prefix(kept.substr(0, shown)));
    journal::write_line(journal::Level::Warning, target,
                        fmt::format("a line of {} bytes was cut; it began: {}", length, beginning));
}

void read_output_lines(base::UniqueFd stream, std::shared_ptr<OutputLines> lines, std::string target) {
    LineSplitter splitter(longest_output_line, [&target](std::string_view kept, std::uint64_t length) {
        journal_cut_line(target, kept, length);
    });
    auto take = [&](std::string line) {
        // Returning false stops read_all, so the first line that is not UTF-8 ends the reading;
        // that line and all later ones are neither journaled nor kept.
        if (!base::is_valid_utf8(line)) return false;
        journal::write_line(journal::Level::Info, target, line);
        lines->append(std::move(line));
        return true;
    };
    splitter.read_all(stream.get(), take);
    stream.close();
    // The end is marked only after the stream is closed, so a waiter that sees ended() knows the
    // reader holds no descriptor.
    lines->mark_ended();
}

bool start_output_reader(base::UniqueFd stream, std::shared_ptr<OutputLines> lines, std::string target) {
    try {
        // The stream, the lines and the target are moved into the thread, which owns them; the
        // shared_ptr keeps OutputLines alive after the starter lets go of it.
        std::thread([stream = std::move(stream), lines = std::move(lines), target = std::move(target)]() mutable {
            base::name_this_thread("plugin output");
            read_output_lines(std::move(stream), std::move(lines), std::move(target));
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace morvalet::bridge

namespace morvalet::host {

void record_host_end(const diagnostics::PluginDescription& description, std::string_view reason,
                     const bridge::OutputLines& lines, std::chrono::milliseconds output_wait) {
    journal::write_line(journal::Level::Error, "plugin host", fmt::format("{} ended: {}", description.name, reason));
    // The deadline is on the steady clock, so a change of wall time cannot stretch or shorten the
    // wait; with the default 300 ms that is about 150 looks.
    const auto until = std::chrono::steady_clock::now() + output_wait;
    // sleep_for continues after a signal for the rest of its time.
    while (!lines.ended() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    crash::record_plugin_host_end(description, reason, lines.lines());
}

}  // namespace morvalet::host
