#pragma once
// A window as the target of the X11 drag-and-drop protocol (version 5):
// it accepts dragged lists of files (text/uri-list) and gives their paths
// once they are dropped.
#include <filesystem>
#include <vector>

#include <xcb/xcb.h>

#include "platform/window/x11_connection.hpp"

namespace morvalet::window_shell {

class X11DropTarget {
public:
    X11DropTarget(X11Connection& connection, xcb_window_t window) : connection_(connection), window_(window) {}
    // A drag-and-drop client message for the window; true when it was one.
    bool handle_client_message(const xcb_client_message_event_t& message);
    // The answer to the conversion asked for at the drop: the dropped
    // paths, after the source was told the drop is finished.
    std::vector<std::filesystem::path> handle_selection_notify(const xcb_selection_notify_event_t& notify);

private:
    void finish(bool accepted);
    X11Connection& connection_;
    xcb_window_t window_;
    xcb_window_t source_ = 0;
    std::uint32_t version_ = 0;
    bool offers_files_ = false;
    bool converting_ = false;
};

}  // namespace morvalet::window_shell
