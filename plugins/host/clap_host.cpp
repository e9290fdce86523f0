/*
 * Gives the plug-in its CLAP host: a clap_host_t whose host_data points at a HostData, plus static
 * callback tables for the gui, params, state, latency, timer and posix-fd extensions. Those
 * callbacks record what the plug-in asks for as atomic flags or lock-guarded lists in that
 * HostData, for other code to poll. The stream and event adapters bridge CLAP's C callbacks to
 * studio data: state bytes are appended to a vector or read from a span, input events come from
 * fixed slots, and parameter events go into a ring sender. Each adapter stores its context address
 * in ctx, so the struct is valid only while that object stays where it was built.
 */
#include "plugins/host/clap_host.hpp"

#include <algorithm>
#include <cstring>

#include "plugins/host/region_serving.hpp"

namespace morvalet::plugin_host {

namespace {

// Every callback may be handed a null host, or a host that is not ours.
HostData* data_of(const clap_host_t* host) {
    return host ? static_cast<HostData*>(host->host_data) : nullptr;
}

// Release ordering means writes made before the callback are visible to a thread that later reads
// the flag with an acquire load.
void set(const clap_host_t* host, std::atomic<bool> HostData::*flag) {
    if (HostData* data = data_of(host)) (data->*flag).store(true, std::memory_order_release);
}

// clap_host itself.
void request_restart(const clap_host_t*) {
    // The loaded reply carried the latency once and no later reply can
    // carry another, so a restart would change nothing the studio sees.
}
void request_process(const clap_host_t*) {}
void request_callback(const clap_host_t* host) { set(host, &HostData::callback_requested); }

// "clap.gui"
void gui_resize_hints_changed(const clap_host_t*) {}
// Any size is accepted for our host, and nothing is resized here; show and hide requests below are
// always refused.
bool gui_request_resize(const clap_host_t* host, std::uint32_t, std::uint32_t) { return data_of(host) != nullptr; }
bool gui_request_show(const clap_host_t*) { return false; }
bool gui_request_hide(const clap_host_t*) { return false; }
// The flag is set whether or not the plug-in says the window was destroyed.
void gui_closed(const clap_host_t* host, bool) { set(host, &HostData::window_closed); }
const clap_host_gui_t host_gui = {gui_resize_hints_changed, gui_request_resize, gui_request_show, gui_request_hide,
                                  gui_closed};

// "clap.params"
void params_rescan(const clap_host_t*, std::uint32_t) {}
void params_clear(const clap_host_t*, clap_id, std::uint32_t) {}
// The flag records the request. When an audio_signals pointer has been published, it is nudged as
// well; with none published, only the flag remains.
void params_request_flush(const clap_host_t* host) {
    set(host, &HostData::flush_requested);
    if (HostData* data = data_of(host))
        if (ServingSignals* signals = data->audio_signals.load(std::memory_order_acquire)) nudge(*signals);
}
const clap_host_params_t host_params = {params_rescan, params_clear, params_request_flush};

// "clap.state"
void state_mark_dirty(const clap_host_t* host) { set(host, &HostData::state_dirty); }
const clap_host_state_t host_state = {state_mark_dirty};

// "clap.latency"
void latency_changed(const clap_host_t*) {
    // Accepted for the reason request_restart is.
}
const clap_host_latency_t host_latency = {latency_changed};

// "clap.timer-support"
bool register_timer(const clap_host_t* host, std::uint32_t period_ms, clap_id* timer_id) {
    HostData* data = data_of(host);
    if (!data || !timer_id) return false;
    // The counter only has to hand out distinct ids, so relaxed ordering suffices; the list itself
    // is guarded by timer_lock.
    const clap_id id = data->next_timer_id.fetch_add(1, std::memory_order_relaxed);
    // A period of 0 ms is raised to 1 ms, so the first deadline is always at least 1 ms after now.
    const std::chrono::milliseconds period(std::max<std::uint32_t>(period_ms, 1));
    {
        std::lock_guard guard(data->timer_lock);
        data->timers.push_back({period, ring::Clock::now() + period, id});
    }
    *timer_id = id;
    return true;
}
// Returns false for an id that was never registered or is already gone.
bool unregister_timer(const clap_host_t* host, clap_id timer_id) {
    HostData* data = data_of(host);
    if (!data) return false;
    std::lock_guard guard(data->timer_lock);
    return std::erase_if(data->timers, [&](const ClapTimer& timer) { return timer.id == timer_id; }) > 0;
}
const clap_host_timer_support_t host_timer_support = {register_timer, unregister_timer};

// "clap.posix-fd-support"
bool register_fd(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags) {
    HostData* data = data_of(host);
    if (!data) return false;
    std::lock_guard guard(data->fd_lock);
    // An earlier entry for the same fd is dropped first, so each fd appears once and the latest
    // flags win.
    std::erase_if(data->fds, [&](const ClapFd& entry) { return entry.fd == fd; });
    data->fds.push_back({fd, flags});
    return true;
}
bool unregister_fd(const clap_host_t* host, int fd) {
    HostData* data = data_of(host);
    if (!data) return false;
    std::lock_guard guard(data->fd_lock);
    return std::erase_if(data->fds, [&](const ClapFd& entry) { return entry.fd == fd; }) > 0;
}
// register_fd fills the modify slot too, because re-registering already replaces an entry's flags.
const clap_host_posix_fd_support_t host_posix_fd_support = {register_fd, register_fd, unregister_fd};

}  // namespace

// Returns null for a null host, null host_data, a null id or any unlisted id. The tables are
// static, so returned pointers outlive the plug-in.
const void* clap_host_extension(const clap_host_t* host, const char* id) {
    if (!data_of(host) || !id) return nullptr;
    if (std::strcmp(id, CLAP_EXT_GUI) == 0) return &host_gui;
    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &host_params;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &host_state;
    if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &host_latency;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0) return &host_timer_support;
    if (std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT) == 0) return &host_posix_fd_support;
    return nullptr;
}

// host_data is &data_, so the plug-in's callbacks reach this object's data for as long as it stays
// in place.
ClapHost::ClapHost()
    : host_{
          {CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION},
          &data_,
          "Morvalet",
          "Morvalet",
          MORVALET_PRODUCT_URL,
          MORVALET_VERSION,
          clap_host_extension,
          request_restart,
          request_process,
          request_callback,
      } {}

ClapOutputStream::ClapOutputStream(std::vector<std::uint8_t>& bytes)
    : stream_{&bytes, [](const clap_ostream_t* stream, const void* buffer, std::uint64_t size) -> std::int64_t {
                  // Sizes above INT64_MAX are rejected because the count is returned as a signed
                  // value. Otherwise every byte is appended and the full size is reported.
                  if (!stream || !buffer || size > static_cast<std::uint64_t>(INT64_MAX)) return -1;
                  auto& out = *static_cast<std::vector<std::uint8_t>*>(stream->ctx);
                  const auto* first = static_cast<const std::uint8_t*>(buffer);
                  out.insert(out.end(), first, first + size);
                  return static_cast<std::int64_t>(size);
              }} {}

ClapInputStream::ClapInputStream(std::span<const std::uint8_t> bytes) : bytes_(bytes), stream_{this, read} {}

// Copies the lesser of the requested size and the bytes left, then advances the cursor. For
// example, with 10 bytes at position 8 and 4 asked, 2 are copied; the next read returns 0, which
// marks the end.
std::int64_t ClapInputStream::read(const clap_istream_t* stream, void* buffer, std::uint64_t size) {
    if (!stream || !buffer) return -1;
    auto& self = *static_cast<ClapInputStream*>(stream->ctx);
    const std::size_t left = self.bytes_.size() - self.position_;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(size, left));
    if (count > 0) std::memcpy(buffer, self.bytes_.data() + self.position_, count);
    self.position_ += count;
    return static_cast<std::int64_t>(count);
}

// Capacity is fixed here. The size callback clamps the count to UINT32_MAX, and get returns null
// for an index at or past the count.
ClapInputEvents::ClapInputEvents(std::size_t capacity)
    : slots_(capacity),
      list_{this,
            [](const clap_input_events_t* list) -> std::uint32_t {
                if (!list) return 0;
                const auto& self = *static_cast<const ClapInputEvents*>(list->ctx);
                return static_cast<std::uint32_t>(std::min<std::size_t>(self.count_, UINT32_MAX));
            },
            [](const clap_input_events_t* list, std::uint32_t index) -> const clap_event_header_t* {
                if (!list) return nullptr;
                const auto& self = *static_cast<const ClapInputEvents*>(list->ctx);
                if (index >= self.count_) return nullptr;
                return reinterpret_cast<const clap_event_header_t*>(self.slots_[index].bytes);
            }} {}

// Returns null once every slot is used. A fresh slot is zeroed so the caller only fills the fields
// it needs before the bytes are read as a header.
void* ClapInputEvents::append() {
    if (count_ == slots_.size()) return nullptr;
    Slot& slot = slots_[count_++];
    std::memset(slot.bytes, 0, sizeof slot.bytes);
    return slot.bytes;
}

ClapOutputEvents::ClapOutputEvents(ring::Sender<ParameterEvent> events)
    : events_(std::move(events)), list_{this, try_push} {}

// Events outside the core space, and core types other than value and gesture, are accepted and
// dropped. The send results are ignored, so the plug-in is told true whether or not the event was
// queued.
bool ClapOutputEvents::try_push(const clap_output_events_t* list, const clap_event_header_t* event) {
    if (!list || !event) return false;
    const auto& self = *static_cast<const ClapOutputEvents*>(list->ctx);
    if (event->space_id != CLAP_CORE_EVENT_SPACE_ID) return true;
    switch (event->type) {
        case CLAP_EVENT_PARAM_VALUE: {
            const auto& value = *reinterpret_cast<const clap_event_param_value_t*>(event);
            (void)self.events_.send({protocol::Reply::Moved{value.param_id, value.value}});
            return true;
        }
        case CLAP_EVENT_PARAM_GESTURE_BEGIN:
        case CLAP_EVENT_PARAM_GESTURE_END: {
            const auto& gesture = *reinterpret_cast<const clap_event_param_gesture_t*>(event);
            (void)self.events_.send(
                {protocol::Reply::Gesture{gesture.param_id, event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN}});
            return true;
        }
        default: return true;
    }
}

}  // namespace morvalet::plugin_host
