#include "platform/window/x11_keyboard.hpp"

#include <array>
#include <cstdlib>
#include <string>

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/window/key_names.hpp"
#include "platform/window/xcb_xkb.hpp"

namespace morvalet::window_shell {

namespace x11_keyboard {

const char* compose_locale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

std::string utf8_of_keysym(xkb_keysym_t keysym) {
    std::array<char, 16> buffer{};
    int length = xkb_keysym_to_utf8(keysym, buffer.data(), buffer.size());
    // The length counts the terminating NUL.
    return length > 1 ? std::string(buffer.data(), static_cast<std::size_t>(length - 1)) : std::string();
}

}  // namespace x11_keyboard

ShellResult<std::unique_ptr<X11Keyboard>> X11Keyboard::open(xcb_connection_t* connection) {
    std::unique_ptr<X11Keyboard> keyboard(new X11Keyboard());
    keyboard->connection_ = connection;
    if (xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &keyboard->first_event_,
                                    nullptr) == 0)
        return std::unexpected(ShellError{"the X11 display has no keyboard extension (XKB)"});
    keyboard->device_ = xkb_x11_get_core_keyboard_device_id(connection);
    keyboard->context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (keyboard->device_ < 0 || keyboard->context_ == nullptr || !keyboard->load_keymap())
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
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = state_parts;
    details.stateDetails = state_parts;
    auto device = static_cast<xcb_xkb_device_spec_t>(keyboard->device_);
    xcb_xkb_select_events_aux(connection, device, events, 0, 0, map_parts, map_parts, &details);
    // A held key then repeats as presses alone, without a release between
    // them, so a repeat is a press of a key that is already down.
    constexpr std::uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    std::free(xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, device, detectable, detectable, 0, 0, 0), nullptr));

    keyboard->compose_table_ =
        xkb_compose_table_new_from_locale(keyboard->context_, x11_keyboard::compose_locale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (keyboard->compose_table_ != nullptr)
        keyboard->compose_state_ = xkb_compose_state_new(keyboard->compose_table_, XKB_COMPOSE_STATE_NO_FLAGS);
    keyboard->last_modifiers_ = keyboard->modifiers();
    return keyboard;
}

X11Keyboard::~X11Keyboard() {
    xkb_compose_state_unref(compose_state_);
    xkb_compose_table_unref(compose_table_);
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

bool X11Keyboard::load_keymap() {
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) return false;
    xkb_state* state = xkb_x11_state_new_from_device(keymap, connection_, device_);
    if (state == nullptr) {
        xkb_keymap_unref(keymap);
        return false;
    }
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = state;
    return true;
}

ModifiersChanged X11Keyboard::modifiers() const {
    auto active = [&](const char* name) {
        return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    return ModifiersChanged{active(XKB_MOD_NAME_SHIFT), active(XKB_MOD_NAME_CTRL), active(XKB_MOD_NAME_ALT),
                            active(XKB_MOD_NAME_LOGO)};
}

std::optional<ModifiersChanged> X11Keyboard::handle_xkb_event(const xcb_generic_event_t& event) {
    // Every XKB event carries its own kind in the byte after the event type.
    const auto& any = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t&>(event);
    if (static_cast<std::int32_t>(any.deviceID) != device_) return std::nullopt;
    switch (any.xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
        if ((any.changed & XCB_XKB_NKN_DETAIL_KEYCODES) != 0) load_keymap();
        break;
    case XCB_XKB_MAP_NOTIFY: load_keymap(); break;
    case XCB_XKB_STATE_NOTIFY: {
        const auto& state = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
        xkb_state_update_mask(state_, state.baseMods, state.latchedMods, state.lockedMods,
                              static_cast<xkb_layout_index_t>(state.baseGroup),
                              static_cast<xkb_layout_index_t>(state.latchedGroup), state.lockedGroup);
        break;
    }
    default: return std::nullopt;
    }
    ModifiersChanged now = modifiers();
    if (now.shift == last_modifiers_.shift && now.control == last_modifiers_.control &&
        now.alt == last_modifiers_.alt && now.super == last_modifiers_.super)
        return std::nullopt;
    last_modifiers_ = now;
    return now;
}

KeyboardInput X11Keyboard::key(xcb_keycode_t keycode, bool pressed) {
    KeyboardInput input;
    input.pressed = pressed;
    // X11 key codes are the kernel's evdev codes moved up by 8.
    if (keycode >= 8) {
        if (auto name = physical_key_name(keycode - 8u)) input.physical = std::string(*name);
    }
    if (pressed) {
        input.repeat = held_[keycode];
        held_[keycode] = true;
    } else {
        held_[keycode] = false;
    }

    xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_, keycode);
    std::optional<std::string> text;
    if (pressed) {
        text = std::string();
        bool composed = false;
        if (compose_state_ != nullptr && xkb_compose_state_feed(compose_state_, keysym) == XKB_COMPOSE_FEED_ACCEPTED) {
            switch (xkb_compose_state_get_status(compose_state_)) {
            case XKB_COMPOSE_COMPOSING: text.reset(); break;
            case XKB_COMPOSE_CANCELLED:
                text.reset();
                xkb_compose_state_reset(compose_state_);
                break;
            case XKB_COMPOSE_COMPOSED: {
                std::array<char, 64> buffer{};
                int length = xkb_compose_state_get_utf8(compose_state_, buffer.data(), buffer.size());
                if (length > 0) text = std::string(buffer.data(), static_cast<std::size_t>(length));
                keysym = xkb_compose_state_get_one_sym(compose_state_);
                xkb_compose_state_reset(compose_state_);
                composed = true;
                break;
            }
            case XKB_COMPOSE_NOTHING: break;
            }
        }
        if (text && !composed) {
            int length = xkb_state_key_get_utf8(state_, keycode, nullptr, 0);
            if (length > 0) {
                text->resize(static_cast<std::size_t>(length) + 1);
                xkb_state_key_get_utf8(state_, keycode, text->data(), text->size());
                text->resize(static_cast<std::size_t>(length));
            }
        }
        if (text && text->empty()) text.reset();
    }

    if (auto name = named_key_of_keysym(keysym)) {
        input.logical = std::string(*name);
    } else if (std::string character = x11_keyboard::utf8_of_keysym(keysym); !character.empty()) {
        input.logical = std::move(character);
        input.logical_is_character = true;
    } else {
        input.logical = "Unidentified";
    }
    input.text = std::move(text);
    return input;
}

}  // namespace morvalet::window_shell
