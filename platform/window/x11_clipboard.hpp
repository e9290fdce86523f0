#pragma once
// The CLIPBOARD selection of one connection: owning it for a text we set and
// serving that text to other clients (in pieces, INCR, when it is large),
// and asking the owner for its text.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "platform/window/window_shell.hpp"
#include "platform/window/x11_connection.hpp"

namespace morvalet::window_shell {

class X11Selection {
public:
    explicit X11Selection(std::shared_ptr<X11Connection> connection);
    ~X11Selection();
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    void set_text(std::string text);
    std::optional<std::string> get_text();
    // Serves requests for our text and follows losing the selection; true
    // when the event was the selection's.
    bool handle_event(const xcb_generic_event_t& event);

    // Texts above this size go to other clients in pieces of this size.
    static constexpr std::size_t piece_bytes = std::size_t{256} << 10;
    // How long a reader waits for the owner's answer, and for each piece.
    static constexpr std::chrono::milliseconds answer_wait{1000};
    // A text sent in pieces arrives whole within this, or not at all.
    static constexpr std::chrono::milliseconds whole_transfer_wait{10000};
    // The largest text read from another client.
    static constexpr std::size_t largest_text = std::size_t{256} << 20;

private:
    struct Transfer {
        xcb_window_t requestor = 0;
        xcb_atom_t property = 0;
        xcb_atom_t type = 0;
        std::shared_ptr<const std::string> bytes;
        std::size_t sent = 0;
        std::chrono::steady_clock::time_point last_step;
    };
    void serve(const xcb_selection_request_event_t& request);
    xcb_window_t current_owner() const;
    // The owner's text in the target's form; none when it refused that form
    // (`answered` set) or gave no answer in time (`answered` cleared).
    std::optional<std::string> convert(xcb_atom_t target, bool& answered);

    std::shared_ptr<X11Connection> connection_;
    xcb_window_t window_ = 0;
    std::shared_ptr<const std::string> owned_;
    std::shared_ptr<const std::string> owned_latin1_;
    std::vector<Transfer> transfers_;
};

class X11Clipboard final : public Clipboard {
public:
    explicit X11Clipboard(std::shared_ptr<X11Selection> selection) : selection_(std::move(selection)) {}
    std::optional<std::string> get_text() override { return selection_->get_text(); }
    void set_text(std::string text) override { selection_->set_text(std::move(text)); }

private:
    std::shared_ptr<X11Selection> selection_;
};

}  // namespace morvalet::window_shell
