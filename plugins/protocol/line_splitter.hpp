#pragma once
// Cuts what a process writes into lines: the replies of a plug-in host on
// the running side, its diagnostics, and the requests on the host's side.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace morvalet::protocol {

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

    // Whether the line being read is already past the limit.
    bool cutting() const { return cutting_; }
    // Bytes of the line being read so far, a cut one included.
    std::uint64_t pending_length() const { return cutting_ ? cut_length_ : pending_.size(); }

    // Reads `fd` to its end or a read error, calling `line` for each line,
    // the last one too; stops early when `line` answers false. `after_read`
    // is called after each chunk.
    template <class F, class G = void (*)()>
    void read_all(int fd, F&& line, G&& after_read = [] {}) {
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
            after_read();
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

}  // namespace morvalet::protocol
