/*
 * Tests the value control's logic without drawing: drag sensitivity, press, release and Escape
 * transitions, round trips through the scales, key stepping, and the typed entry with parse and
 * begin_typing. Controls come from linear(), and pointer() builds synthetic events. Each check
 * reads the returned ValueEvent and the fields it should have changed. key gets a
 * KeptCopyClipboard because it needs one even when nothing is copied.
 */
#include "widgets/value.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "widgets/clipboard.hpp"

namespace morvalet::widgets {
namespace {

using views::Key;
using views::PointerEvent;
using views::PointerKind;

// The defaults make a single press without shift or primary, which starts a drag rather than a
// reset.
PointerEvent pointer(PointerKind kind, float x, float y, bool shift = false, bool primary = false,
                     std::uint8_t clicks = 1) {
    PointerEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.shift = shift;
    e.primary = primary;
    e.clicks = clicks;
    return e;
}

// 0 to 1 makes positions equal values; default_value 0.5 is what a primary press restores.
ValueControl linear(double value) {
    ValueControl c;
    c.min = 0;
    c.max = 1;
    c.default_value = 0.5;
    c.value = value;
    return c;
}

// (20, 30) lies inside it, and (60, 30) outside.
const render::Rect knob_rect{0, 0, 48, 72};

TEST(ValueDrag, FullRangeIn180PixelsOr1800WithShift) {
    ValueControl c = linear(0.5);
    EXPECT_EQ(value::drag(c, pointer(PointerKind::Press, 20, 30), knob_rect, true),
              (std::pair{ValueEvent::None, true}));
    EXPECT_EQ(c.drag, DragState::Pressed);
    // 90 px up from y 30 is half of 180 px, so 0.5 becomes 1.
    EXPECT_EQ(value::drag(c, pointer(PointerKind::Move, 20, -60), knob_rect, true).first, ValueEvent::DragBegan);
    EXPECT_DOUBLE_EQ(c.value, 1);
    EXPECT_EQ(value::drag(c, pointer(PointerKind::Move, 20, -70), knob_rect, true).first, ValueEvent::Changed);
    EXPECT_DOUBLE_EQ(c.value, 1);  // limited
    // The release at y −70 is outside the rect, so the pair's second value is false.
    EXPECT_EQ(value::drag(c, pointer(PointerKind::Release, 20, -70), knob_rect, true),
              (std::pair{ValueEvent::DragEnded, false}));

    ValueControl s = linear(0.5);
    value::drag(s, pointer(PointerKind::Press, 20, 30), knob_rect, true);
    // 450 px with shift is 450 / 180 · 0.1 = 0.25, giving 0.75; another 450 reaches the limit of
    // 1.
    value::drag(s, pointer(PointerKind::Move, 20, -420, true), knob_rect, true);
    EXPECT_NEAR(s.value, 0.75, 1e-12);
    value::drag(s, pointer(PointerKind::Move, 20, -870, true), knob_rect, true);
    EXPECT_NEAR(s.value, 1, 1e-12);

    // Side to side for a horizontal control: right is up.
    ValueControl h = linear(0.5);
    value::drag(h, pointer(PointerKind::Press, 20, 30), knob_rect, false);
    // 18 px left is −0.1, giving 0.4.
    value::drag(h, pointer(PointerKind::Move, 2, 30), knob_rect, false);
    EXPECT_NEAR(h.value, 0.4, 1e-12);
}

TEST(ValueDrag, PressesReleasesAndEscape) {
    KeptCopyClipboard clipboard;
    ValueControl c = linear(0.2);
    value::drag(c, pointer(PointerKind::Press, 20, 30), knob_rect, true);
    // A move with no distance still begins the drag and leaves the value at 0.2.
    EXPECT_EQ(value::drag(c, pointer(PointerKind::Move, 20, 30), knob_rect, true).first, ValueEvent::DragBegan);
    EXPECT_DOUBLE_EQ(c.value, 0.2);

    ValueControl r = linear(0.2);
    value::drag(r, pointer(PointerKind::Press, 20, 30), knob_rect, true);
    EXPECT_EQ(value::drag(r, pointer(PointerKind::Release, 20, 30), knob_rect, true).first, ValueEvent::None);

    ValueControl e = linear(0.2);
    value::drag(e, pointer(PointerKind::Press, 20, 30), knob_rect, true);
    // Escape after only a press ends it with no event.
    EXPECT_EQ(value::key(e, {Key::Escape}, clipboard), ValueEvent::None);
    EXPECT_EQ(e.drag, DragState::Idle);
    value::drag(e, pointer(PointerKind::Press, 20, 30), knob_rect, true);
    // 18 px up adds 0.1, giving 0.3; Escape then restores 0.2.
    value::drag(e, pointer(PointerKind::Move, 20, 12), knob_rect, true);
    EXPECT_NEAR(e.value, 0.3, 1e-12);
    EXPECT_EQ(value::key(e, {Key::Escape}, clipboard), ValueEvent::DragCancelled);
    EXPECT_DOUBLE_EQ(e.value, 0.2);
    EXPECT_EQ(e.drag, DragState::Idle);

    ValueControl d = linear(0.5);
    // Already at the default of 0.5, so the reset reports nothing.
    EXPECT_EQ(value::drag(d, pointer(PointerKind::Press, 20, 30, false, true), knob_rect, true).first,
              ValueEvent::None);
    d.value = 0.9;
    EXPECT_EQ(value::drag(d, pointer(PointerKind::Press, 20, 30, false, true), knob_rect, true).first, ValueEvent::Set);
    EXPECT_DOUBLE_EQ(d.value, 0.5);
    EXPECT_EQ(d.drag, DragState::Idle);

    // A press outside the rect neither starts a drag nor reports one.
    EXPECT_EQ(value::drag(d, pointer(PointerKind::Press, 60, 30), knob_rect, true), (std::pair{ValueEvent::None, false}));
    EXPECT_EQ(d.drag, DragState::Idle);
    value::drag(d, pointer(PointerKind::Move, 10, 10), knob_rect, true);
    EXPECT_TRUE(d.hovered);
    value::drag(d, pointer(PointerKind::Leave, 10, 10), knob_rect, true);
    EXPECT_FALSE(d.hovered);

    // A double press opens the typed entry.
    value::drag(d, pointer(PointerKind::Press, 20, 30, false, false, 2), knob_rect, true);
    ASSERT_TRUE(d.edit.has_value());
    // d's value is 0.5 after the reset, so the entry opens as "0.5".
    EXPECT_EQ(d.edit->text, "0.5");
    EXPECT_EQ(d.drag, DragState::Idle);
}

TEST(ValueScales, RoundTrip) {
    ValueControl squared = linear(0);
    squared.scale = ValueScale::Squared;
    squared.min = -60;
    squared.max = 6;
    ValueControl log = linear(0);
    log.scale = ValueScale::Logarithmic;
    log.min = 20;
    log.max = 20000;
    // Squared on −60 to 6 and logarithmic on 20 to 20000. 632.4555… is √(20 · 20000), which sits
    // at log position 0.5, and −27 is t = 0.5, squared to 0.25.
    for (double v : {-60.0, -12.0, 0.0, 6.0}) EXPECT_NEAR(value::value_at(squared, value::position_of(squared, v)), v, 1e-9);
    for (double v : {20.0, 440.0, 1000.0, 20000.0}) EXPECT_NEAR(value::value_at(log, value::position_of(log, v)), v, 1e-9);
    EXPECT_NEAR(value::position_of(log, 632.4555320336759), 0.5, 1e-12);
    EXPECT_NEAR(value::position_of(squared, -27), 0.25, 1e-12);
    EXPECT_DOUBLE_EQ(value::value_at(squared, 2), 6);  // positions are limited
}

TEST(ValueKeys, StepsAndTypedValues) {
    KeptCopyClipboard clipboard;
    ValueControl c = linear(0.5);
    // Without focus, stepping keys are ignored.
    EXPECT_EQ(value::key(c, {Key::ArrowUp}, clipboard), ValueEvent::None);  // not focused
    c.focused = true;
    struct Step {
        views::KeyEvent key;
        ValueEvent event;
        double value;
    };
    // 0.5, then 0.51, 0.509, 0.409 and 1. ArrowRight at 1 stays put and reports None. Then Home
    // gives 0, PageUp gives 0.1, and 'a' is ignored.
    const Step steps[] = {
        {{Key::ArrowUp}, ValueEvent::Set, 0.51},
        {{Key::ArrowLeft, true}, ValueEvent::Set, 0.509},
        {{Key::PageDown}, ValueEvent::Set, 0.409},
        {{Key::End}, ValueEvent::Set, 1},
        {{Key::ArrowRight}, ValueEvent::None, 1},
        {{Key::Home}, ValueEvent::Set, 0},
        {{Key::PageUp}, ValueEvent::Set, 0.1},
        {{views::key_for_character('a')}, ValueEvent::None, 0.1},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(value::key(c, s.key, clipboard), s.event) << static_cast<std::uint32_t>(s.key.key);
        EXPECT_NEAR(c.value, s.value, 1e-12);
    }
    EXPECT_TRUE(c.focus_visible);

    ValueControl fader = linear(0);
    fader.min = -60;
    fader.max = 6;
    fader.focused = true;
    // Enter on a focused control opens the entry; 0 on −60 to 6 formats as "0".
    EXPECT_EQ(value::key(fader, {Key::Enter}, clipboard), ValueEvent::None);
    ASSERT_TRUE(fader.edit.has_value());
    EXPECT_EQ(fader.edit->text, "0");
    text_field::ime_input(*fader.edit, {views::TextInput::Kind::Typed, "99"});
    // Whatever text the "99" input produced is above 6, so submitting flags it invalid and keeps
    // the entry open.
    EXPECT_EQ(value::key(fader, {Key::Enter}, clipboard), ValueEvent::None);
    ASSERT_TRUE(fader.edit.has_value());
    EXPECT_TRUE(fader.edit->invalid);
    EXPECT_EQ(value::key(fader, {views::key_for_character('a'), false, false, true}, clipboard), ValueEvent::None);
    text_field::ime_input(*fader.edit, {views::TextInput::Kind::Typed, "\u221212 dB"});
    EXPECT_FALSE(fader.edit->invalid);
    // The U+2212 minus and the "dB" unit parse to −12, which closes the entry and reports Set.
    EXPECT_EQ(value::key(fader, {Key::Enter}, clipboard), ValueEvent::Set);
    EXPECT_FALSE(fader.edit.has_value());
    EXPECT_DOUBLE_EQ(fader.value, -12);
    value::begin_typing(fader);
    // Reopened at −12 and submitted unchanged, so no event.
    EXPECT_EQ(value::key(fader, {Key::Enter}, clipboard), ValueEvent::None);  // the same value
    value::begin_typing(fader);
    // With the entry open, Escape reaches the text field rather than the drag cancel, and closes
    // the entry.
    EXPECT_EQ(value::key(fader, {Key::Escape}, clipboard), ValueEvent::None);
    EXPECT_FALSE(fader.edit.has_value());
}

TEST(ValueText, ParseAndBeginTyping) {
    // Each case is parsed against the range −60 to 6.
    const std::pair<const char*, std::optional<double>> parsed[] = {
        {"\u221212 dB", -12}, {"  -12dB ", -12}, {"+3", 3}, {"6", 6}, {"-60", -60}, {"0.5 ms", 0.5},
        {"1.5.2", std::nullopt}, {"12a3", std::nullopt}, {"6,5", std::nullopt}, {"7", std::nullopt},
        {"-61", std::nullopt}, {"", std::nullopt}, {"dB", std::nullopt}, {".", std::nullopt},
        {"+-3", std::nullopt}, {"--3", std::nullopt}, {"3 %.", std::nullopt},
    };
    for (const auto& [text, expected] : parsed) EXPECT_EQ(value::parse(-60, 6, text), expected) << text;

    // Formatting cases, run with the range widened to −1000 to 1000; −0.001 gives "0" rather than
    // "-0".
    const std::pair<double, const char*> typed[] = {
        {100, "100"}, {3.456, "3.46"}, {2.5, "2.5"}, {-0.25, "-0.25"}, {3.5, "3.5"}, {-0.001, "0"}, {0.005, "0.01"},
    };
    for (const auto& [v, text] : typed) {
        ValueControl c = linear(v);
        c.max = 1000;
        c.min = -1000;
        value::begin_typing(c);
        ASSERT_TRUE(c.edit.has_value());
        EXPECT_EQ(c.edit->text, text) << v;
        EXPECT_EQ(c.edit->anchor, 0u);
        EXPECT_EQ(c.edit->caret, c.edit->text.size());
        EXPECT_TRUE(c.edit->focused);
    }
}

}  // namespace
}  // namespace morvalet::widgets
