#pragma once
// The host side of one CLAP instance: the host structure the plug-in is
// given, the state its callbacks leave for the request loop and the audio
// thread, the state streams and the event lists.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/ring/channel.hpp"
#include "plugins/host/clap_interface.h"
#include "plugins/host/parameter_event.hpp"

namespace morvalet::plugin_host {

struct ClapTimer {
    std::chrono::milliseconds period{1};
    ring::Clock::time_point next_due;
    clap_id id = 0;
    friend bool operator==(const ClapTimer&, const ClapTimer&) = default;
};

struct ClapFd {
    int fd = -1;
    clap_posix_fd_flags_t flags = 0;
    friend bool operator==(const ClapFd&, const ClapFd&) = default;
};

struct ServingSignals;

// Shared by the host callbacks (any thread), the request loop and the audio
// thread. Callbacks that only ask for work set a flag; the one that does
// the work takes it with `take`.
struct HostData {
    std::mutex timer_lock;
    std::vector<ClapTimer> timers;  // in the order of registration
    std::mutex fd_lock;
    std::vector<ClapFd> fds;
    std::atomic<std::uint32_t> next_timer_id{0};

    std::atomic<bool> callback_requested{false};  // request loop: on_main_thread
    std::atomic<bool> state_dirty{false};         // request loop: changed
    std::atomic<bool> flush_requested{false};     // audio thread: params flush
    std::atomic<bool> window_closed{false};       // request loop: window-closed
    // The audio thread's signals, so that a flush asked for while it sleeps
    // wakes it; null while it does not run.
    std::atomic<ServingSignals*> audio_signals{nullptr};

    static bool take(std::atomic<bool>& flag) { return flag.exchange(false, std::memory_order_acq_rel); }
};

// The host structure and the data behind it; fixed in memory for the life
// of the instance, since the plug-in keeps the structure's address.
class ClapHost {
public:
    ClapHost();
    ClapHost(const ClapHost&) = delete;
    ClapHost& operator=(const ClapHost&) = delete;

    const clap_host_t* host() const { return &host_; }
    HostData& data() { return data_; }

private:
    HostData data_;
    clap_host_t host_;
};

// The extension tables the host offers, by id; null for any other id.
const void* clap_host_extension(const clap_host_t* host, const char* id);

// An output stream appending to `bytes`; it must outlive the stream's use.
class ClapOutputStream {
public:
    explicit ClapOutputStream(std::vector<std::uint8_t>& bytes);
    const clap_ostream_t* stream() const { return &stream_; }

private:
    clap_ostream_t stream_;
};

// An input stream over `bytes`, read from the start.
class ClapInputStream {
public:
    explicit ClapInputStream(std::span<const std::uint8_t> bytes);
    ClapInputStream(const ClapInputStream&) = delete;
    ClapInputStream& operator=(const ClapInputStream&) = delete;
    const clap_istream_t* stream() const { return &stream_; }

private:
    static std::int64_t read(const clap_istream_t* stream, void* buffer, std::uint64_t size);
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    clap_istream_t stream_;
};

// The events the audio thread hands the plug-in: fixed slots of 56 bytes,
// filled in place, made once at load.
class ClapInputEvents {
public:
    explicit ClapInputEvents(std::size_t capacity);
    ClapInputEvents(const ClapInputEvents&) = delete;
    ClapInputEvents& operator=(const ClapInputEvents&) = delete;

    const clap_input_events_t* list() const { return &list_; }
    // Room for one more event, or null when every slot is taken. The slot
    // is zeroed; the caller writes one event of at most 56 bytes into it.
    void* append();
    void clear() { count_ = 0; }
    std::size_t size() const { return count_; }

private:
    struct alignas(8) Slot {
        unsigned char bytes[MORVALET_CLAP_EVENT_SLOT_SIZE];
    };
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    clap_input_events_t list_;
};

// The events the plug-in pushes: parameter values and gestures go to the
// request loop as ParameterEvents, everything else is accepted and dropped.
class ClapOutputEvents {
public:
    explicit ClapOutputEvents(ring::Sender<ParameterEvent> events);
    ClapOutputEvents(const ClapOutputEvents&) = delete;
    ClapOutputEvents& operator=(const ClapOutputEvents&) = delete;
    const clap_output_events_t* list() const { return &list_; }

private:
    static bool try_push(const clap_output_events_t* list, const clap_event_header_t* event);
    ring::Sender<ParameterEvent> events_;
    clap_output_events_t list_;
};

}  // namespace morvalet::plugin_host
