#pragma once
// For tests: an ALSA playback device that takes audio at the pace of a sound
// card and lets the test hear what it was given. ALSA's null device takes
// audio as fast as it comes, so a program playing into it (or into a file
// device over it) runs as fast as the machine lets it and writes without
// end; here the file device writes into a FIFO instead, which a thread of the
// test reads at real time, keeping nothing on disk. The program's writes
// block while the FIFO is full, as they block on a card's full buffer.
//
//     PacedPlayback device;
//     AlsaConfiguration alsa(device.configuration());   // or, for a child,
//     // ALSA_CONFIG_PATH naming a file that holds device.configuration()
//     std::vector<float> heard;
//     device.take(heard, 50ms);                          // what came since
//
// The device must be closed (the program's output, or the child that plays)
// before this object goes, or its last write finds no reader.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::hardware::testing {

// The stream as the program plays it: 32-bit float samples, interleaved.
struct PacedFormat {
    unsigned rate = 48000;
    unsigned channels = 2;
};

class PacedPlayback {
public:
    explicit PacedPlayback(PacedFormat format = {}) : format_(format) {
        fifo_ = folder_ / "played.fifo";
        if (::mkfifo(fifo_.c_str(), 0600) != 0) std::abort();
        // The read end first (a FIFO opened only for reading without
        // waiting needs no writer), then a write end of the test's own, so
        // the reader never sees an end between two of the program's opens.
        reader_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        keeper_ = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (reader_ < 0 || keeper_ < 0) std::abort();
        // A small pipe keeps what the program has written but the card has
        // not yet "played" to some tens of milliseconds.
        (void)::fcntl(reader_, F_SETPIPE_SZ, 16384);
        thread_ = std::thread([this] { read_at_real_time(); });
    }
    ~PacedPlayback() {
        stop_ = true;
        thread_.join();
        ::close(keeper_);
        ::close(reader_);
    }
    PacedPlayback(const PacedPlayback&) = delete;
    PacedPlayback& operator=(const PacedPlayback&) = delete;

    // ALSA's configuration that makes this the default device for playing;
    // capture stays on the null device.
    std::string configuration() const {
        return "pcm.!default { type asym playback.pcm { type file slave { pcm { type null } } file \"" +
               fifo_.native() + "\" format raw } capture.pcm { type null } }\n";
    }

    // Appends to `samples` what the device was given since the last call,
    // waiting up to `limit` for something new; gives how many samples came.
    std::size_t take(std::vector<float>& samples, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, limit, [&] { return pending_.size() >= sizeof(float); });
        const std::size_t count = pending_.size() / sizeof(float);
        const std::size_t before = samples.size();
        samples.resize(before + count);
        std::memcpy(samples.data() + before, pending_.data(), count * sizeof(float));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count * sizeof(float)));
        return count;
    }

private:
    using Clock = std::chrono::steady_clock;

    double bytes_per_second() const {
        return static_cast<double>(format_.rate) * format_.channels * sizeof(float);
    }

    // Reads no faster than the stream's rate: what a card plays in the time
    // passed since the first byte came, with a little credit so a reader held
    // up by a busy machine catches up (but a pause never builds up a burst).
    void read_at_real_time() {
        const double credit = bytes_per_second() / 20;  // 50 ms
        std::vector<char> buffer(65536);
        bool started = false;
        Clock::time_point base{};
        double consumed = 0;
        while (!stop_) {
            std::size_t allowed = buffer.size();
            if (started) {
                const double owed =
                    std::chrono::duration<double>(Clock::now() - base).count() * bytes_per_second() - consumed;
                if (owed > credit) {
                    base = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>((consumed + credit) / bytes_per_second()));
                    allowed = static_cast<std::size_t>(credit);
                } else if (owed < sizeof(float) * format_.channels) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    continue;
                } else {
                    allowed = static_cast<std::size_t>(owed);
                }
            } else {
                allowed = static_cast<std::size_t>(credit);
            }
            pollfd entry{reader_, POLLIN, 0};
            if (::poll(&entry, 1, 10) <= 0) continue;
            const ssize_t n = ::read(reader_, buffer.data(), std::min(allowed, buffer.size()));
            if (n <= 0) continue;
            if (!started) {
                started = true;
                base = Clock::now();
            }
            consumed += static_cast<double>(n);
            {
                std::lock_guard lock(mutex_);
                pending_.insert(pending_.end(), buffer.data(), buffer.data() + n);
            }
            arrived_.notify_all();
        }
    }

    PacedFormat format_;
    base::testing::TemporaryFolder folder_;
    std::filesystem::path fifo_;
    int reader_ = -1;
    int keeper_ = -1;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<char> pending_;
    std::thread thread_;
};

}  // namespace morvalet::hardware::testing
