/*
 * Turns xkb key codes into key events: the physical name comes from the evdev code, while the
 * logical key and the typed text come from the keymap state, with dead-key sequences fed through a
 * compose state built from the locale's table. XkbKeys owns the context, keymap, state and compose
 * objects and releases them together. Until set_keymap has given it a state, key() reports every
 * key as "Unidentified" with no text. One bit per key code records which keys are down, which is
 * how a second press without a release becomes a repeat.
 */
#include "platform/window/xkb_keys.hpp"

#include <array>
#include <cstdlib>
#include <string>

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/window/key_names.hpp"

namespace morvalet::window_shell {

namespace xkb_keys {

// Uses the usual POSIX precedence: the first non-empty of LC_ALL, LC_CTYPE and LANG, and "C" when
// none is set.
const char* compose_locale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

std::string utf8_of_keysym(xkb_keysym_t keysym) {
    std::array<char, 16> buffer{};
    // xkb_keysym_to_utf8 returns 0 for a keysym with no character and -1 when the buffer is too
    // small, so any result not above 1 gives an empty string.
    int length = xkb_keysym_to_utf8(keysym, buffer.data(), buffer.size());
    // The length counts the terminating NUL.
    return length > 1 ? std::string(buffer.data(), static_cast<std::size_t>(length - 1)) : std::string();
}

}  // namespace xkb_keys

XkbKeys::XkbKeys() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    // Without a context no compose table is made, so composing stays off and every pointer stays
    // null.
    if (context_ == nullptr) return;
    compose_table_ = xkb_compose_table_new_from_locale(context_, xkb_keys::compose_locale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (compose_table_ != nullptr) compose_state_ = xkb_compose_state_new(compose_table_, XKB_COMPOSE_STATE_NO_FLAGS);
}

// Each xkbcommon unref does nothing on null, so an object that never got a keymap or compose table
// is torn down the same way.
XkbKeys::~XkbKeys() {
    xkb_compose_state_unref(compose_state_);
    xkb_compose_table_unref(compose_table_);
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

// Ownership of both arguments passes to this object; the state in force before is released ahead
// of the keymap it was made from.
void XkbKeys::set_keymap(xkb_keymap* keymap, xkb_state* state) {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = state;
}

ModifiersChanged XkbKeys::modifiers() const {
    // With no keymap, every modifier reads as off.
    if (state_ == nullptr) return {};
    auto active = [&](const char* name) {
        return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    return ModifiersChanged{active(XKB_MOD_NAME_SHIFT), active(XKB_MOD_NAME_CTRL), active(XKB_MOD_NAME_ALT),
                            active(XKB_MOD_NAME_LOGO)};
}

std::optional<ModifiersChanged> XkbKeys::modifiers_changed() {
    ModifiersChanged now = modifiers();
    // Only a difference in one of the four flags counts, and last_modifiers_ is updated only when
    // a change is returned, so each change is reported once.
    if (now.shift == last_modifiers_.shift && now.control == last_modifiers_.control &&
        now.alt == last_modifiers_.alt && now.super == last_modifiers_.super)
        return std::nullopt;
    last_modifiers_ = now;
    return now;
}

KeyboardInput XkbKeys::key(std::uint32_t keycode, bool pressed) {
    KeyboardInput input;
    input.pressed = pressed;
    // xkb key codes are the kernel's evdev codes moved up by 8.
    if (keycode >= 8) {
        // physical_key_name takes the evdev code, so the 8 is taken back off; codes below 8 get no
        // physical name.
        if (auto name = physical_key_name(keycode - 8u)) input.physical = std::string(*name);
    }
    // Codes past 255 are not tracked and never count as repeats; for code 38, a press sets its
    // bit, a second press before the release reports repeat, and the release clears it.
    if (keycode < held_.size()) {
        input.repeat = pressed && held_[keycode];
        held_[keycode] = pressed;
    }
    if (state_ == nullptr) {
        input.logical = "Unidentified";
        return input;
    }

    // One keysym per key; a key that yields several keysyms gives xkbcommon's no-symbol value.
    xkb_keysym_t keysym = xkb_state_key_get_one_sym(state_, keycode);
    std::optional<std::string> text;
    if (pressed) {
        // Text starts empty and only on a press; the compose steps below drop it while a sequence
        // is pending or after one is broken off.
        text = std::string();
        bool composed = false;
        // A keysym the compose state ignores, such as a modifier, leaves the sequence as it was
        // and lets the keymap give the text.
        if (compose_state_ != nullptr && xkb_compose_state_feed(compose_state_, keysym) == XKB_COMPOSE_FEED_ACCEPTED) {
            switch (xkb_compose_state_get_status(compose_state_)) {
            case XKB_COMPOSE_COMPOSING: text.reset(); break;
            // A broken sequence types nothing and the compose state starts over.
            case XKB_COMPOSE_CANCELLED:
                text.reset();
                xkb_compose_state_reset(compose_state_);
                break;
            case XKB_COMPOSE_COMPOSED: {
                std::array<char, 64> buffer{};
                int length = xkb_compose_state_get_utf8(compose_state_, buffer.data(), buffer.size());
                if (length > 0) text = std::string(buffer.data(), static_cast<std::size_t>(length));
                // The composed keysym replaces the pressed one, so the logical key names the
                // composed character.
                keysym = xkb_compose_state_get_one_sym(compose_state_);
                xkb_compose_state_reset(compose_state_);
                composed = true;
                break;
            }
            case XKB_COMPOSE_NOTHING: break;
            }
        }
        if (text && !composed) {
            // The first call, with a null buffer, gets the length without the NUL; the string is
            // grown by one so xkb can write the NUL and then cut back.
            int length = xkb_state_key_get_utf8(state_, keycode, nullptr, 0);
            if (length > 0) {
                text->resize(static_cast<std::size_t>(length) + 1);
                xkb_state_key_get_utf8(state_, keycode, text->data(), text->size());
                text->resize(static_cast<std::size_t>(length));
            }
        }
        // A press that produces no characters carries no text, not an empty one.
        if (text && text->empty()) text.reset();
    }

    // Named keys win over characters; otherwise the keysym's own character is the logical key, on
    // release as well, where no text is made.
    if (auto name = named_key_of_keysym(keysym)) {
        input.logical = std::string(*name);
    } else if (std::string character = xkb_keys::utf8_of_keysym(keysym); !character.empty()) {
        input.logical = std::move(character);
        input.logical_is_character = true;
    } else {
        input.logical = "Unidentified";
    }
    input.text = std::move(text);
    return input;
}

}  // namespace morvalet::window_shell
