/*
 * Table-driven checks of the window's input rules: where a pointer grabs a resize edge, how key
 * names and typed text become key codes, when control swaps a typed letter for the physical Latin
 * one, which text counts as printable, when the event loop next wakes, and how window-system
 * stamps become the time an input was made. Each row is checked on its own and names itself in the
 * failure message, so a failure points at its row.
 */
#include "application/window/input_rules.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace input_rules_test {

using morvalet::window_shell::ResizeEdge;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

}  // namespace input_rules_test

TEST(ResizeEdge, EdgesWithinFourAndCornersWithinTen) {
    using input_rules_test::ResizeEdge;
    using morvalet::window::resize_edge_at;
    // Each row is a point in a 100 × 80 window and the edge expected there. The rows pin a
    // four-unit band on each side: 0 up to but not including 4 on the left, and 96 up to 100 on
    // the right. Corners reach ten along the adjacent side, so (2, 9) is north-west but (2, 10) is
    // only west. Points outside the window, such as x = -1 or y = 80, grab nothing.
    struct Case {
        double x, y;
        std::optional<ResizeEdge> edge;
    };
    // A window of 100 × 80.
    const std::vector<Case> cases{
        {2, 40, ResizeEdge::West},      {96, 40, ResizeEdge::East},      {50, 3.9, ResizeEdge::North},
        {50, 76, ResizeEdge::South},    {2, 9, ResizeEdge::NorthWest},   {91, 2, ResizeEdge::NorthEast},
        {9.5, 78, ResizeEdge::SouthWest}, {99, 71, ResizeEdge::SouthEast}, {2, 10, ResizeEdge::West},
        {4, 40, std::nullopt},          {95.9, 40, std::nullopt},        {50, 40, std::nullopt},
        {-1, 40, std::nullopt},         {100, 40, std::nullopt},         {50, 80, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(resize_edge_at(c.x, c.y, 100, 80), c.edge) << c.x << ", " << c.y;
}

TEST(KeyCodes, NamedKeysCharactersAndTheRest) {
    using morvalet::views::Key;
    using morvalet::window::key_code_of;
    // A row gives a logical key name, whether the key typed a character, and the expected code.
    // Named keys expect codes from 0x110000 upward, and F5, Shift and Insert expect none. Typed
    // text expects its first code point, so "Ωx" gives 0x3A9. A typed space or tab takes the named
    // Space or Tab code, and empty text gives none.
    struct Case {
        std::string logical;
        bool character;
        std::optional<std::uint32_t> code;
    };
    const std::vector<Case> cases{
        {"ArrowLeft", false, 0x110000}, {"ArrowDown", false, 0x110003}, {"PageUp", false, 0x110004},
        {"End", false, 0x110007},       {"Enter", false, 0x110008},     {"Escape", false, 0x110009},
        {"Backspace", false, 0x11000A}, {"Delete", false, 0x11000B},    {"Tab", false, 0x11000C},
        {"Space", false, 0x11000D},     {"F5", false, std::nullopt},    {"Shift", false, std::nullopt},
        {"Insert", false, std::nullopt}, {"a", true, 'a'},              {"Ωx", true, 0x3A9},
        {" ", true, 0x11000D},          {"\t", true, 0x11000C},         {"", true, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto code = key_code_of(c.logical, c.character);
        std::optional<std::uint32_t> value;
        // The result is a key, so it is cast to its number to compare it with the row's plain
        // integer.
        if (code) value = static_cast<std::uint32_t>(*code);
        EXPECT_EQ(value, c.code) << c.logical;
    }
}

TEST(KeyCodes, ControlOnANonLatinLetterTakesThePhysicalLetter) {
    using morvalet::views::Key;
    using morvalet::views::key_for_character;
    using morvalet::window::latin_shortcut_code;
    // Control with a non-Latin letter takes the letter of the physical key, so я on KeyZ gives z.
    // The typed key is kept without control, on a non-letter physical key such as Digit2, for an
    // ASCII letter of another layout, and for a named key.
    const Key ya = key_for_character(U'я');
    EXPECT_EQ(latin_shortcut_code(ya, "KeyZ", true), key_for_character(U'z'));
    EXPECT_EQ(latin_shortcut_code(ya, "KeyZ", false), ya) << "without control the typed letter stays";
    EXPECT_EQ(latin_shortcut_code(key_for_character(U'é'), "Digit2", true), key_for_character(U'é'));
    EXPECT_EQ(latin_shortcut_code(key_for_character(U'q'), "KeyA", true), key_for_character(U'q'))
        << "an ASCII letter of another layout stays";
    EXPECT_EQ(latin_shortcut_code(Key::Escape, "KeyA", true), Key::Escape);
}

TEST(PrintableText, ControlAndControlCharactersTypeNothing) {
    using morvalet::window::printable_text;
    EXPECT_EQ(printable_text("aé€", false), "aé€");
    // With control held, no text is typed. One control character anywhere, DEL included, rejects
    // the whole text, and so does text that is not valid UTF-8 or is empty.
    EXPECT_EQ(printable_text("a", true), std::nullopt);
    EXPECT_EQ(printable_text("\x1b", false), std::nullopt);
    EXPECT_EQ(printable_text("a\x7f", false), std::nullopt);
    EXPECT_EQ(printable_text("\xc2\x85", false), std::nullopt) << "U+0085 lies from 127 to 159";
    EXPECT_EQ(printable_text("\xc2\xa0", false), "\xc2\xa0") << "U+00A0 is past them";
    EXPECT_EQ(printable_text("\xff", false), std::nullopt);
    EXPECT_EQ(printable_text("", false), std::nullopt);
}

TEST(LoopWaiting, FirstMatchingRuleDecides) {
    using input_rules_test::Clock;
    using input_rules_test::milliseconds;
    using morvalet::window::next_wake;
    using morvalet::window::WaitInputs;
    // Now sits an hour past the clock's zero, so the forced frame 100 ms earlier is still a later
    // point. The technical-details row counts from that frame: forced + 250 ms is now + 150 ms.
    const Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);
    const Clock::time_point forced = now - milliseconds(100);
    struct Case {
        const char* what;
        WaitInputs inputs;
        std::optional<Clock::time_point> until;
    };
    WaitInputs shown;
    shown.window_shown = true;
    // Each case copies the shown window and sets only its own flags, so a row differs from a
    // shown, idle window by exactly what it names.
    auto with = [&](auto change) {
        WaitInputs inputs = shown;
        change(inputs);
        return inputs;
    };
    // The rows follow the priority order. Opening graphics or a window not yet shown wake in 4 ms,
    // animation in 16 ms and busy work in 100 ms. Technical details wake 250 ms after the forced
    // frame, unsaved or saving work in 500 ms, and an open output alone in 1000 ms. An idle, shown
    // window does not wake at all. Most rows also set a flag of a later rule, to show that the
    // earlier rule wins.
    const std::vector<Case> cases{
        {"opening, even while animating", with([](auto& i) { i.graphics_opening = true; i.animating = true; }),
         now + milliseconds(4)},
        {"not shown yet", with([](auto& i) { i.window_shown = false; i.busy = true; }), now + milliseconds(4)},
        {"animating before busy", with([](auto& i) { i.animating = true; i.busy = true; }), now + milliseconds(16)},
        {"busy before technical details", with([](auto& i) { i.busy = true; i.technical_details = true; }),
         now + milliseconds(100)},
        {"technical details from the forced frame",
         with([](auto& i) { i.technical_details = true; i.unsaved_or_saving = true; }), forced + milliseconds(250)},
        {"saved with an output open", with([](auto& i) { i.keeps_awake = true; }), now + milliseconds(1000)},
        {"saved and idle", shown, std::nullopt},
        {"unsaved changes", with([](auto& i) { i.unsaved_or_saving = true; i.keeps_awake = true; }),
         now + milliseconds(500)},
    };
    for (const Case& c : cases) EXPECT_EQ(next_wake(c.inputs, now, forced), c.until) << c.what;
}

TEST(InputClock, PlacesStampsByTheSoonestHandledInput) {
    using morvalet::window::InputClock;
    struct Step {
        std::optional<std::uint32_t> stamp;  // window system ms
        double handled;                      // s since start
        double made;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // In the second case, made time minus stamp starts at 10.3 − 50.0 s and drops to 10.35 − 50.1
    // s, so stamp 50 200 is placed at 50.2 − 39.75 = 10.45 s. In the wrap case the stamp is 296 ms
    // short of 2^32 and then 200 ms past it, 496 ms in all, so it lands at 5.496 s.
    const std::vector<Case> cases{
        {"a press handled 600 ms late keeps its 80 ms after the one before",
         {{50'000, 10.0, 10.0}, {50'080, 10.68, 10.08}}},
        {"an input handled sooner than the first moves the estimate",
         {{50'000, 10.3, 10.3}, {50'100, 10.35, 10.35}, {50'200, 10.5, 10.45}}},
        {"a stamp before the last one is not placed before it", {{50'000, 10.0, 10.0}, {49'990, 10.1, 10.0}}},
        {"stamps wrap past 2^32", {{4'294'967'000u, 5.0, 5.0}, {200, 5.796, 5.496}}},
        {"an input without a stamp was made when handled", {{50'000, 10.0, 10.0}, {std::nullopt, 11.5, 11.5}}},
    };
    for (const Case& c : cases) {
        InputClock clock;
        // The estimate may rise by a tenth of a millisecond a second.
        for (const Step& step : c.steps)
            EXPECT_NEAR(clock.made_at(step.stamp, step.handled), step.made, 1e-4) << c.what << " at " << step.handled;
    }
}
