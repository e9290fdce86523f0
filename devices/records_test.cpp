/*
 * Checks how stored parameter values become kernel values, the numbered order of synth and reverb
 * settings, how pitches map to live keys and survive a note event, the note ids and noise of the
 * event context, and that the effect table and its lookups agree with each other and the
 * catalogue.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "devices/catalogue/catalogue.hpp"
#include "devices/effect.hpp"
#include "devices/instrument_settings.hpp"
#include "devices/kernel_value.hpp"
#include "devices/note_event.hpp"
#include "devices/process_context.hpp"
#include "model/parameter_value.hpp"

namespace morvalet::devices {
namespace {

using catalogue::DeviceKind;
using model::ParameterValue;

// A key the catalogue does not know is reported as a failure naming the key.
const catalogue::ParameterDescription& described(DeviceKind kind, std::string_view key) {
    const catalogue::ParameterDescription* found = catalogue::parameter(kind, key);
    if (found == nullptr) ADD_FAILURE() << key;
    return *found;
}

TEST(KernelValueOf, StoredValuesBecomeNumbersChoiceIndicesAndToggles) {
    auto number = kernel_value(described(DeviceKind::filter, "frequency"), ParameterValue::number(440.0));
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(number->kind, KernelValueKind::number);
    EXPECT_EQ(number->number, 440.0);

    auto shape = kernel_value(described(DeviceKind::filter, "shape"), ParameterValue::choice("notch"));
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(shape->kind, KernelValueKind::choice);
    // A choice becomes its index in the parameter's list of choices, which puts notch at 3.
    EXPECT_EQ(shape->choice, 3u);

    auto mono = kernel_value(described(DeviceKind::utility, "mono"), ParameterValue::toggle(true));
    ASSERT_TRUE(mono.has_value());
    EXPECT_EQ(mono->kind, KernelValueKind::toggle);
    EXPECT_TRUE(mono->toggle);
}

// Each case must give no value: a kind the parameter does not take, a choice missing from its
// list, a synth preset of none, or a ducker source with no track.
TEST(KernelValueOf, MismatchesUnlistedChoicesAndTrackSourcesGiveNone) {
    EXPECT_FALSE(kernel_value(described(DeviceKind::filter, "frequency"), ParameterValue::toggle(true)));
    EXPECT_FALSE(kernel_value(described(DeviceKind::filter, "shape"), ParameterValue::choice("wobble")));
    EXPECT_FALSE(kernel_value(described(DeviceKind::filter, "shape"), ParameterValue::number(1.0)));
    EXPECT_FALSE(kernel_value(described(DeviceKind::utility, "mono"), ParameterValue::choice("on")));
    EXPECT_FALSE(kernel_value(described(DeviceKind::synth, "preset"), ParameterValue::choice("none")));
    EXPECT_FALSE(kernel_value(described(DeviceKind::ducker, "source"), ParameterValue::track(std::nullopt)));
}

// The waveform travels as a choice index and the other nine as numbers, numbered 101 to 110 in
// this order; values[0] is never read.
TEST(InstrumentSettings, SynthAndReverbSettingsInKernelOrder) {
    SynthSettings synth;
    synth.waveform = 2;
    synth.cutoff = 1800;
    synth.resonance = 0.25f;
    synth.filter_envelope = 2400;
    synth.attack = 0.005;
    synth.decay = 0.3;
    synth.sustain = 0.5f;
    synth.release = 0.4;
    synth.detune = -8;
    synth.level = 0.75f;
    const auto list = synth_device_settings(synth);
    ASSERT_EQ(list.size(), 10u);
    const std::uint32_t numbers[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
    const double values[] = {0, 1800, 0.25, 2400, 0.005, 0.3, 0.5, 0.4, -8, 0.75};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(list[i].number, numbers[i]);
        if (i == 0) {
            EXPECT_EQ(list[i].value.kind, KernelValueKind::choice);
            EXPECT_EQ(list[i].value.choice, 2u);
        } else {
            EXPECT_EQ(list[i].value.kind, KernelValueKind::number);
            EXPECT_EQ(list[i].value.number, values[i]) << numbers[i];
        }
    }

    // The aggregate's field order differs from the kernel's: its third field goes out first, as
    // 301.
    const auto reverb = reverb_device_settings({2.5, 0.02, 0.3f, 0.5f});
    ASSERT_EQ(reverb.size(), 4u);
    EXPECT_EQ(reverb[0].number, 301u);
    // 0.3f widened to double is not exactly 0.3, so this one is compared as a float; 0.5f is
    // exact.
    EXPECT_FLOAT_EQ(reverb[0].value.number, 0.3);
    EXPECT_EQ(reverb[1].number, 302u);
    EXPECT_EQ(reverb[1].value.number, 2.5);
    EXPECT_EQ(reverb[2].number, 303u);
    EXPECT_EQ(reverb[2].value.number, 0.02);
    EXPECT_EQ(reverb[3].number, 304u);
    EXPECT_EQ(reverb[3].value.number, 0.5);
}

TEST(NoteEvents, OnlyKeysZeroTo127ArePlayedLive) {
    struct Case {
        std::int32_t pitch;
        std::optional<std::uint8_t> key;
    };
    // key_of_pitch floors: 99 gives key 0, 12799 gives 127, and 12800 gives 128, out of range; the
    // int32 extremes give keys far outside 0..127.
    const Case cases[] = {
        {6900, 69},   {0, 0},       {99, 0},          {12799, 127},
        {12800, std::nullopt},      {-1, std::nullopt}, {-100, std::nullopt},
        {std::numeric_limits<std::int32_t>::min(), std::nullopt},
        {std::numeric_limits<std::int32_t>::max(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(live_key(c.pitch), c.key) << c.pitch;
        // The pitch must survive the bit cast into value and back.
        EXPECT_EQ(live_key(NoteEvent::note_on(c.pitch, 1.0f).pitch()), c.key);
    }
    EXPECT_EQ(key_of_pitch(-1), -1);
    EXPECT_EQ(key_of_pitch(-101), -2);
}

TEST(NoteEvents, ValueCarriesPitchOrBend) {
    const NoteEvent off = NoteEvent::note_off(-250);
    EXPECT_EQ(off.kind, NoteEventKind::note_off);
    EXPECT_EQ(off.pitch(), -250);
    const NoteEvent bend = NoteEvent::pitch_bend(-1.5f);
    EXPECT_EQ(bend.kind, NoteEventKind::pitch_bend);
    EXPECT_EQ(bend.bend(), -1.5f);
    EXPECT_TRUE(NoteEvent::sustain_pedal(true).pedal_down);
    EXPECT_EQ(static_cast<int>(NoteEvent::end_sequenced_notes().kind), 5);
}

TEST(EventContext, NoteIdsStartAtOneAndNoiseIsXorshift32) {
    EventContext context;
    // next_note_id starts at 0 and is incremented before it is returned.
    EXPECT_EQ(context.take_note_id(), 1u);
    EXPECT_EQ(context.take_note_id(), 2u);
    // From 1: 1 ^ (1 << 13) = 8193, 8193 >> 17 is 0, and 8193 ^ (8193 << 5) = 8193 + 262176 =
    // 270369.
    context.noise_state = 1;
    EXPECT_EQ(context.next_noise(), 270369u);  // xorshift32 (13, 17, 5) from 1
    EXPECT_EQ(context.noise_state, 270369u);
    // With no SampleLookup set, sample gives null for any id.
    EXPECT_EQ(context.sample(5), nullptr);  // no samples held
}

TEST(EffectTable, TenEffectsWithTheirTypeNamesAndMeters) {
    const std::set<DeviceKind> metered{DeviceKind::compressor, DeviceKind::gate, DeviceKind::ducker,
                                       DeviceKind::limiter};
    std::set<std::string_view> names;
    for (const EffectDescription& effect : effect_table()) {
        // Exactly the four listed kinds carry a meter.
        EXPECT_EQ(effect.has_meter, metered.contains(effect.device_kind));
        EXPECT_EQ(effect_of_device(effect.device_kind), effect.kind);
        // describe_effect must hand back the table's own entry, so addresses are compared.
        EXPECT_EQ(&describe_effect(effect.kind), &effect);
        EXPECT_TRUE(effect.kernel_type_name.starts_with("devices::"));
        EXPECT_TRUE(effect.kernel_type_name.ends_with("Kernel"));
        names.insert(effect.kernel_type_name);
        // Every effect is an effect in the catalogue.
        EXPECT_EQ(catalogue::is_effect(effect.device_kind), true);
    }
    // The table must yield effect_count distinct kernel type names.
    EXPECT_EQ(names.size(), effect_count);
    EXPECT_EQ(describe_effect(EffectKind::compressor).kernel_type_name, "devices::compressor::CompressorKernel");
    EXPECT_EQ(describe_effect(EffectKind::equalizer).kernel_type_name, "devices::equalizer::EqualizerKernel");
    // Instruments, the reverb, the plug-in and the undefined kind 200 map to no effect.
    for (DeviceKind kind : {DeviceKind::synth, DeviceKind::drums, DeviceKind::sampler, DeviceKind::reverb,
                            DeviceKind::plugin, static_cast<DeviceKind>(200)}) {
        EXPECT_FALSE(effect_of_device(kind).has_value());
    }
}

}  // namespace
}  // namespace morvalet::devices
