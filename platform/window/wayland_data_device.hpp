#pragma once
// The seat's data device on Wayland: the clipboard (the selection we set and
// serve, and the offer of whoever set it last) and files dragged onto the
// window (text/uri-list), which become dropped-file events.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/wayland_display.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::window_shell {

class WaylandDataDevice {
public:
    // Used after the loop's end, it does nothing.
    WaylandDataDevice(std::shared_ptr<WaylandDisplay> display, wl_surface* window_surface);
    ~WaylandDataDevice();
    WaylandDataDevice(const WaylandDataDevice&) = delete;
    WaylandDataDevice& operator=(const WaylandDataDevice&) = delete;

    // Offers the text as the selection at once; other clients fetch it
    // when they paste.
    void set_text(std::string text);
    // The selection's text: ours without asking, another client's read
    // within the waits below; none when there is none or it did not come.
    std::optional<std::string> get_text();
    void set_window_surface(wl_surface* surface) { window_surface_ = surface; }

    // How long a reader waits for each piece of another client's text, and
    // for all of it; the largest text read.
    static constexpr std::chrono::milliseconds answer_wait{1000};
    static constexpr std::chrono::milliseconds whole_transfer_wait{10000};
    static constexpr std::size_t largest_text = std::size_t{256} << 20;

    struct Offer;

private:
    static void data_offer(void* data, wl_data_device* device, wl_data_offer* offer);
    static void enter(void* data, wl_data_device* device, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                      wl_fixed_t y, wl_data_offer* offer);
    static void leave(void* data, wl_data_device* device);
    static void motion(void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
    static void drop(void* data, wl_data_device* device);
    static void selection(void* data, wl_data_device* device, wl_data_offer* offer);
    static void source_send(void* data, wl_data_source* source, const char* mime_type, std::int32_t fd);
    static void source_cancelled(void* data, wl_data_source* source);
    Offer* find(wl_data_offer* offer);
    void forget(wl_data_offer* offer);

    bool connected() const { return device_ != nullptr && display_->display != nullptr; }

    std::shared_ptr<WaylandDisplay> display_;
    wl_surface* window_surface_ = nullptr;
    wl_data_device* device_ = nullptr;
    // Offers announced and not yet let go: the selection's and the drag's.
    std::vector<std::unique_ptr<Offer>> offers_;
    wl_data_offer* selection_ = nullptr;
    wl_data_offer* dragged_ = nullptr;
    bool dragged_files_ = false;
    // The selection we set, while it is the selection.
    wl_data_source* source_ = nullptr;
    std::shared_ptr<const std::string> owned_;
};

class WaylandClipboard final : public Clipboard {
public:
    explicit WaylandClipboard(std::shared_ptr<WaylandDataDevice> device) : device_(std::move(device)) {}
    std::optional<std::string> get_text() override { return device_->get_text(); }
    void set_text(std::string text) override { device_->set_text(std::move(text)); }

private:
    std::shared_ptr<WaylandDataDevice> device_;
};

}  // namespace morvalet::window_shell
