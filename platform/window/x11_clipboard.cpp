#include "platform/window/x11_clipboard.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/utf8.hpp"

namespace morvalet::window_shell {

namespace x11_clipboard {

std::string latin1_of_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        auto code_point = base::next_code_point(text, at);
        out.push_back(code_point && *code_point < 0x100 ? static_cast<char>(*code_point) : '?');
    }
    return out;
}

std::string utf8_of_latin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) base::append_utf8(out, static_cast<unsigned char>(c));
    return out;
}

void send_selection_notify(xcb_connection_t* connection, const xcb_selection_request_event_t& request,
                           xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    std::array<char, 32> bytes{};
    std::memcpy(bytes.data(), &notify, sizeof notify);
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, bytes.data());
}

}  // namespace x11_clipboard

X11Selection::X11Selection(std::shared_ptr<X11Connection> connection) : connection_(std::move(connection)) {
    xcb_connection_t* xcb = connection_->xcb();
    window_ = xcb_generate_id(xcb);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(xcb, XCB_COPY_FROM_PARENT, window_, connection_->root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(xcb);
}

X11Selection::~X11Selection() {
    if (!connection_->broken()) {
        xcb_destroy_window(connection_->xcb(), window_);
        xcb_flush(connection_->xcb());
    }
}

void X11Selection::set_text(std::string text) {
    xcb_connection_t* xcb = connection_->xcb();
    owned_ = std::make_shared<const std::string>(std::move(text));
    owned_latin1_.reset();
    xcb_set_selection_owner(xcb, window_, connection_->atoms().clipboard, connection_->last_time);
    // Another client that took the selection later than our timestamp keeps
    // it; then there is nothing of ours to serve.
    if (current_owner() != window_) owned_.reset();
}

xcb_window_t X11Selection::current_owner() const {
    xcb_connection_t* xcb = connection_->xcb();
    auto* reply = xcb_get_selection_owner_reply(xcb, xcb_get_selection_owner(xcb, connection_->atoms().clipboard),
                                                nullptr);
    const xcb_window_t owner = reply != nullptr ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    return owner;
}

std::optional<std::string> X11Selection::get_text() {
    const xcb_window_t owner_window = current_owner();
    // Asked before the loop has seen the SelectionClear: another client
    // took the selection, so our text is no longer the clipboard's.
    if (owner_window != window_) {
        owned_.reset();
        owned_latin1_.reset();
    }
    // Our own text needs no conversion, and a conversion asked of ourselves
    // would wait for an answer only this thread can give.
    if (owned_) return *owned_;
    if (owner_window == XCB_WINDOW_NONE || owner_window == window_) return std::nullopt;
    bool answered = false;
    if (auto text = convert(connection_->atoms().utf8_string, answered)) return base::lossy_utf8(*text);
    // An owner that did not answer at all is not asked twice.
    if (!answered) return std::nullopt;
    if (auto text = convert(XCB_ATOM_STRING, answered)) return x11_clipboard::utf8_of_latin1(*text);
    return std::nullopt;
}

std::optional<std::string> X11Selection::convert(xcb_atom_t target, bool& answered) {
    answered = false;
    xcb_connection_t* xcb = connection_->xcb();
    const X11Atoms& atoms = connection_->atoms();
    const xcb_atom_t property = atoms.clipboard_property;
    xcb_delete_property(xcb, window_, property);
    xcb_convert_selection(xcb, window_, atoms.clipboard, target, property, connection_->last_time);
    X11Event answer = connection_->wait_for(
        [&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7f) != XCB_SELECTION_NOTIFY) return false;
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            return notify.requestor == window_ && notify.selection == atoms.clipboard;
        },
        std::chrono::steady_clock::now() + answer_wait);
    if (!answer) return std::nullopt;
    answered = true;
    const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(*answer);
    if (notify.property == XCB_ATOM_NONE) return std::nullopt;

    auto value = connection_->read_property(window_, property, true, largest_text);
    if (!value) return std::nullopt;
    if (value->type != atoms.incr) return std::move(value->bytes);

    // The owner sends the text in pieces: each time we delete the property
    // it writes the next piece; an empty piece ends the text. The whole
    // transfer has a deadline too, so an owner that trickles small pieces
    // cannot hold the window for longer than that.
    const auto transfer_ends = std::chrono::steady_clock::now() + whole_transfer_wait;
    std::string text;
    for (;;) {
        X11Event piece = connection_->wait_for(
            [&](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
                const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                return changed.window == window_ && changed.atom == property &&
                       changed.state == XCB_PROPERTY_NEW_VALUE;
            },
            std::min(std::chrono::steady_clock::now() + answer_wait, transfer_ends));
        if (!piece) {
            // A transfer that stalled is not tried again in another form.
            answered = false;
            return std::nullopt;
        }
        auto part = connection_->read_property(window_, property, true, largest_text);
        if (!part) return std::nullopt;
        if (part->bytes.empty()) return text;
        if (text.size() + part->bytes.size() > largest_text) {
            xcb_delete_property(xcb, window_, property);
            return std::nullopt;
        }
        text += part->bytes;
    }
}

bool X11Selection::handle_event(const xcb_generic_event_t& event) {
    const X11Atoms& atoms = connection_->atoms();
    switch (event.response_type & 0x7f) {
    case XCB_SELECTION_REQUEST: {
        const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(event);
        if (request.owner != window_) return false;
        serve(request);
        return true;
    }
    case XCB_SELECTION_CLEAR: {
        const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
        if (clear.owner != window_) return false;
        // A clear can arrive after we took the selection back (copied
        // again since another program took it): only the current owner
        // says whether our text is still the clipboard's.
        if (clear.selection == atoms.clipboard && current_owner() != window_) {
            owned_.reset();
            owned_latin1_.reset();
        }
        return true;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (changed.window == window_) return true;
        if (changed.state != XCB_PROPERTY_DELETE) return false;
        auto transfer = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
            return t.requestor == changed.window && t.property == changed.atom;
        });
        if (transfer == transfers_.end()) return false;
        xcb_connection_t* xcb = connection_->xcb();
        std::size_t length =
            std::min({piece_bytes, connection_->max_request_bytes(), transfer->bytes->size() - transfer->sent});
        xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, transfer->requestor, transfer->property, transfer->type, 8,
                            static_cast<std::uint32_t>(length), transfer->bytes->data() + transfer->sent);
        transfer->sent += length;
        transfer->last_step = std::chrono::steady_clock::now();
        // The empty piece that ends the text has just been written.
        if (length == 0) {
            const xcb_window_t requestor = transfer->requestor;
            transfers_.erase(transfer);
            // Stop watching the reader's window once none of its transfers
            // is left.
            if (std::none_of(transfers_.begin(), transfers_.end(),
                             [&](const Transfer& t) { return t.requestor == requestor; })) {
                const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
                xcb_change_window_attributes(xcb, requestor, XCB_CW_EVENT_MASK, &none);
            }
        }
        xcb_flush(xcb);
        return true;
    }
    default: return false;
    }
}

void X11Selection::serve(const xcb_selection_request_event_t& request) {
    xcb_connection_t* xcb = connection_->xcb();
    const X11Atoms& atoms = connection_->atoms();
    // Old clients name no property; the target then serves as one.
    xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    if (request.selection != atoms.clipboard || !owned_) {
        x11_clipboard::send_selection_notify(xcb, request, XCB_ATOM_NONE);
        xcb_flush(xcb);
        return;
    }
    // A reader that went away in the middle of a transfer never deletes the
    // property again; forget transfers that stalled.
    auto now = std::chrono::steady_clock::now();
    std::erase_if(transfers_, [&](const Transfer& t) { return now - t.last_step > std::chrono::seconds(10); });

    if (request.target == atoms.targets) {
        const std::array<xcb_atom_t, 4> offered = {atoms.targets, atoms.utf8_string, atoms.text_plain_utf8,
                                                   XCB_ATOM_STRING};
        xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                            offered.size(), offered.data());
        x11_clipboard::send_selection_notify(xcb, request, property);
        xcb_flush(xcb);
        return;
    }
    std::shared_ptr<const std::string> bytes;
    if (request.target == atoms.utf8_string || request.target == atoms.text_plain_utf8) {
        bytes = owned_;
    } else if (request.target == XCB_ATOM_STRING) {
        if (!owned_latin1_) owned_latin1_ = std::make_shared<const std::string>(x11_clipboard::latin1_of_utf8(*owned_));
        bytes = owned_latin1_;
    } else {
        x11_clipboard::send_selection_notify(xcb, request, XCB_ATOM_NONE);
        xcb_flush(xcb);
        return;
    }
    if (bytes->size() <= piece_bytes && bytes->size() < connection_->max_request_bytes()) {
        xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                            static_cast<std::uint32_t>(bytes->size()), bytes->data());
    } else {
        // Announce the size, then write a piece each time the reader deletes
        // the property.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(xcb, request.requestor, XCB_CW_EVENT_MASK, &mask);
        const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(bytes->size(), UINT32_MAX));
        xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, request.requestor, property, atoms.incr, 32, 1, &size);
        std::erase_if(transfers_, [&](const Transfer& t) {
            return t.requestor == request.requestor && t.property == property;
        });
        transfers_.push_back(Transfer{request.requestor, property, request.target, bytes, 0, now});
    }
    x11_clipboard::send_selection_notify(xcb, request, property);
    xcb_flush(xcb);
}

}  // namespace morvalet::window_shell
