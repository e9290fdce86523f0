/*
 * Checks the text field and its clipboard. A table of key events runs each case on a fresh focused
 * field and a fresh KeptCopyClipboard. Further tests cover typed and input-method text, the
 * clipboard's choice between the desktop and its kept copy, and pointer placement and dragging. A
 * final test rasterizes a framed field and samples pixels for the ring, frame, selection and
 * caret. Fields built here start with `invalid` set, so each case can check that only changing
 * events clear it.
 */
#include "widgets/text_field.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "render/painter.hpp"
#include "render/testing/frame_raster.hpp"
#include "render/testing/shared_text_system.hpp"
#include "render/theme.hpp"
#include "widgets/clipboard.hpp"

namespace morvalet::widgets {
namespace {

using views::Key;
using views::KeyEvent;
using views::TextInput;

// The last flag is the primary modifier, which ctrl below turns on, along with the letter's key.
KeyEvent named(Key key, bool shift = false) { return {key, shift, false, false}; }
KeyEvent ctrl(char32_t c, bool shift = false) { return {views::key_for_character(c), shift, false, true}; }

// Fields start focused, since key and ime_input ignore unfocused ones.
TextField field(std::string text, std::size_t caret, std::size_t anchor, std::string composition = {}) {
    TextField f;
    f.text = std::move(text);
    f.caret = caret;
    f.anchor = anchor;
    f.composition = std::move(composition);
    f.focused = true;
    f.invalid = true;  // every change clears it
    return f;
}

TEST(TextField, Keys) {
    struct Case {
        const char* what;
        TextField before;
        KeyEvent key;
        std::optional<std::string> clipboard;  // before
        TextFieldResult result;
        std::string text;
        std::size_t caret, anchor;
        std::optional<std::string> clipboard_after;
    };
    const std::string cafe = "caf\u00e9!";  // é is two bytes at 3
    // Each row gives the state after one key. Backspace at 5 in cafe removes both bytes of é and
    // lands on 3. Shift Right from 3 moves the caret past both bytes to 5 while the anchor stays.
    // The last three rows show a pending composition blocking even Enter.
    const Case cases[] = {
        {"backspace at 0", field("abc", 0, 0), named(Key::Backspace), {}, TextFieldResult::Unchanged, "abc", 0, 0, {}},
        {"delete at the end", field("abc", 3, 3), named(Key::Delete), {}, TextFieldResult::Unchanged, "abc", 3, 3, {}},
        {"backspace a character", field(cafe, 5, 5), named(Key::Backspace), {}, TextFieldResult::Changed, "caf!", 3, 3, {}},
        {"delete a character", field(cafe, 3, 3), named(Key::Delete), {}, TextFieldResult::Changed, "caf!", 3, 3, {}},
        {"backspace a selection", field("abcdef", 1, 4), named(Key::Backspace), {}, TextFieldResult::Changed, "aef", 1, 1, {}},
        {"left collapses to the start", field("abcdef", 4, 1), named(Key::ArrowLeft), {}, TextFieldResult::Unchanged, "abcdef", 1, 1, {}},
        {"right collapses to the end", field("abcdef", 1, 4), named(Key::ArrowRight), {}, TextFieldResult::Unchanged, "abcdef", 4, 4, {}},
        {"left over a character", field(cafe, 5, 5), named(Key::ArrowLeft), {}, TextFieldResult::Unchanged, cafe, 3, 3, {}},
        {"shift right extends", field(cafe, 3, 3), named(Key::ArrowRight, true), {}, TextFieldResult::Unchanged, cafe, 5, 3, {}},
        {"home", field("abc", 2, 2), named(Key::Home), {}, TextFieldResult::Unchanged, "abc", 0, 0, {}},
        {"shift end", field("abc", 1, 1), named(Key::End, true), {}, TextFieldResult::Unchanged, "abc", 3, 1, {}},
        {"up", field("abc", 2, 2), named(Key::ArrowUp), {}, TextFieldResult::Unchanged, "abc", 0, 0, {}},
        {"enter", field("abc", 2, 2), named(Key::Enter), {}, TextFieldResult::Submit, "abc", 2, 2, {}},
        {"escape", field("abc", 2, 2), named(Key::Escape), {}, TextFieldResult::Cancel, "abc", 2, 2, {}},
        {"tab", field("abc", 2, 2), named(Key::Tab), {}, TextFieldResult::Unchanged, "abc", 2, 2, {}},
        {"paste the first line", field("xy", 1, 1), ctrl('v'), "ab\r\ncd", TextFieldResult::Changed, "xaby", 3, 3, "ab\r\ncd"},
        {"paste an empty line", field("xyz", 0, 2), ctrl('v'), "\nrest", TextFieldResult::Changed, "z", 0, 0, "\nrest"},
        {"paste nothing", field("xyz", 0, 2), ctrl('v'), {}, TextFieldResult::Unchanged, "xyz", 0, 2, {}},
        {"select all, shifted", field("abc", 1, 1), ctrl('A', true), {}, TextFieldResult::Unchanged, "abc", 3, 0, {}},
        {"copy", field("abcd", 3, 1), ctrl('c'), {}, TextFieldResult::Unchanged, "abcd", 3, 1, "bc"},
        {"copy nothing", field("abcd", 2, 2), ctrl('c'), "kept", TextFieldResult::Unchanged, "abcd", 2, 2, "kept"},
        {"cut", field("abcd", 1, 3), ctrl('X'), {}, TextFieldResult::Changed, "ad", 1, 1, "bc"},
        {"a letter without ctrl", field("abc", 1, 1), {views::key_for_character('v')}, "x", TextFieldResult::Unchanged, "abc", 1, 1, "x"},
        {"ctrl with another letter", field("abc", 1, 1), ctrl('q'), {}, TextFieldResult::Unchanged, "abc", 1, 1, {}},
        {"backspace while composing", field("abc", 3, 3, "ka"), named(Key::Backspace), {}, TextFieldResult::Unchanged, "abc", 3, 3, {}},
        {"enter while composing", field("abc", 3, 3, "ka"), named(Key::Enter), {}, TextFieldResult::Unchanged, "abc", 3, 3, {}},
        {"left while composing", field("abc", 3, 3, "ka"), named(Key::ArrowLeft), {}, TextFieldResult::Unchanged, "abc", 3, 3, {}},
    };
    // Each case copies its field and gets a clipboard holding only its preset text, so no case
    // sees another's edits.
    for (const Case& c : cases) {
        KeptCopyClipboard clipboard;
        if (c.clipboard) clipboard.set_text(*c.clipboard);
        TextField f = c.before;
        EXPECT_EQ(text_field::key(f, c.key, clipboard), c.result) << c.what;
        EXPECT_EQ(f.text, c.text) << c.what;
        EXPECT_EQ(f.caret, c.caret) << c.what;
        EXPECT_EQ(f.anchor, c.anchor) << c.what;
        // Copy and cut set the clipboard; other keys leave it as preset, and a never-set clipboard
        // reads back as nullopt.
        EXPECT_EQ(clipboard.get_text(), c.clipboard_after) << c.what;
        // Only a Changed result may clear the preset `invalid`; moves, copies and refused edits
        // leave it set.
        EXPECT_EQ(f.invalid, c.result != TextFieldResult::Changed) << c.what;
    }
    // An unfocused field ignores even an edit key.
    TextField unfocused = field("abc", 3, 3);
    unfocused.focused = false;
    KeptCopyClipboard clipboard;
    EXPECT_EQ(text_field::key(unfocused, named(Key::Backspace), clipboard), TextFieldResult::Unchanged);
    EXPECT_EQ(unfocused.text, "abc");
}

TEST(TextField, TypedAndInputMethodText) {
    TextField f = field("", 0, 0);
    // The tab is a C0 control and is dropped, but the call still reports a change for the rest.
    EXPECT_TRUE(text_field::ime_input(f, {TextInput::Kind::Typed, "a\tb"}));
    EXPECT_EQ(f.text, "ab");
    // Both characters are controls, so nothing is inserted and no change is reported.
    EXPECT_FALSE(text_field::ime_input(f, {TextInput::Kind::Typed, "\x7f\xc2\x85"}));  // DEL and NEL
    // A composition is kept beside the text and never counts as a change.
    EXPECT_FALSE(text_field::ime_input(f, {TextInput::Kind::Composing, "ni"}));
    EXPECT_EQ(f.composition, "ni");
    EXPECT_EQ(f.text, "ab");
    // A committed composition loses its line feed and other controls but
    // keeps format characters such as the zero-width joiner.
    EXPECT_TRUE(text_field::ime_input(f, {TextInput::Kind::Committed, "\u4f60\n\u200d\x1b\xc2\x9b\u00a0"}));
    EXPECT_EQ(f.text, "ab\u4f60\u200d\u00a0");
    EXPECT_EQ(f.composition, "");
    // The commit goes in at the caret and leaves the caret after the inserted bytes.
    EXPECT_EQ(f.caret, f.text.size());
    // A commit of nothing printable only ends the composition.
    text_field::ime_input(f, {TextInput::Kind::Composing, "x"});
    // No change is reported, even though the composition ends.
    EXPECT_FALSE(text_field::ime_input(f, {TextInput::Kind::Committed, "\r\n"}));
    EXPECT_EQ(f.composition, "");
    f.focused = false;
    EXPECT_FALSE(text_field::ime_input(f, {TextInput::Kind::Typed, "z"}));
}

// A desktop clipboard that keeps the last written text in memory and counts writes, so the test
// can see what reaches it.
class FakeDesktop : public SystemClipboard {
public:
    std::optional<std::string> text;
    int writes = 0;
    std::optional<std::string> read_text() override { return text; }
    void write_text(std::string_view t) override { text = std::string(t), ++writes; }
};

// The clipboard reads the desktop first and falls back to its own copy when the desktop holds
// nothing or is detached; each set_text writes to the desktop once.
TEST(TextField, ClipboardPrefersTheDesktopAndKeepsACopy) {
    SystemClipboardConnection connection;
    KeptCopyClipboard clipboard(&connection);
    EXPECT_EQ(clipboard.get_text(), std::nullopt);
    clipboard.set_text("mine");  // no desktop yet: kept only
    EXPECT_EQ(clipboard.get_text(), "mine");
    FakeDesktop desktop;
    // Attaching a desktop through the connection takes effect on the next read, without rebuilding
    // the clipboard.
    connection.clipboard = &desktop;
    EXPECT_EQ(clipboard.get_text(), "mine");  // the desktop holds nothing
    desktop.text = "theirs";
    EXPECT_EQ(clipboard.get_text(), "theirs");
    clipboard.set_text("again");
    EXPECT_EQ(desktop.text, "again");
    EXPECT_EQ(desktop.writes, 1);
    connection.clipboard = nullptr;
    // With the desktop detached again, the kept copy of the last write is still readable.
    EXPECT_EQ(clipboard.get_text(), "again");
}

// Caret stops built from (byte offset, x) pairs.
std::vector<render::CaretStop> stops(std::initializer_list<std::pair<std::uint64_t, float>> list) {
    std::vector<render::CaretStop> out;
    for (auto [offset, x] : list) out.push_back({offset, x});
    return out;
}

// The rect spans x 100 to 300 and y 10 to 30, stops sit every 10 units from origin 100, and every
// event is at y 20.
TEST(TextField, Pointer) {
    const render::Rect rect{100, 10, 200, 20};
    const auto abc = stops({{0, 0}, {1, 10}, {2, 20}, {3, 30}});
    auto event = [](views::PointerKind kind, float x, std::uint8_t clicks = 1, bool shift = false) {
        views::PointerEvent e;
        e.kind = kind;
        e.x = x;
        e.y = 20;
        e.clicks = clicks;
        e.shift = shift;
        return e;
    };
    using K = views::PointerKind;
    TextField f = field("abc", 0, 0);
    f.focused = false;
    // Exactly between two stops takes the earlier one.
    EXPECT_EQ(text_field::caret_at_x(f, event(K::Press, 115), rect, abc, 100), (std::pair<std::size_t, std::uint8_t>{1, 1}));
    // The press also gives focus, which the field lacked, and starts a drag.
    EXPECT_TRUE(f.focused);
    EXPECT_TRUE(f.selecting);
    EXPECT_EQ(f.caret, 1u);
    // x 129 is 29 past the origin, nearest the stop at 30, so the drag carries the caret to 3
    // while the anchor stays at the press's 1.
    text_field::caret_at_x(f, event(K::Move, 129), rect, abc, 100);
    EXPECT_EQ(f.caret, 3u);
    EXPECT_EQ(f.anchor, 1u);
    text_field::caret_at_x(f, event(K::Release, 129), rect, abc, 100);
    EXPECT_FALSE(f.selecting);
    // After the release, moves no longer change the caret.
    text_field::caret_at_x(f, event(K::Move, 100), rect, abc, 100);
    EXPECT_EQ(f.caret, 3u);

    // A double press selects all and the following move keeps it.
    text_field::caret_at_x(f, event(K::Press, 110, 2), rect, abc, 100);
    EXPECT_EQ(f.anchor, 0u);
    EXPECT_EQ(f.caret, 3u);
    // The double press starts no drag, so the move below keeps the whole selection.
    EXPECT_FALSE(f.selecting);
    text_field::caret_at_x(f, event(K::Move, 100), rect, abc, 100);
    EXPECT_EQ(f.caret, 3u);

    // Shift keeps the anchor; a stop inside a character goes back to its start.
    TextField g = field("\u00e9t", 0, 0);
    // x 111 is nearest the stop at offset 1, inside é, which snaps back to 0.
    text_field::caret_at_x(g, event(K::Press, 111, 1, true), rect, stops({{0, 0}, {1, 10}, {3, 20}}), 100);
    EXPECT_EQ(g.caret, 0u);
    // x 130 is nearest the stop at 20, offset 3 at the end; shift keeps the anchor at 0, so both
    // characters end up selected.
    text_field::caret_at_x(g, event(K::Press, 130, 1, true), rect, stops({{0, 0}, {2, 10}, {3, 20}}), 100);
    EXPECT_EQ(g.caret, 3u);
    EXPECT_EQ(g.anchor, 0u);

    // x 50 lies left of the rect, so the press only takes focus away.
    text_field::caret_at_x(f, event(K::Press, 50), rect, abc, 100);
    EXPECT_FALSE(f.focused);
}

// The caret sits at 10, the end, with the anchor at 5, so "vocal" is selected. draw_framed insets
// the text 6 units into the rect at x 8, so text x positions start at 14.
TEST(TextField, FramedFieldWithSelectionAndCaret) {
    std::vector<render::Instance> instances;
    render::TextSystem& system = render::testing::fresh_text_system();
    // The pixel checks below expect one physical pixel per unit, which puts the ring two rows
    // above the frame's top at 6.
    render::Painter painter{{0, 0, 160, 32}, instances, system, 1, std::nullopt};
    const render::Theme& theme = render::theme::builtin(render::ThemeSide::Dark);
    TextField f = field("Lead vocal", 10, 5);
    f.invalid = false;
    text_field::draw_framed(f, painter, theme, {8, 6, 140, 20}, render::TextStyle::Ui);
    render::testing::Image image = render::testing::rasterize_frame(instances, system.atlas, 160, 32);

    // Theme colours run from 0 to 1; each channel is scaled by 255 and rounded to give the opaque
    // 8-bit pixel.
    auto rgb = [](render::Color c) {
        return render::testing::Rgba{static_cast<std::uint8_t>(std::lround(c.r * 255)),
                                     static_cast<std::uint8_t>(std::lround(c.g * 255)),
                                     static_cast<std::uint8_t>(std::lround(c.b * 255)), 255};
    };
    render::TextMeasure measure = render::text::measure(painter, "Lead vocal", render::TextStyle::Ui, theme.text_body);
    // The selection runs from the stop at offset 5 to the text's full width, where the caret also
    // sits.
    float start = measure.stops[5].x, end = measure.width;
    ASSERT_TRUE(painter.ime_area.has_value());
    // The caret bar stored in ime_area sits at the end of the text plus the 14-unit inset.
    EXPECT_FLOAT_EQ(painter.ime_area->x, 14 + end);
    EXPECT_FLOAT_EQ(painter.ime_area->height, std::min(1.4f * theme.text_body, 20.0f));
    // The focus ring, the frame, the window-coloured inside left of the text,
    // the selection's fill in the line box's top row, the caret.
    EXPECT_EQ(image.at(40, 4), rgb(theme.accent));
    EXPECT_EQ(image.at(40, 6), rgb(theme.border_panel));
    EXPECT_EQ(image.at(10, 16), rgb(theme.surface_window));
    // The frame's centre row is 16 (6 plus half of 20). With size 13 the line box is 18.2 high
    // with its top at 6.9, so row 7 is its first pixel row.
    auto line_top = static_cast<std::uint32_t>(std::ceil(16 - std::min(1.4f * 13, 20.0f) / 2));
    // Two units past the selection's start lands inside the fill on that top row.
    EXPECT_EQ(image.at(static_cast<std::uint32_t>(14 + start + 2), line_top), rgb(theme.accent_muted));
    EXPECT_EQ(image.at(static_cast<std::uint32_t>(14 + end), 16), rgb(theme.text_primary));
    // Three units past the caret bar lies beyond the text, where the window-coloured inside shows.
    EXPECT_EQ(image.at(static_cast<std::uint32_t>(14 + end + 3), 16), rgb(theme.surface_window));

    // An invalid field's frame is drawn in the warning colour.
    instances.clear();
    f.invalid = true;
    f.focused = false;
    painter.ime_area.reset();
    text_field::draw_framed(f, painter, theme, {8, 6, 140, 20}, render::TextStyle::Ui);
    image = render::testing::rasterize_frame(instances, system.atlas, 160, 32);
    EXPECT_EQ(image.at(40, 6), rgb(theme.warning));
    // Without focus no ring is drawn, so the row above the frame stays fully transparent.
    EXPECT_EQ(image.at(40, 4)[3], 0);
    EXPECT_FALSE(painter.ime_area.has_value());
}

}  // namespace
}  // namespace morvalet::widgets
