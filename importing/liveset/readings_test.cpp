/*
 * Google Test cases for the readings. They cover decimal parsing with overflow and underflow, grid
 * positions and their limits, and the two decibel floors. They also check a parameter's value
 * taking priority over Manual, envelope lookup by target id with the event cap, and loop unrolling
 * with its piece limit. XML inputs come from the shared parse fixture.
 */
#include "importing/liveset/readings.hpp"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "importing/liveset/live_set_fixture_for_tests.hpp"

namespace morvalet::live_set {
namespace readings_test {

using testing::parse;

// Signs, exponents, inf and nan are accepted; leading blanks, doubled signs, a bare sign and
// trailing text are refused.
TEST(LiveSetNumbers, ReadDecimalFormsAndRefuseOtherText) {
    EXPECT_EQ(read_number("0.5"), 0.5);
    EXPECT_EQ(read_number("+2"), 2.0);
    EXPECT_EQ(read_number("-1e3"), -1000.0);
    EXPECT_TRUE(std::isinf(*read_number("inf")));
    EXPECT_TRUE(std::isnan(*read_number("nan")));
    // Beyond a double's range: infinite by the sign when too large, zero
    // when too small; a finite reading refuses the first.
    struct Case {
        const char* text;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Four hundred nines overflow a double, so this reads as infinity.
    const std::string nines(400, '9');
    for (const Case& c : {Case{"1e999", inf}, Case{"-1e999", -inf}, Case{"+1e999", inf}, Case{"0.001e312", inf},
                          Case{nines.c_str(), inf}, Case{"1e-999", 0.0}, Case{"-1e-999", 0.0},
                          Case{"1000e-330", 0.0}, Case{"0.0000001e-320", 0.0}, Case{"1e99999999999999999999", inf},
                          Case{"1e-99999999999999999999", 0.0}})
        EXPECT_EQ(read_number(c.text), c.value) << c.text;
    // read_finite refuses infinity, but underflow to zero is finite and kept.
    EXPECT_EQ(read_finite("1e999"), std::nullopt);
    EXPECT_EQ(read_finite("1e-999"), 0.0);
    for (const char* text : {"", "abc", "1.5x", " 1", "+-1", "++1", "+"}) EXPECT_EQ(read_number(text), std::nullopt) << text;
    EXPECT_EQ(read_finite(std::string_view("inf")), std::nullopt);
}

TEST(LiveSetPositions, LieOnTheGridAndAreReduced) {
    EXPECT_EQ(beats_to_position(0.5), rational::exact(1, 2));
    // One third times 96000 rounds to 32000, which reduces back to exactly 1/3.
    EXPECT_EQ(beats_to_position(1.0 / 3.0), rational::exact(1, 3));
    EXPECT_EQ(beats_to_position(-0.25), rational::exact(-1, 4));
    EXPECT_EQ(beats_to_position(0.0), units::Rational{});
    // Half a grid step rounds away from zero.
    EXPECT_EQ(beats_to_position(0.5 / 96000.0), rational::exact(1, 96000));
    // The bound is inclusive: 1e9 is kept while one beat more is refused.
    EXPECT_EQ(beats_to_position(1e9), rational::exact(1000000000, 1));
    EXPECT_EQ(beats_to_position(1'000'000'001.0), std::nullopt);
    EXPECT_EQ(beats_to_position(NAN), std::nullopt);
    EXPECT_EQ(beats_to_position(INFINITY), std::nullopt);
    EXPECT_EQ(position_from_zero(-0.5), std::nullopt);
}

TEST(LiveSetDecibels, FloorSilenceDifferentlyForFadersAndCurves) {
    EXPECT_EQ(fader_decibels(0.0), -120.0f);
    EXPECT_EQ(fader_decibels(1.0), 0.0f);
    EXPECT_NEAR(fader_decibels(0.5), -6.0206f, 1e-4);
    EXPECT_EQ(curve_point_decibels(0.0), -60.0);
    // 0.0001 is -80 dB, so the curve floor of -60 applies; the fader's -120 applies only at zero
    // or below.
    EXPECT_EQ(curve_point_decibels(0.0001), -60.0);
    EXPECT_EQ(curve_point_decibels(1.0), 0.0);
}

TEST(LiveSetParameters, TakeTheValueBeforeTheSongOverTheManualOne) {
    // The point at -63072000 lies before before_song and gives 0.5 over Manual's 0.8. The point at
    // -10 falls in the gap and is dropped, "x" fails to read, and CurveControl1X sets curved.
    auto before = parse(R"(<Volume><Manual Value="0.8"/><ArrangerAutomation><Events>
        <FloatEvent Time="-63072000" Value="0.5"/><FloatEvent Time="4" Value="0.25" CurveControl1X="0.5"/>
        <FloatEvent Time="-10" Value="0.9"/><FloatEvent Time="2" Value="0.1"/><FloatEvent Time="x" Value="1"/>
        </Events></ArrangerAutomation></Volume>)");
    const ParameterReading reading = read_parameter(before.root(), {});
    EXPECT_EQ(reading.value, 0.5);
    EXPECT_TRUE(reading.curved);
    const std::vector<std::pair<double, double>> sorted = {{2.0, 0.1}, {4.0, 0.25}};
    // Time 4 comes before time 2 in the document, so this checks the sort.
    EXPECT_EQ(reading.events, sorted);

    auto manual = parse(R"(<Volume><Manual Value="0.8"/></Volume>)");
    EXPECT_EQ(read_parameter(manual.root(), {}).value, 0.8);
}

TEST(LiveSetParameters, FollowTheTrackEnvelopeOfTheirTargetAndKeepAtMostTheLimit) {
    std::string envelope = R"(<Track><AutomationEnvelopes><Envelopes><AutomationEnvelope>
        <EnvelopeTarget><PointeeId Value="7"/></EnvelopeTarget><Automation><Events>)";
    // 20,001 points with falling times; the cap keeps times 20,000 down to 1 with values 0 to
    // 19,999, and drops time 0.
    for (int i = 0; i <= 20000; ++i)
        envelope += "<FloatEvent Time=\"" + std::to_string(20000 - i) + "\" Value=\"" + std::to_string(i) + "\"/>";
    envelope += R"(</Events></Automation></AutomationEnvelope></Envelopes></AutomationEnvelopes>
        <Pan><AutomationTarget Id="7"/><ArrangerAutomation><Events><FloatEvent Time="1" Value="1"/>
        </Events></ArrangerAutomation></Pan></Track>)";
    auto track = parse(envelope);
    const EnvelopeMap envelopes = read_envelopes(track.root());
    ASSERT_EQ(envelopes.size(), 1u);
    // Pan's own breakpoint at time 1 is ignored because target 7 is found in the envelope map.
    const ParameterReading reading = read_parameter(child_named(track.root(), "Pan"), envelopes);
    EXPECT_EQ(reading.target_id, "7");
    ASSERT_EQ(reading.events.size(), 20000u);
    // The first 20,000 in document order (times 20,000 down to 1), sorted.
    EXPECT_EQ(reading.events.front(), (std::pair{1.0, 19999.0}));
    EXPECT_EQ(reading.events.back(), (std::pair{20000.0, 0.0}));
}

TEST(LiveSetLoops, UnrollIntoPieces) {
    struct Case {
        ClipLoopTiming timing;
        std::vector<ClipSegment> pieces;
    };
    const Case cases[] = {
        {{true, 0, 4, 10, 2}, {{0, 2, 4}, {2, 0, 4}, {6, 0, 4}}},
        {{false, 0, 4, 10, 2}, {{0, 2, 12}}},
        {{true, 0, 4, 3, 6}, {{0, 6, 9}}},  // content starts after the loop
        {{true, 4, 4, 3, 1}, {{0, 1, 4}}},  // empty loop: played up to its end
        {{true, 4, 4, 0, 1}, {}},
        {{true, 0, 1, 0, 0}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(unroll_clip_loop(c.timing), c.pieces);

    // A one-beat loop over 20,000 beats fills the limit exactly; one beat more refuses the whole
    // clip.
    EXPECT_EQ(unroll_clip_loop({true, 0, 1, 20000, 0})->size(), 20000u);
    EXPECT_EQ(unroll_clip_loop({true, 0, 1, 20001, 0}), std::nullopt);
    // A loop too short to move the position on still ends at the limit.
    EXPECT_EQ(unroll_clip_loop({true, 0, 1e-300, 1, 0}), std::nullopt);
}

}  // namespace readings_test
}  // namespace morvalet::live_set
