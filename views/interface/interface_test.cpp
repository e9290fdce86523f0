/*
 * Pins the numeric values of the event enums, then checks the click counter's series rules, the
 * wheel conversion and the key mapping against worked cases.
 */
#include <gtest/gtest.h>

#include "views/interface/input.hpp"

namespace morvalet::views {
namespace {

// These are the values the records carry, so changing an enumerator breaks this test on purpose.
TEST(ViewRecords, NumbersAreFixed) {
    EXPECT_EQ(static_cast<std::uint32_t>(Key::ArrowLeft), 0x110000u);
    EXPECT_EQ(static_cast<std::uint32_t>(Key::ArrowUp), 0x110002u);
    EXPECT_EQ(static_cast<std::uint32_t>(Key::Enter), 0x110008u);
    EXPECT_EQ(static_cast<std::uint32_t>(Key::Space), 0x11000Du);
    EXPECT_EQ(character_of(key_for_character(U'ж')), U'ж');
    EXPECT_EQ(character_of(Key::Space), std::nullopt);
    EXPECT_EQ(static_cast<int>(PointerKind::SecondaryPress), 3);
    EXPECT_EQ(static_cast<int>(PointerKind::Wheel), 5);
    EXPECT_EQ(static_cast<int>(TextInput::Kind::Committed), 2);
    EXPECT_EQ(static_cast<int>(PointerShape::ResizeHorizontal), 3);
    EXPECT_EQ(static_cast<int>(PointerShape::ResizeVertical), 4);
    EXPECT_EQ(static_cast<int>(PointerShape::Grabbing), 6);
}

TEST(ClickCounter, SeriesByTimeDistanceAndButton) {
    struct Press {
        bool primary;
        std::uint64_t ms;
        float x, y;
        int clicks;
    };
    // Presses 399 ms apart continue the series, while 400 ms apart start a new one. A move of 3.9
    // px continues it and 4 px does not. In the third series the last press moves 4 px on y from
    // the first press's spot, so it counts 1.
    const std::vector<std::vector<Press>> series = {
        {{true, 1000, 10, 10, 1}, {true, 1399, 10, 10, 2}, {true, 1798, 10, 10, 3}},
        {{true, 1000, 10, 10, 1}, {true, 1400, 10, 10, 1}},
        {{true, 1000, 10, 10, 1}, {true, 1100, 13.9f, 10, 2}, {true, 1200, 13.9f, 6, 1}},
        {{true, 1000, 10, 10, 1}, {true, 1100, 14, 10, 1}},
        // A secondary press between leaves the series alone.
        {{true, 1000, 10, 10, 1}, {false, 1050, 10, 10, 0}, {true, 1100, 10, 10, 2}},
        // A double press 450 ms after the first is a new single press.
        {{true, 1000, 10, 10, 1}, {true, 1450, 10, 10, 1}},
    };
    for (std::size_t s = 0; s < series.size(); ++s) {
        ClickCounter counter;
        for (const Press& p : series[s]) EXPECT_EQ(counter.press(p.primary, p.ms, p.x, p.y), p.clicks) << "series " << s;
    }
    ClickCounter counter;
    int last = 0;
    // Three hundred presses 10 ms apart at one spot would count past 255, so the count stays at
    // 255.
    for (std::uint64_t i = 0; i < 300; ++i) last = counter.press(true, 1000 + i * 10, 5, 5);
    EXPECT_EQ(last, 255);
}

TEST(InputMapping, WheelAndKeys) {
    // Line steps scale by 40 and flip sign, so 0 lines on x gives -0.0 and 1 line on y gives -40.
    EXPECT_EQ(wheel_amount(0, 1, true), (std::pair<float, float>{-0.0f, -40}));
    EXPECT_EQ(wheel_amount(-2, 0.5f, true), (std::pair<float, float>{80, -20}));
    EXPECT_EQ(wheel_amount(3, -7.5f, false), (std::pair<float, float>{-3, 7.5f}));

    EXPECT_EQ(key_event(Key::ArrowUp, "", "ArrowUp", true, false, false), (KeyEvent{Key::ArrowUp, true, false, false}));
    EXPECT_EQ(key_event(std::nullopt, "Я", "KeyZ", false, false, true), (KeyEvent{key_for_character(U'z'), false, false, true}));
    EXPECT_EQ(key_event(std::nullopt, "Я", "KeyZ", false, false, false), (KeyEvent{key_for_character(U'Я'), false, false, false}));
    EXPECT_EQ(key_event(std::nullopt, "Z", "KeyZ", true, false, true), (KeyEvent{key_for_character(U'Z'), true, false, true}));
    EXPECT_EQ(key_event(std::nullopt, "ß", "Minus", false, false, true), (KeyEvent{key_for_character(U'ß'), false, false, true}));
    EXPECT_EQ(key_event(std::nullopt, "", "ShiftLeft", true, false, false), std::nullopt);
}

}  // namespace
}  // namespace morvalet::views
