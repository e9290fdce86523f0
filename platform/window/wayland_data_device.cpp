/*
 * Connects the program to the seat's Wayland data device for the clipboard and for files dropped
 * onto the window. Every announced offer is kept in `offers_` together with the types it lists.
 * The selection and drag events keep one current offer of each kind, and `forget` destroys the
 * offer each one replaces. `get_text` reads the selection through a pipe in the best text form the
 * owner offers, within time and size limits. `set_text` publishes a source whose `send` requests
 * are each answered on a detached thread. A drop of a uri list is read the same way and turned
 * into `FileDropped` events on the display's queue.
 */
#include "platform/window/wayland_data_device.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <thread>

#include "base/unique_fd.hpp"
#include "base/utf8.hpp"
#include "platform/window/uri_list.hpp"

namespace morvalet::window_shell {

struct WaylandDataDevice::Offer {
    wl_data_offer* offer = nullptr;
    std::vector<std::string> types;
    // Types must match exactly, so parameters such as the charset only match the same written
    // form.
    bool offers(std::string_view type) const { return std::find(types.begin(), types.end(), type) != types.end(); }
};

namespace wayland_data_device {

// The forms of plain text, the best first.
constexpr std::array<const char*, 5> text_types = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT",
                                                   "STRING"};
constexpr const char* uri_list = "text/uri-list";

// Everything written into the pipe until its writer closes it, within the
// waits; none when a wait passed or the text grew too long.
std::optional<std::string> read_until_closed(int fd, std::chrono::milliseconds piece_wait,
                                             std::chrono::milliseconds whole_wait, std::size_t limit) {
    // The whole deadline is fixed once. Each poll then waits the shorter of `piece_wait` and the
    // time left, rounded up. With 500 ms per piece and 120 ms left, the poll waits 120 ms.
    const auto whole_ends = std::chrono::steady_clock::now() + whole_wait;
    std::string text;
    std::array<char, 65536> buffer{};
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= whole_ends) return std::nullopt;
        const auto wait = std::min(piece_wait, std::chrono::ceil<std::chrono::milliseconds>(whole_ends - now));
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(wait.count()));
        if (ready < 0 && errno == EINTR) continue;
        // A poll that times out or fails ends the read. A writer silent for one `piece_wait`
        // therefore fails the transfer even when the whole wait has time left.
        if (ready <= 0) return std::nullopt;
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) return std::nullopt;
        // End of file means every copy of the writing end is closed. The text gathered so far,
        // which may be empty, is complete.
        if (got == 0) return text;
        // The size is checked before appending, so the text never exceeds `limit`. Text of exactly
        // `limit` bytes still succeeds.
        if (text.size() + static_cast<std::size_t>(got) > limit) return std::nullopt;
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

// Asks the offer's owner for its content in the form given and reads it.
std::optional<std::string> receive(wl_display* display, wl_data_offer* offer, const char* type) {
    int ends[2] = {-1, -1};
    // `O_CLOEXEC` keeps programs started later from inheriting the writing end, which would hold
    // the pipe open and delay the end of the text.
    if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    base::UniqueFd reading(ends[0]);
    base::UniqueFd writing(ends[1]);
    wl_data_offer_receive(offer, type, writing.get());
    // The compositor has its own copy of the writing end once the request
    // is sent; ours must close so that the end of the text shows.
    wl_display_flush(display);
    writing.reset();
    // This blocks the calling thread until the owner has written and closed its end, or a wait has
    // passed.
    return read_until_closed(reading.get(), WaylandDataDevice::answer_wait, WaylandDataDevice::whole_transfer_wait,
                             WaylandDataDevice::largest_text);
}

// Writes the text to a reader on a thread of its own, so a reader that
// takes its time never holds up the window.
void send_text(std::shared_ptr<const std::string> text, int fd) {
    // The descriptor is owned from here, so it closes when the thread ends, and that close is how
    // the reader sees the end of the text.
    base::UniqueFd owned(fd);
    // The shared pointer keeps the text alive for the whole write, even if `set_text` replaces
    // `owned_` or the source is cancelled meanwhile.
    std::thread([text = std::move(text), owned = std::move(owned)]() mutable {
        pthread_setname_np(pthread_self(), "clipboard-send");
        // A reader that went away is an error of the write, not a signal
        // that ends the program.
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        // The mask changes only this thread, so the rest of the program keeps its own `SIGPIPE`
        // handling.
        pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
        // A reader that stops reading is given up after the reader's own
        // whole wait, so no thread waits on it for ever.
        ::fcntl(owned.get(), F_SETFL, ::fcntl(owned.get(), F_GETFL) | O_NONBLOCK);
        const auto give_up = std::chrono::steady_clock::now() + WaylandDataDevice::whole_transfer_wait;
        std::size_t sent = 0;
        while (sent < text->size()) {
            const ssize_t wrote = ::write(owned.get(), text->data() + sent, text->size() - sent);
            if (wrote > 0) {
                sent += static_cast<std::size_t>(wrote);
                continue;
            }
            if (wrote < 0 && errno == EINTR) continue;
            // A closed reader shows here as an error other than `EAGAIN` and ends the write. Only
            // a full pipe goes on to wait.
            if (wrote == 0 || errno != EAGAIN) break;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd watched{owned.get(), POLLOUT, 0};
            // A timeout or a poll error ends the write. An interrupted poll loops back and retries
            // the write.
            if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0 && errno != EINTR) break;
        }
    }).detach();
}

}  // namespace wayland_data_device

WaylandDataDevice::WaylandDataDevice(std::shared_ptr<WaylandDisplay> display, wl_surface* window_surface)
    : display_(std::move(display)), window_surface_(window_surface) {
    // Without a data device manager or a seat no device is made, and the object stays inert.
    if (display_->data_device_manager == nullptr || display_->seat == nullptr) return;
    device_ = wl_data_device_manager_get_data_device(display_->data_device_manager, display_->seat);
    // One static listener serves every instance. The `this` pointer passed with it tells the
    // callbacks which object an event belongs to.
    static const wl_data_device_listener listener = {&WaylandDataDevice::data_offer, &WaylandDataDevice::enter,
                                                     &WaylandDataDevice::leave,      &WaylandDataDevice::motion,
                                                     &WaylandDataDevice::drop,       &WaylandDataDevice::selection};
    wl_data_device_add_listener(device_, &listener, this);
}

WaylandDataDevice::~WaylandDataDevice() {
    if (!connected()) return;
    for (auto& offer : offers_) wl_data_offer_destroy(offer->offer);
    if (source_ != nullptr) wl_data_source_destroy(source_);
    if (device_ != nullptr) {
        // From version 2 the device has a release request that also tells the compositor; older
        // devices can only be destroyed on the client side.
        if (wl_data_device_get_version(device_) >= 2) wl_data_device_release(device_);
        else wl_data_device_destroy(device_);
    }
}

WaylandDataDevice::Offer* WaylandDataDevice::find(wl_data_offer* offer) {
    for (auto& known : offers_)
        if (known->offer == offer) return known.get();
    return nullptr;
}

// Null and unknown offers are ignored, so forgetting the same offer twice or forgetting an empty
// slot does nothing.
void WaylandDataDevice::forget(wl_data_offer* offer) {
    if (offer == nullptr) return;
    auto it = std::find_if(offers_.begin(), offers_.end(), [&](const auto& known) { return known->offer == offer; });
    if (it == offers_.end()) return;
    wl_data_offer_destroy(offer);
    offers_.erase(it);
}

void WaylandDataDevice::data_offer(void* data, wl_data_device*, wl_data_offer* offer) {
    auto& self = *static_cast<WaylandDataDevice*>(data);
    // The offer's types arrive in the events right after this one, before the selection or enter
    // event that names it. Its type list is therefore complete by the time it is used.
    self.offers_.push_back(std::make_unique<Offer>(Offer{offer, {}}));
    static const wl_data_offer_listener listener = {
        [](void* device, wl_data_offer* o, const char* type) {
            if (Offer* known = static_cast<WaylandDataDevice*>(device)->find(o)) known->types.emplace_back(type);
        },
        [](void*, wl_data_offer*, std::uint32_t) {}, [](void*, wl_data_offer*, std::uint32_t) {}};
    wl_data_offer_add_listener(offer, &listener, &self);
}

void WaylandDataDevice::selection(void* data, wl_data_device*, wl_data_offer* offer) {
    auto& self = *static_cast<WaylandDataDevice*>(data);
    // A repeated offer is kept. A null offer means the clipboard is empty, and the previous offer
    // is still destroyed.
    if (self.selection_ != offer) self.forget(self.selection_);
    self.selection_ = offer;
}

void WaylandDataDevice::enter(void* data, wl_data_device*, std::uint32_t serial, wl_surface* surface, wl_fixed_t,
                              wl_fixed_t, wl_data_offer* offer) {
    auto& self = *static_cast<WaylandDataDevice*>(data);
    if (self.dragged_ != offer) self.forget(self.dragged_);
    self.dragged_ = offer;
    self.dragged_files_ = false;
    // Offers over surfaces other than the window are still held as `dragged_` but are neither
    // accepted nor read on drop, since `dragged_files_` stays false.
    if (offer == nullptr || surface != self.window_surface_) return;
    const Offer* known = self.find(offer);
    self.dragged_files_ = known != nullptr && known->offers(wayland_data_device::uri_list);
    // Files are taken as a copy; anything else is refused.
    wl_data_offer_accept(offer, serial, self.dragged_files_ ? wayland_data_device::uri_list : nullptr);
    // Actions exist from version 3 of the offer. Copy is given as both the supported and the
    // preferred action, or no action at all when refusing.
    if (wl_data_offer_get_version(offer) >= 3)
        wl_data_offer_set_actions(offer, self.dragged_files_ ? WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY : 0,
                                  self.dragged_files_ ? WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY : 0);
}

void WaylandDataDevice::leave(void* data, wl_data_device*) {
    auto& self = *static_cast<WaylandDataDevice*>(data);
    self.forget(self.dragged_);
    self.dragged_ = nullptr;
    self.dragged_files_ = false;
}

void WaylandDataDevice::drop(void* data, wl_data_device*) {
    auto& self = *static_cast<WaylandDataDevice*>(data);
    // Clearing `dragged_` first means a `leave` after the drop finds no offer left to destroy.
    wl_data_offer* offer = std::exchange(self.dragged_, nullptr);
    if (offer == nullptr) return;
    if (self.dragged_files_) {
        auto list = wayland_data_device::receive(self.display_->display, offer, wayland_data_device::uri_list);
        // Finish is sent after the read whether or not the read succeeded, so the source learns
        // the drop is over either way.
        if (wl_data_offer_get_version(offer) >= 3) wl_data_offer_finish(offer);
        if (list)
            for (auto& path : file_paths_of_uri_list(*list)) self.display_->events.push_back(FileDropped{std::move(path)});
    }
    self.dragged_files_ = false;
    self.forget(offer);
}

void WaylandDataDevice::set_text(std::string text) {
    if (!connected()) return;
    // The text is shared, so send threads started earlier keep their copy while a new selection is
    // published.
    owned_ = std::make_shared<const std::string>(std::move(text));
    if (source_ != nullptr) wl_data_source_destroy(source_);
    source_ = wl_data_device_manager_create_data_source(display_->data_device_manager);
    static const wl_data_source_listener listener = {
        [](void*, wl_data_source*, const char*) {}, &WaylandDataDevice::source_send,
        &WaylandDataDevice::source_cancelled,       [](void*, wl_data_source*) {},
        [](void*, wl_data_source*) {},              [](void*, wl_data_source*, std::uint32_t) {}};
    wl_data_source_add_listener(source_, &listener, this);
    // Every form carries the same text. The order in `text_types` is only the order in which they
    // are announced.
    for (const char* type : wayland_data_device::text_types) wl_data_source_offer(source_, type);
    // The compositor takes a selection only with the serial of an input
    // event of the focused window.
    const std::uint32_t serial =
        display_->last_input_serial != 0 ? display_->last_input_serial : display_->keyboard_enter_serial;
    wl_data_device_set_selection(device_, source_, serial);
    wl_display_flush(display_->display);
}

// The requested type is ignored, because every offered form is answered with the same bytes.
void WaylandDataDevice::source_send(void* data, wl_data_source*, const char*, std::int32_t fd) {
    auto& self = *static_cast<WaylandDataDevice*>(data);
    // `owned_` is empty once the source was cancelled. Closing at once gives the reader empty text
    // instead of a wait.
    if (!self.owned_) {
        ::close(fd);
        return;
    }
    wayland_data_device::send_text(self.owned_, fd);
}

void WaylandDataDevice::source_cancelled(void* data, wl_data_source* source) {
    auto& self = *static_cast<WaylandDataDevice*>(data);
    // Another client's selection replaced ours.
    if (self.source_ == source) {
        self.source_ = nullptr;
        self.owned_.reset();
    }
    wl_data_source_destroy(source);
}

std::optional<std::string> WaylandDataDevice::get_text() {
    if (!connected()) return std::nullopt;
    // Our own text needs no transfer; one asked of ourselves would wait
    // for an answer only this thread can give.
    if (owned_) return *owned_;
    const Offer* offer = selection_ != nullptr ? find(selection_) : nullptr;
    if (offer == nullptr) return std::nullopt;
    // The first form in `text_types` order that the owner lists is used. A failed read does not
    // fall back to the next form.
    for (const char* type : wayland_data_device::text_types) {
        if (!offer->offers(type)) continue;
        auto text = wayland_data_device::receive(display_->display, offer->offer, type);
        if (!text) return std::nullopt;
        return base::lossy_utf8(*text);
    }
    return std::nullopt;
}

}  // namespace morvalet::window_shell
