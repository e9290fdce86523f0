/*
 * Keeps the keyboard layout and modifier state of an xcb connection in step with the X server's
 * core keyboard through XKB. open sets up the extension, reads the keymap and state into keys_,
 * subscribes to new-keyboard, map and state notifications, and turns on detectable auto-repeat.
 * handle_xkb_event then reloads the keymap or updates the modifier mask as those notifications
 * arrive, and returns the modifier change that keys_ reports.
 */
#include "platform/window/x11_keyboard.hpp"

#include <cstdlib>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/window/xcb_xkb.hpp"

namespace morvalet::window_shell {

ShellResult<std::unique_ptr<X11Keyboard>> X11Keyboard::open(xcb_connection_t* connection) {
    std::unique_ptr<X11Keyboard> keyboard(new X11Keyboard());
    keyboard->connection_ = connection;
    // Returns 0 when the server lacks the extension or has a version below the minimum; on success
    // the extension's first event code is stored in first_event_.
    if (xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &keyboard->first_event_,
                                    nullptr) == 0)
        return std::unexpected(ShellError{"the X11 display has no keyboard extension (XKB)"});
    keyboard->device_ = xkb_x11_get_core_keyboard_device_id(connection);
    // A negative device_ means there is no core keyboard. All three checks run before anything is
    // subscribed, so a failed open leaves nothing selected on the server.
    if (keyboard->device_ < 0 || keyboard->keys_.context() == nullptr || !keyboard->load_keymap())
        return std::unexpected(ShellError{"the keyboard layout of the X11 display cannot be read"});

    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    constexpr std::uint16_t map_parts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                                        XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                                        XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                                        XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    constexpr std::uint16_t state_parts = XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
                                          XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
                                          XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
    xcb_xkb_select_events_details_t details{};
    // New-keyboard notifications are selected only for keycode changes, the one detail
    // handle_xkb_event acts on. The state parts selected are exactly the fields
    // xkb_state_update_mask reads.
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = state_parts;
    details.stateDetails = state_parts;
    auto device = static_cast<xcb_xkb_device_spec_t>(keyboard->device_);
    // The two zeros clear no events and select no event types in full; map_parts serves as both
    // the affected parts and the selected parts of map notifications.
    xcb_xkb_select_events_aux(connection, device, events, 0, 0, map_parts, map_parts, &details);
    // A held key then repeats as presses alone, without a release between
    // them, so a repeat is a press of a key that is already down.
    constexpr std::uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    std::free(xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, device, detectable, detectable, 0, 0, 0), nullptr));
    keyboard->keys_.modifiers_changed();
    return keyboard;
}

X11Keyboard::~X11Keyboard() = default;

bool X11Keyboard::load_keymap() {
    // On any failure keys_ keeps its previous keymap and state. When the state cannot be made, the
    // new keymap is released so nothing is left behind.
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(keys_.context(), connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) return false;
    xkb_state* state = xkb_x11_state_new_from_device(keymap, connection_, device_);
    if (state == nullptr) {
        xkb_keymap_unref(keymap);
        return false;
    }
    keys_.set_keymap(keymap, state);
    return true;
}

std::optional<ModifiersChanged> X11Keyboard::handle_xkb_event(const xcb_generic_event_t& event) {
    // Every XKB event carries its own kind in the byte after the event type.
    const auto& any = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t&>(event);
    // Notifications about other keyboard devices change nothing and report no modifier change.
    if (static_cast<std::int32_t>(any.deviceID) != device_) return std::nullopt;
    switch (any.xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
        // A failed reload is not reported: the previous keymap stays, and a modifier change is
        // still returned.
        if ((any.changed & XCB_XKB_NKN_DETAIL_KEYCODES) != 0) load_keymap();
        break;
    case XCB_XKB_MAP_NOTIFY: load_keymap(); break;
    case XCB_XKB_STATE_NOTIFY: {
        const auto& state = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
        // The base and latched groups are signed 16-bit values in the event, hence the casts to
        // the layout index type.
        xkb_state_update_mask(keys_.state(), state.baseMods, state.latchedMods, state.lockedMods,
                              static_cast<xkb_layout_index_t>(state.baseGroup),
                              static_cast<xkb_layout_index_t>(state.latchedGroup), state.lockedGroup);
        break;
    }
    default: return std::nullopt;
    }
    return keys_.modifiers_changed();
}

}  // namespace morvalet::window_shell
