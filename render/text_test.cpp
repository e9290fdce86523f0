/*
 * Exercises the text stack through a Painter: caret stops from measure, wrap_lines, the
 * optical-size helpers, the runs and lines of layout, font fallback and draw_text. Each test gets
 * a fixture whose painter uses the system from testing::fresh_text_system() and appends to the
 * fixture's instance list. Most checks compare byte offsets, counts and orderings rather than
 * exact widths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/testing/shared_text_system.hpp"
#include "render/text_layout.hpp"

namespace morvalet::render {
namespace {

// Members initialise in declaration order, and painter takes references to instances and system,
// so both must stay declared above it.
struct TextTest : ::testing::Test {
    std::vector<Instance> instances;
    TextSystem& system = testing::fresh_text_system();
    Painter painter{{0, 0, 800, 600}, instances, system, 1, std::nullopt};
};

TEST_F(TextTest, MeasureOfNothing) {
    // NaN never equals 13, so only the first pass measures the empty string; the others measure
    // "ab" at 0, -1 and NaN, and every pass must still give the lone stop {0, 0}.
    for (float size : {13.0f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        std::string_view text = size == 13.0f ? "" : "ab";
        TextMeasure m = text::measure(painter, text, TextStyle::Ui, size);
        ASSERT_EQ(m.stops.size(), 1u);
        EXPECT_EQ(m.stops[0], (CaretStop{0, 0}));
        EXPECT_EQ(m.width, 0);
    }
}

TEST_F(TextTest, MeasureGivesOneStopPerCluster) {
    TextMeasure two = text::measure(painter, "ab", TextStyle::Ui, 13);
    ASSERT_EQ(two.stops.size(), 3u);
    EXPECT_EQ(two.stops[0].byte_offset, 0u);
    EXPECT_EQ(two.stops[1].byte_offset, 1u);
    EXPECT_EQ(two.stops[2].byte_offset, 2u);
    EXPECT_EQ(two.stops[0].x, 0);
    EXPECT_LT(two.stops[0].x, two.stops[1].x);
    EXPECT_LT(two.stops[1].x, two.stops[2].x);
    EXPECT_EQ(two.stops[2].x, two.width);

    // "e" with a combining acute accent is one cluster: no stop between them.
    TextMeasure mark = text::measure(painter, "e\xCC\x81x", TextStyle::Ui, 13);
    std::vector<std::uint64_t> offsets;
    for (const auto& stop : mark.stops) offsets.push_back(stop.byte_offset);
    // The accent takes two bytes, so the first cluster spans bytes 0 to 3 and "x" spans 3 to 4.
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 3, 4}));
}

// "ab " is bytes 0 to 2, the four letters bytes 3 to 10 and " cd" bytes 11 to 13, so one stop per
// boundary gives eleven offsets, listed in text order though the middle is drawn reversed.
TEST_F(TextTest, MeasureOfMixedDirectionsHasOneStopPerOffset) {
    // "ab " then Hebrew "שלום" (two bytes a letter) then " cd".
    const std::string text = "ab \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D cd";
    TextMeasure m = text::measure(painter, text, TextStyle::Ui, 13);
    std::vector<std::uint64_t> offsets;
    for (const auto& stop : m.stops) offsets.push_back(stop.byte_offset);
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 1, 2, 3, 5, 7, 9, 11, 12, 13, 14}));
    EXPECT_GT(m.width, 0);
    // The Hebrew run is set right to left: its first letter stands right of its second.
    EXPECT_GT(m.stops[3].x, m.stops[4].x);
    EXPECT_EQ(m.stops.back().x, m.width);
}

TEST_F(TextTest, WrapLines) {
    const std::string text = "alpha beta gamma";
    // A width of 0 or NaN leaves the text as a single line.
    EXPECT_EQ(text::wrap_lines(painter, text, TextStyle::Ui, 13, 0), std::vector<std::string>{text});
    EXPECT_EQ(text::wrap_lines(painter, text, TextStyle::Ui, 13, std::numeric_limits<float>::quiet_NaN()),
              std::vector<std::string>{text});
    // Adding 1 px to the measured width of "alpha beta" lets that pair fit while "gamma" wraps.
    float two_words = text::measure(painter, "alpha beta", TextStyle::Ui, 13).width;
    EXPECT_EQ(text::wrap_lines(painter, text, TextStyle::Ui, 13, two_words + 1),
              (std::vector<std::string>{"alpha beta", "gamma"}));
    // A word wider than the width keeps a line of its own.
    EXPECT_EQ(text::wrap_lines(painter, text, TextStyle::Ui, 13, 5),
              (std::vector<std::string>{"alpha", "beta", "gamma"}));
    // Line breaks in the text always break; the trailing no-break space and ideographic space go.
    EXPECT_EQ(text::wrap_lines(painter, "one\xC2\xA0\ntwo\xE3\x80\x80", TextStyle::Ui, 13, 500),
              (std::vector<std::string>{"one", "two"}));
}

// Traced through round(clamp(size, 14, 32)): 13 clamps to 14 and 14.4 rounds to 14, the default,
// so both are empty; 40 clamps to 32.
TEST_F(TextTest, OpticalSizeFollowsTheUiSize) {
    EXPECT_EQ(text::variation_settings(TextStyle::Ui, 13), "");
    EXPECT_EQ(text::variation_settings(TextStyle::Ui, 14.4f), "");
    EXPECT_EQ(text::variation_settings(TextStyle::Ui, 20), "\"opsz\" 20");
    EXPECT_EQ(text::variation_settings(TextStyle::Ui, 40), "\"opsz\" 32");
    EXPECT_EQ(text::variation_settings(TextStyle::Display, 11), "\"opsz\" 32");
    EXPECT_EQ(text::variation_settings(TextStyle::Mono, 20), "");
    EXPECT_EQ(text::optical_size(TextStyle::Ui, 14.5f), 15);  // halves away from zero
}

TEST_F(TextTest, MonoIsSpacedTighterAndUsesItsOwnFace) {
    // font_px and logical size are both 20, so the expected advance is 0.6 × 20 − 0.2 = 11.8 px,
    // and all four zeros must match.
    auto mono = text::layout(system, "0000", TextStyle::Mono, 20, 20);
    ASSERT_EQ(mono->lines.size(), 1u);
    ASSERT_EQ(mono->lines[0].runs.size(), 1u);
    const auto& run = mono->lines[0].runs[0];
    EXPECT_EQ(run.font_id, system.fonts.face_for(TextStyle::Mono).id);
    ASSERT_EQ(run.clusters.size(), 4u);
    // JetBrains Mono's digits advance 0.6 em; letter spacing takes 1 % of the size.
    EXPECT_NEAR(run.clusters[0].advance, 0.6f * 20 - 0.2f, 0.05f);
    EXPECT_FLOAT_EQ(run.clusters[0].advance, run.clusters[3].advance);
}

TEST_F(TextTest, CharactersTheFacesLackFallBackToSystemFonts) {
    TextMeasure m = text::measure(painter, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", TextStyle::Ui, 13);
    EXPECT_GT(m.width, 0);
    auto layout = text::layout(system, "a\xE6\x97\xA5", TextStyle::Ui, 13, 13);
    // One character the Ui face lacks after "a" splits the line into two runs, the second set in a
    // fallback face.
    ASSERT_EQ(layout->lines[0].runs.size(), 2u);
    EXPECT_NE(layout->lines[0].runs[1].font_id, system.fonts.face_for(TextStyle::Ui).id);
    painter.draw_text("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", {0, 0, 200, 20}, TextStyle::Ui, {1, 1, 1, 1}, 13);
    EXPECT_EQ(instances.size(), 3u);
}

TEST_F(TextTest, LinesOfALayout) {
    // The first line's bytes 0 to 5 are "one" plus both break bytes; the trailing \n ends the
    // second line without opening a third.
    auto layout = text::layout(system, "one\r\ntwo\n", TextStyle::Ui, 13, 13);
    ASSERT_EQ(layout->lines.size(), 2u);
    EXPECT_EQ(layout->lines[0].text_start, 0u);
    EXPECT_EQ(layout->lines[0].text_end, 5u);
    EXPECT_EQ(layout->lines[1].text_start, 5u);
    EXPECT_GT(layout->lines[0].ascent, 10);
    EXPECT_GT(layout->lines[0].descent, 2);
    // Ill-formed bytes are laid out, not refused.
    auto broken = text::layout(system, "a\xFF" "b", TextStyle::Ui, 13, 13);
    EXPECT_EQ(broken->lines.size(), 1u);
}

}  // namespace
}  // namespace morvalet::render
