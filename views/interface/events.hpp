#pragma once
// What the window hands a view (pointer, key, raw key and text events) and
// what a view answers (hover help, pointer shape, place, drop target). All
// positions are window logical px.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/object_id.hpp"
#include "render/geometry.hpp"
#include "units/rational.hpp"

namespace morvalet::views {

enum class PointerKind : std::uint8_t {
    Move = 0,
    Press = 1,            // primary button down
    Release = 2,          // primary button up
    SecondaryPress = 3,   // its release sends nothing
    Leave = 4,            // the pointer left the window
    Wheel = 5,
};

struct PointerEvent {
    PointerKind kind = PointerKind::Move;
    std::uint8_t clicks = 0;  // Press only: 1 single, 2 double …
    float wheel_x = 0;        // Wheel only: logical px, positive towards later content
    float wheel_y = 0;
    float x = 0;
    float y = 0;
    bool shift = false;
    bool alt = false;
    bool primary = false;  // Ctrl
    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

// A Unicode scalar value, or one of the named keys just above the largest
// scalar value.
enum class Key : std::uint32_t {
    ArrowLeft = 0x110000,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    PageUp,
    PageDown,
    Home,
    End,
    Enter,
    Escape,
    Backspace,
    Delete,
    Tab,
    Space,
};

inline constexpr Key key_for_character(char32_t c) { return static_cast<Key>(c); }
// The character of a key that is not a named one.
inline constexpr std::optional<char32_t> character_of(Key key) {
    auto value = static_cast<std::uint32_t>(key);
    if (value >= 0x110000) return std::nullopt;
    return static_cast<char32_t>(value);
}

struct KeyEvent {
    Key key = Key::Escape;
    bool shift = false;
    bool alt = false;
    bool primary = false;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

struct RawKeyEvent {
    std::string code;  // physical key, UI Events code notation: "KeyZ", "Digit1", "Tab"
    bool pressed = true;
    bool repeat = false;
    bool shift = false;
    bool alt = false;
    bool primary = false;
    friend bool operator==(const RawKeyEvent&, const RawKeyEvent&) = default;
};

struct TextInput {
    enum class Kind : std::uint8_t {
        Typed = 0,      // a key press's text; receivers keep only printable characters
        Composing = 1,  // the input method's composition so far, replacing the shown one
        Committed = 2,  // the composition is cleared and this text inserted
    };
    Kind kind = Kind::Typed;
    std::string text;
    friend bool operator==(const TextInput&, const TextInput&) = default;
};

enum class PointerShape : std::uint8_t {
    Arrow = 0,
    Hand = 1,
    Text = 2,
    ResizeHorizontal = 3,
    ResizeVertical = 4,
    Grab = 5,
    Grabbing = 6,
};

struct HoverHelp {
    std::optional<std::string> title;  // none: no tooltip
    std::vector<std::string> keys;     // key caps shown beside the title
    std::optional<std::string> description;
    std::optional<std::string> manual_anchor;  // page "#" anchor
    render::Rect anchor;                       // the hovered element
    PointerShape pointer = PointerShape::Arrow;
    friend bool operator==(const HoverHelp&, const HoverHelp&) = default;
};

// Where a view was, for the places history.
struct ViewPlace {
    std::optional<model::ObjectId> object;  // the note editor's clip
    float pixels_per_beat = 0;
    float scroll_x = 0;
    float scroll_y = 0;
    friend bool operator==(const ViewPlace&, const ViewPlace&) = default;
};

struct DropTrack {
    struct New {
        friend bool operator==(const New&, const New&) = default;
    };
    struct Existing {
        model::ObjectId track;
        friend bool operator==(const Existing&, const Existing&) = default;
    };
    std::variant<New, Existing> value;
    friend bool operator==(const DropTrack&, const DropTrack&) = default;
};

// Where a sample dragged from the browser would land.
struct DropTarget {
    DropTrack track;
    units::Rational time;
    float x = 0;  // the lane box the frame highlights
    float y = 0;
    float width = 0;
    float height = 0;
    float pixels_per_beat = 0;
    friend bool operator==(const DropTarget&, const DropTarget&) = default;
};

}  // namespace morvalet::views
