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

namespace morvalet::bridge {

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

// Cuts a stream of bytes into lines at line feeds, dropping a carriage
// return before the feed. Chunks go in as they are read. A line longer
// than the limit is not delivered: its beginning (at most `cut_beginning`
// bytes of it) and its whole length go to the cut handler, so a host that
// never ends its line cannot grow the reader's memory past the limit.
class LineSplitter {
public:
    using CutHandler = std::function<void(std::string_view kept, std::uint64_t length)>;
    static constexpr std::size_t cut_beginning = 256;

    LineSplitter() = default;
    LineSplitter(std::size_t limit, CutHandler cut) : limit_(limit), cut_(std::move(cut)) {}

    // Calls `line` for each whole line in `chunk`.
    template <class F>
    void feed(std::string_view chunk, F&& line) {
        std::size_t at = 0;
        for (;;) {
            const std::size_t feed = chunk.find('\n', at);
            if (feed == std::string_view::npos) break;
            take(chunk.substr(at, feed - at));
            at = feed + 1;
            if (cutting_) {
                end_cut_line();
                continue;
            }
            if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
            std::string whole = std::move(pending_);
            pending_.clear();
            if (!line(std::move(whole))) {
                stopped_ = true;
                return;
            }
        }
        take(chunk.substr(at));
    }
    // The last line without a line feed, if any.
    template <class F>
    void finish(F&& line) {
        if (stopped_) return;
        if (cutting_) {
            end_cut_line();
            return;
        }
        if (pending_.empty()) return;
        if (pending_.back() == '\r') pending_.pop_back();
        line(std::move(pending_));
        pending_.clear();
    }
    bool stopped() const { return stopped_; }

    // Reads `fd` to its end or a read error, calling `line` for each line,
    // the last one too; stops early when `line` answers false.
    template <class F>
    void read_all(int fd, F&& line) {
        char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                if (got == 0) finish(line);
                return;
            }
            feed(std::string_view(buffer, static_cast<std::size_t>(got)), line);
            if (stopped_) return;
        }
    }

private:
    // Appends a piece of the pending line, up to the limit.
    void take(std::string_view piece) {
        if (!cutting_ && piece.size() <= limit_ - pending_.size()) {
            pending_.append(piece);
            return;
        }
        if (!cutting_) {
            cut_length_ = pending_.size();
            pending_.append(piece.substr(0, limit_ - pending_.size()));
            cutting_ = true;
            // Only its beginning is told; the rest of a long line is let go now.
            if (pending_.size() > cut_beginning) {
                pending_.resize(cut_beginning);
                pending_.shrink_to_fit();
            }
        }
        cut_length_ += piece.size();
    }
    void end_cut_line() {
        if (cut_) cut_(pending_, cut_length_);
        pending_.clear();
        pending_.shrink_to_fit();
        cutting_ = false;
        cut_length_ = 0;
    }

    std::size_t limit_ = std::numeric_limits<std::size_t>::max();
    CutHandler cut_;
    std::string pending_;
    bool cutting_ = false;
    std::uint64_t cut_length_ = 0;
    bool stopped_ = false;
};

// The longest line kept whole from a host's standard output (its replies)
// and standard error (its diagnostics). A reply carries a plug-in's state
// as two digits a byte, so states up to 128 MiB come through; a sampler or
// a convolution reverb may well keep several megabytes.
inline constexpr std::size_t longest_reply_line = std::size_t{256} << 20;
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
