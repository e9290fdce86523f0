/*
 * Checks FeederPlanSource against a FeederTables it only points to, so entries added after the
 * source is built show up in its later answers. The first test moves each query from empty tables
 * to filled ones and counts allocations. The next two cover plug-ins: each call builds a new
 * blueprint whose type follows the bridge, so a restarted plug-in changes the compiled plan. The
 * last test lists unplayable audio among clips built with edge-case offsets and gains.
 */
#include "playback/feeder_source.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/allocation_counter_for_tests.hpp"
#include "model/device.hpp"
#include "playback/bridges_for_tests.hpp"
#include "playback/plan/changes.hpp"
#include "playback/plan/compile.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "plugins/processor.hpp"

namespace morvalet::feeder {
namespace {

using plan::StretchMode;
using plan::testing::hash_of;
using plan::testing::r;
using plan::testing::Song;

// Empty tables give rate 0, Tonal, not prepared, no instrument, no kernel and not ready, the
// defaults the header promises.
TEST(FeederPlanSource, AnswersFromItsTablesWithTheDefaultsOfWhatItLacks) {
    FeederTables tables;
    const FeederPlanSource source(tables);
    const auto h = hash_of(1);
    const plan::PreparedKey key{h, 2'000'000, 0, StretchMode::Rhythmic, false};
    EXPECT_EQ(source.recording_rate(h), 0u);
    EXPECT_EQ(source.stretch_mode(h), StretchMode::Tonal);
    EXPECT_FALSE(source.is_prepared(key));
    EXPECT_EQ(source.sampled_instrument(3), nullptr);
    EXPECT_EQ(source.plugin_kernel({1, 1}), nullptr);
    EXPECT_FALSE(source.plugin_ready({1, 1}));

    // An entry still decoding carries 44100 yet answers 0, so the rate is given only through the
    // loaded flag; an unready prepared entry likewise counts as not prepared.
    tables.recordings[h] = {false, 44100};  // still decoding
    tables.prepared[key] = {false};
    EXPECT_EQ(source.recording_rate(h), 0u);
    EXPECT_FALSE(source.is_prepared(key));
    tables.recordings[h] = {true, 44100};
    tables.prepared[key] = {true};
    tables.stretch_modes[h] = StretchMode::Rhythmic;
    // Indexing instruments[3] creates the entry, so setting any field is enough to make instrument
    // 3 present.
    tables.instruments[3].release_level = 0.5f;
    EXPECT_EQ(source.recording_rate(h), 44100u);
    EXPECT_TRUE(source.is_prepared(key));
    // This key differs from `key` only in stretch mode, so a ready entry matches on the whole key,
    // not on the recording alone.
    EXPECT_FALSE(source.is_prepared({h, 2'000'000, 0, StretchMode::Tonal, false}));
    EXPECT_EQ(source.stretch_mode(h), StretchMode::Rhythmic);
    // The answer is the table's own element, not a copy, so the plan sees the instrument as the
    // table grows it.
    EXPECT_EQ(source.sampled_instrument(3), &tables.instruments.at(3));

    // Every answer but a plug-in's blueprint is a lookup that allocates
    // nothing.
    base::testing::AllocationScope scope;
    (void)source.sampled_instrument(3);
    (void)source.recording_rate(h);
    (void)source.stretch_mode(h);
    (void)source.is_prepared(key);
    (void)source.plugin_kernel({1, 1});
    (void)source.plugin_ready({1, 1});
    // plugin_kernel is asked about a device with no entry here, so it too allocates nothing; only
    // a running plug-in gets a newly built blueprint.
    EXPECT_EQ(scope.count(), base::testing::no_allocations);
}

TEST(FeederPlanSource, GivesARunningPluginANewBlueprintOfOneTypePerBridge) {
    // Two bridges started the same way show that blueprint type follows the bridge instance, not
    // the kind of plug-in.
    const auto bridge = playback_testing::started_bridge("normal");
    const auto restarted = playback_testing::started_bridge("normal");
    ASSERT_TRUE(bridge && restarted);
    FeederTables tables;
    const FeederPlanSource source(tables);
    const model::ObjectId device{1, 7};
    // A starting entry, not running and with no bridge, is neither ready nor given a kernel.
    tables.plugins[device] = {false, nullptr};  // starting
    EXPECT_FALSE(source.plugin_ready(device));
    EXPECT_EQ(source.plugin_kernel(device), nullptr);

    tables.plugins[device] = {true, bridge};
    EXPECT_TRUE(source.plugin_ready(device));
    const auto first = source.plugin_kernel(device);
    const auto second = source.plugin_kernel(device);
    ASSERT_TRUE(first && second);
    // Every call builds a fresh blueprint, so the pointers differ while same_type still holds for
    // one bridge.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->same_type(*second));
    const auto* blueprint = dynamic_cast<const processor::PluginBlueprint*>(first.get());
    ASSERT_NE(blueprint, nullptr);
    EXPECT_EQ(blueprint->plugin(), bridge);
    // Zero patience: playback never waits on the plug-in.
    EXPECT_EQ(blueprint->patience(), std::chrono::nanoseconds::zero());

    tables.plugins[device] = {true, restarted};
    // The same device over the restarted bridge yields a blueprint of another type.
    EXPECT_FALSE(source.plugin_kernel(device)->same_type(*first));
}

// Through the compiler: recompiling with the same bridge gives Unchanged, while a restarted bridge
// makes changes() report Replace.
TEST(FeederPlanSource, APluginStartedAgainReplacesThePlanItPlays) {
    const auto bridge = playback_testing::started_bridge("normal");
    const auto restarted = playback_testing::started_bridge("normal");
    ASSERT_TRUE(bridge && restarted);
    Song song;
    const auto track = song.track();
    model::PluginIdentity identity;
    identity.name = "Fake Synth";
    identity.id = "fake.synth";
    identity.instrument = true;
    auto plugin = *device::new_plugin(song.next(), track, model::OrderKey::middle(), identity);
    // The device must be in the record for the compiled track to get an instrument.
    song.record.devices.emplace(plugin.id, plugin);

    FeederTables tables;
    tables.plugins[plugin.id] = {true, bridge};
    const FeederPlanSource source(tables);
    const plan::PlaybackPlan before = plan::compile(song.record, source);
    ASSERT_TRUE(before.tracks.at(0).instrument);
    EXPECT_TRUE(std::holds_alternative<plan::plan_change::Unchanged>(
        plan::changes(before, plan::compile(song.record, source))));
    tables.plugins[plugin.id] = {true, restarted};
    EXPECT_TRUE(std::holds_alternative<plan::plan_change::Replace>(
        plan::changes(before, plan::compile(song.record, source))));
}

// Of offsets 0, -1, 5 and gains NaN, 0, infinity, -120, only the negative offset and the two
// non-finite gains are listed; -120 is finite and stays out.
TEST(UnplayableClips, ListsAudioWithANegativePlaceOrALevelThatIsNotANumber) {
    Song song;
    const auto track = song.track();
    auto clip_of = [&](std::int64_t offset, float gain, const char* name) {
        model::AudioReferenceRecord audio;
        audio.recording = hash_of(1);
        audio.offset = offset;
        audio.gain = gain;
        const auto clip = song.clip(track, model::ContentRecord{audio}, r(0), r(1));
        song.record.clips.at(clip).name = name;
        return clip;
    };
    const auto nan = clip_of(0, std::numeric_limits<float>::quiet_NaN(), "Not a number");
    clip_of(0, 0, "Plain");
    const auto negative = clip_of(-1, 0, "Before the start");
    const auto loud = clip_of(5, std::numeric_limits<float>::infinity(), "Endless");
    clip_of(5, -120, "Quiet");
    // A notes clip is not audio and must not be listed.
    song.notes(track, {}, r(0), r(1));
    const auto listed = unplayable_clips(song.record);
    std::vector<prepared::NamedClip> wanted{
        {nan, "Not a number"}, {negative, "Before the start"}, {loud, "Endless"}};
    // Clip order is the order of clip ids, so the expected list is sorted the same way before
    // comparing.
    std::sort(wanted.begin(), wanted.end(),
              [](const auto& a, const auto& b) { return a.clip < b.clip; });
    EXPECT_EQ(listed, wanted);
}

}  // namespace
}  // namespace morvalet::feeder
