/*
 * Checks the inspector's value functions with fixed cases: the text under each kind of knob, the
 * plug-in text cache's cycle of asking and then reading an answer, the range checks that turn a
 * value into an edit or refuse it, and how the value widget's reports become gesture and edit
 * actions. Each test calls the functions directly. The tests for ordinary knobs pass a null cache
 * to value_text, while the plug-in tests give it a real KnobTextCache. Answers are put into that
 * cache by hand with insert, so the tests never talk to a plug-in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "views/inspector/values.hpp"
#include "views/testing/script.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/knob_text_cache.hpp"

namespace morvalet::inspector {
namespace values_test {

using model::DeviceKind;
using views::testing::ActionsAre;

// Shared ids for every test: the track that edits are aimed at and the device that owns each
// parameter and send knob.
const ObjectId track{1, 2};
const ObjectId device{1, 20};

// Dereferences the result of from_text without checking it, so each key passed here must be a name
// that ParameterName accepts.
ControlTarget parameter(DeviceKind kind, std::string_view key) {
    return ControlTarget::of_parameter(kind, device, *ParameterName::from_text(key));
}

// An empty expected text marks a value that gets no text: volume above its range (12.04), a NaN
// pan and the waveform knob. Volume at -60 reads as minus infinity, and a pan of -0.004 is close
// enough to zero to read as centre.
TEST(ValueText, WritesEachUnitWithAPoint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        ControlTarget target;
        double value;
        std::string text;
    };
    const Case cases[] = {
        {ControlTarget::volume(), -60, "-\u221e dB"},
        {ControlTarget::volume(), -6, "-6.0 dB"},
        {ControlTarget::volume(), 12.04, ""},
        {ControlTarget::send(device), -3.0, "-3.0 dB"},
        {ControlTarget::pan(), -0.004, "C"},
        {ControlTarget::pan(), -0.25, "25 L"},
        {ControlTarget::pan(), 1.0, "100 R"},
        {ControlTarget::pan(), nan, ""},
        {parameter(DeviceKind::synth, "cutoff"), 1800, "1.8 kHz"},
        {parameter(DeviceKind::synth, "cutoff"), 440, "440 Hz"},
        {parameter(DeviceKind::synth, "attack"), 0.005, "5 ms"},
        {parameter(DeviceKind::synth, "attack"), 1.5, "1.50 s"},
        {parameter(DeviceKind::synth, "resonance"), 0.25, "25 %"},
        {parameter(DeviceKind::compressor, "ratio"), 4, "4.0:1"},
        {parameter(DeviceKind::synth, "detune"), 8, "8 ct"},
        {parameter(DeviceKind::synth, "filter-envelope-octaves"), 2, "2.0 oct"},
        {parameter(DeviceKind::synth, "waveform"), 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(value_text(c.target, nullptr, c.value), c.text) << c.value;
}

// Asking twice for the same device, index and value queues only one request. take_wanted hands
// back that single entry, carrying the index 7 taken from the key "p7". Once an answer is inserted
// for the same value, it replaces the two-decimal fallback.
TEST(ValueText, APluginKnobAsksOnceAndThenReadsThePluginsText) {
    studio::KnobTextCache cache;
    const ControlTarget knob = parameter(DeviceKind::plugin, "p7");
    EXPECT_EQ(value_text(knob, &cache, 0.5), "0.50");
    EXPECT_EQ(value_text(knob, &cache, 0.5), "0.50");
    const std::vector<studio::WantedKnobText> wanted = cache.take_wanted();
    ASSERT_EQ(wanted.size(), 1u);
    EXPECT_EQ(wanted[0], (studio::WantedKnobText{device, 7, 0.5}));
    cache.insert(device, 7, 0.5, "half way");
    EXPECT_EQ(value_text(knob, &cache, 0.5), "half way");
}

// What real plug-ins answer: bare numbers with six decimals, with or without
// a unit, beside words of their own.
TEST(ValueText, APluginsBareNumberShowsTwoDecimalsAndItsOwnWordsStay) {
    const ControlTarget knob = parameter(DeviceKind::plugin, "p7");
    const struct {
        const char* told;
        const char* shown;
    } cases[] = {
        {"10.000000", "10.00"},         {"-45.000000", "-45.00"},     {"6.666667", "6.67"},
        {"80.000000 ms", "80.00 ms"},   {"+3.141593 dB", "3.14 dB"},  {"1024", "1024"},
        {"0.5", "0.5"},                 {"-12.0 dB", "-12.0 dB"},     {"VocalLeveller", "VocalLeveller"},
        {"1.000000x", "1.000000x"},     {"1/4.000000", "1/4.000000"}, {"-inf dB", "-inf dB"},
        {"12.345e3", "12.345e3"},       {".500000", ".500000"},
    };
    for (const auto& c : cases) {
        studio::KnobTextCache cache;
        cache.insert(device, 7, 0.25, c.told);
        EXPECT_EQ(value_text(knob, &cache, 0.25), c.shown) << c.told;
    }
}

// A plug-in knob has no range here, so even 1e6 makes an edit. A detune of 8.4 is still accepted,
// and the ChangeSetting it makes carries 8.
TEST(EditForValue, RefusesValuesTheEditWouldNotAccept) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(edit_for_value(ControlTarget::volume(), track, 12.5));
    EXPECT_FALSE(edit_for_value(ControlTarget::volume(), track, inf));
    EXPECT_TRUE(edit_for_value(ControlTarget::volume(), track, -60));
    EXPECT_FALSE(edit_for_value(ControlTarget::pan(), track, 1.2));
    EXPECT_FALSE(edit_for_value(ControlTarget::send(device), track, -61));
    EXPECT_FALSE(edit_for_value(parameter(DeviceKind::synth, "cutoff"), track, 20001));
    EXPECT_FALSE(edit_for_value(parameter(DeviceKind::synth, "waveform"), track, 1));
    EXPECT_TRUE(edit_for_value(parameter(DeviceKind::plugin, "p3"), track, 1e6));

    const auto detune = edit_for_value(parameter(DeviceKind::synth, "detune"), track, 8.4);
    ASSERT_TRUE(detune);
    const auto& setting = std::get<command::edit::ChangeSetting>(*detune);
    EXPECT_EQ(*setting.value.as_number(), 8);
}

// The refused Set of 1.2 returns false and pushes nothing, so the five actions are: the begin at
// 0, one action for each Changed at 1 and 2 (including 12.5, which edit_for_value would refuse),
// the end at 3 and the edit from the pan Set at 4.
TEST(ApplyValueOutcome, ADragIsOneGestureAndASetValueOneEdit) {
    std::vector<studio::Action> actions;
    apply_value_outcome(widgets::ValueEvent::DragBegan, ControlTarget::volume(), track, -3, actions);
    apply_value_outcome(widgets::ValueEvent::Changed, ControlTarget::volume(), track, 12.5, actions);
    apply_value_outcome(widgets::ValueEvent::Changed, ControlTarget::volume(), track, 2, actions);
    apply_value_outcome(widgets::ValueEvent::DragEnded, ControlTarget::volume(), track, 2, actions);
    EXPECT_FALSE(apply_value_outcome(widgets::ValueEvent::Set, ControlTarget::pan(), track, 1.2, actions));
    EXPECT_TRUE(apply_value_outcome(widgets::ValueEvent::Set, ControlTarget::pan(), track, 0.5, actions));
    EXPECT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[0].kind(), studio::Action::Kind::Gesture);
    EXPECT_TRUE(std::holds_alternative<studio::GestureStep::Begin>(std::get<studio::Action::Gesture>(actions[0].value).step.value));
    EXPECT_TRUE(std::holds_alternative<studio::GestureStep::End>(std::get<studio::Action::Gesture>(actions[3].value).step.value));
    EXPECT_EQ(actions[4].kind(), studio::Action::Kind::Edit);
}

}  // namespace values_test
}  // namespace morvalet::inspector
