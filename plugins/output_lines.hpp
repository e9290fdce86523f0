#pragma once
// What a plug-in host writes on its standard error: every line journaled,
// the last 20 kept for a crash report of its end.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/unique_fd.hpp"
#include "diagnostics/crash_report.hpp"
#include "plugins/protocol/line_splitter.hpp"
#include "plugins/protocol/protocol.hpp"

namespace morvalet::bridge {

using protocol::LineSplitter;

// Shared by the starter of a host process and the thread that reads its
// standard error.
class OutputLines {
public:
    static constexpr std::size_t kept = 20;

    void append(std::string line);
    void mark_ended();
    bool ended() const;
    // The kept lines, oldest first.
    std::vector<std::string> lines() const;

private:
    mutable std::mutex lock_;
    std::deque<std::string> lines_;
    bool ended_ = false;
};

// The longest line kept whole from a host's standard output (its replies:
// the largest state fits) and standard error (its diagnostics).
inline constexpr std::size_t longest_reply_line = protocol::longest_line;
inline constexpr std::size_t longest_output_line = 64 << 10;

// A cut line is journaled under `target`: its length and how it began.
void journal_cut_line(std::string_view target, std::string_view kept, std::uint64_t length);

// The body of the thread "plugin output": journals each line of `stream` at
// level I with `target` and keeps it; at the end of the stream, a read
// error or a line that is not UTF-8 closes the stream and marks the end.
void read_output_lines(base::UniqueFd stream, std::shared_ptr<OutputLines> lines, std::string target);

// Starts that thread, detached; false when it could not start (the stream
// is then closed unread).
bool start_output_reader(base::UniqueFd stream, std::shared_ptr<OutputLines> lines, std::string target);

}  // namespace morvalet::bridge

namespace morvalet::host {

// Journals "{name} ended: {reason}" as an error with target "plugin host",
// waits up to `output_wait` for the host's standard error to end (looking
// every 2 ms), and stores a crash report with the kept lines.
void record_host_end(const diagnostics::PluginDescription& description, std::string_view reason,
                     const bridge::OutputLines& lines,
                     std::chrono::milliseconds output_wait = std::chrono::milliseconds(300));

}  // namespace morvalet::host
