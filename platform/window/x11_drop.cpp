/*
 * Plays the target's side of XDND for one window. XdndEnter records the source, its protocol
 * version and whether text/uri-list is among the offered types, and XdndPosition is answered with
 * XdndStatus. XdndDrop asks for the selection to be converted into drop_property. The
 * SelectionNotify that follows is read, decoded into file paths and answered with XdndFinished
 * through finish. source_ holds the drag in progress and is zero when there is none, and
 * converting_ lets handle_selection_notify act only on a conversion this object asked for.
 */
#include "platform/window/x11_drop.hpp"

#include <array>
#include <cstring>

#include "platform/window/uri_list.hpp"

namespace morvalet::window_shell {

bool X11DropTarget::handle_client_message(const xcb_client_message_event_t& message) {
    const X11Atoms& atoms = connection_.atoms();
    // Every XDND message carries 32-bit data, so other formats go back to the caller as not
    // handled.
    if (message.format != 32) return false;
    const std::uint32_t* data = message.data.data32;
    if (message.type == atoms.xdnd_enter) {
        source_ = data[0];
        // The version sits in the top byte of the second word; for example, 5u << 24 gives 5.
        version_ = data[1] >> 24;
        converting_ = false;
        offers_files_ = false;
        // Bit 0 of the second word flags that a type list exists; when it is clear, up to three
        // types sit in words 2 to 4.
        if ((data[1] & 1) != 0) {
            // More than three types: the source lists them in a property.
            auto list = connection_.read_property(source_, atoms.xdnd_type_list, false, 64 * 1024);
            if (list && list->type == XCB_ATOM_ATOM && list->format == 32) {
                for (std::size_t at = 0; at + 4 <= list->bytes.size(); at += 4) {
                    xcb_atom_t type = 0;
                    std::memcpy(&type, list->bytes.data() + at, 4);
                    offers_files_ = offers_files_ || type == atoms.text_uri_list;
                }
            }
        } else {
            for (int i = 2; i < 5; ++i) offers_files_ = offers_files_ || data[i] == atoms.text_uri_list;
        }
        return true;
    }
    if (message.type == atoms.xdnd_position) {
        // A position from a source other than the one that entered is taken as handled but gets no
        // answer.
        if (data[0] != source_) return true;
        // Accept a copy anywhere in the window, and ask for no further
        // positions inside an empty rectangle, i.e. send them all.
        const std::array<std::uint32_t, 5> status = {window_, offers_files_ ? 1u : 0u, 0, 0,
                                                     offers_files_ ? atoms.xdnd_action_copy : 0u};
        connection_.send_client_message(source_, window_, atoms.xdnd_status, status, XCB_EVENT_MASK_NO_EVENT);
        xcb_flush(connection_.xcb());
        return true;
    }
    if (message.type == atoms.xdnd_leave) {
        if (data[0] == source_) source_ = 0;
        return true;
    }
    if (message.type == atoms.xdnd_drop) {
        // source_ is zero after a leave or a finished drop, so a late or stray drop is ignored.
        if (data[0] != source_ || source_ == 0) return true;
        if (!offers_files_) {
            finish(false);
            return true;
        }
        // Sources older than version 1 send no timestamp.
        const xcb_timestamp_t time = version_ >= 1 ? data[2] : XCB_CURRENT_TIME;
        // The property is cleared first, so a value left from an earlier drop cannot be read as
        // this conversion's answer.
        xcb_delete_property(connection_.xcb(), window_, atoms.drop_property);
        xcb_convert_selection(connection_.xcb(), window_, atoms.xdnd_selection, atoms.text_uri_list,
                              atoms.drop_property, time);
        xcb_flush(connection_.xcb());
        converting_ = true;
        return true;
    }
    return false;
}

std::vector<std::filesystem::path> X11DropTarget::handle_selection_notify(const xcb_selection_notify_event_t& notify) {
    const X11Atoms& atoms = connection_.atoms();
    if (!converting_ || notify.selection != atoms.xdnd_selection) return {};
    converting_ = false;
    std::vector<std::filesystem::path> paths;
    if (notify.property != XCB_ATOM_NONE) {
        // The read is capped at 16 << 20 bytes (16 MiB), and only 8-bit data is decoded.
        auto list = connection_.read_property(window_, atoms.drop_property, true, std::size_t{16} << 20);
        if (list && list->format == 8) paths = file_paths_of_uri_list(list->bytes);
    }
    // A failed conversion, or one that gives no path, tells the source the drop was refused.
    finish(!paths.empty());
    return paths;
}

void X11DropTarget::finish(bool accepted) {
    const X11Atoms& atoms = connection_.atoms();
    const std::array<std::uint32_t, 3> finished = {window_, accepted ? 1u : 0u,
                                                   accepted ? atoms.xdnd_action_copy : 0u};
    connection_.send_client_message(source_, window_, atoms.xdnd_finished, finished, XCB_EVENT_MASK_NO_EVENT);
    xcb_flush(connection_.xcb());
    // Clearing source_ ends the drag, so any later message from it is ignored.
    source_ = 0;
}

}  // namespace morvalet::window_shell
