/*
 * Tests what changes() reports when a compiled song is compiled again after an edit.
 * Fixture::after compiles the song before and after the edit with the same FakeSource, so only the
 * edit can make the two plans differ. Structural edits are expected to give Replace, mixing edits
 * Mix, and note edits Tracks, with a Mix riding along when both kinds change. Further tests check
 * that a plug-in is compared by blueprint identity, that changes() allocates no more than the
 * copies it returns, and that settings compare by id, kind and value.
 */
#include "playback/plan/changes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/allocation_counter_for_tests.hpp"
#include "playback/plan/compile.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::plan {
namespace {

using model::DeviceKind;
using model::ObjectId;
using model::ParameterValue;
using testing::FakeSource;
using testing::r;
using testing::Song;

// Two tracks with notes and a send; a synth and a delay on the lead, a
// drive and a chorus on the pad.
struct Fixture {
    Song song;
    // first_note is the only id kept for a note, so edits find the note by searching every content
    // for it.
    ObjectId lead, pad, delay, drive, chorus, send, first_note;
    Fixture() {
        lead = song.track();
        pad = song.track();
        song.device(lead, DeviceKind::synth);
        delay = song.device(lead, DeviceKind::delay).id;
        drive = song.device(pad, DeviceKind::drive).id;
        chorus = song.device(pad, DeviceKind::chorus).id;
        send = song.send(lead, pad, -6);
        model::NoteRecord n;
        n.start = r(0);
        n.length = r(1);
        song.notes(lead, {n}, r(0), r(4));
        song.notes(pad, {n}, r(0), r(4));
        // This takes the first note of the content that sorts first in the contents map; the
        // Tracks test below expects that content to belong to the lead.
        first_note = song.record.contents.begin()->second.notes()->begin()->first;
    }
    // The edit runs on a copy, so the fixture's song stays as built and after() can be called
    // again on the same fixture.
    PlanChange after(const std::function<void(Song&)>& edit) {
        const FakeSource source;
        const PlaybackPlan before = compile(song.record, source);
        Song edited = song;
        edit(edited);
        return changes(before, compile(edited.record, source));
    }
};

TEST(PlanChanges, TheFirstPlanReplacesAndAnUnchangedSongChangesNothing) {
    Fixture f;
    const PlaybackPlan plan = compile(f.song.record, FakeSource{});
    // With no old plan there is nothing to compare against, so the result must be Replace.
    EXPECT_TRUE(std::holds_alternative<plan_change::Replace>(changes(std::nullopt, plan)));
    EXPECT_TRUE(std::holds_alternative<plan_change::Unchanged>(f.after([](Song&) {})));
}

TEST(PlanChanges, StructuralEditsReplaceThePlan) {
    // Each edit receives the fixture to reach its ids, and the loop builds a fresh Fixture for
    // each edit so that no edit carries over into the next one.
    const std::pair<const char*, std::function<void(Fixture&, Song&)>> edits[] = {
        {"metronome", [](Fixture&, Song& s) { s.record.metronome = true; }},
        {"tempo", [](Fixture&, Song& s) { s.record.tempo_map = tempo_map::from_tempo(100); }},
        {"tempo change", [](Fixture&, Song& s) { s.tempo_change(r(8), 90); }},
        {"loop", [](Fixture&, Song& s) { s.record.loop_range.end = r(16); }},
        {"loop off", [](Fixture&, Song& s) { s.record.loop_enabled = false; }},
        {"time signature", [](Fixture&, Song& s) { s.record.time_signature.beats_per_bar = 3; }},
        {"new track", [](Fixture&, Song& s) { s.track(); }},
        {"removed track", [](Fixture& f, Song& s) { s.record.tracks.erase(f.pad); }},
        {"new effect", [](Fixture& f, Song& s) { s.device(f.pad, DeviceKind::chorus); }},
        {"send destination",
         [](Fixture& f, Song& s) { s.record.sends.at(f.send).to = s.record.master; }},
        {"group", [](Fixture& f, Song& s) { s.at(f.pad).parent = f.lead; }},
        {"effects swapped",
         [](Fixture& f, Song& s) {
             // Both devices stay on the pad; swapping their order keys only reverses the chain,
             // from drive then chorus to chorus then drive, which is still a structural change.
             std::swap(s.record.devices.at(f.drive).order, s.record.devices.at(f.chorus).order);
         }},
    };
    for (const auto& [name, edit] : edits) {
        Fixture f;
        EXPECT_TRUE(std::holds_alternative<plan_change::Replace>(f.after([&](Song& s) {
            edit(f, s);
        }))) << name;
    }
}

TEST(PlanChanges, MixingEditsSendOnlyTheMix) {
    const std::pair<const char*, std::function<void(Fixture&, Song&)>> edits[] = {
        {"volume", [](Fixture& f, Song& s) { s.at(f.pad).mixer.volume = -3; }},
        {"mute", [](Fixture& f, Song& s) { s.at(f.pad).mixer.muted = true; }},
        {"send level", [](Fixture& f, Song& s) { s.record.sends.at(f.send).level = 0; }},
        {"master volume", [](Fixture&, Song& s) { s.at(s.record.master).mixer.volume = -1; }},
        {"effect setting",
         [](Fixture& f, Song& s) {
             // A device setting is a mixing value, so changing it must not rebuild the device.
             s.set(s.record.devices.at(f.delay), "feedback", ParameterValue::number(0.7));
         }},
    };
    for (const auto& [name, edit] : edits) {
        Fixture f;
        const PlanChange change = f.after([&](Song& s) { edit(f, s); });
        ASSERT_TRUE(std::holds_alternative<plan_change::Mix>(change)) << name;
    }
    Fixture f;
    // The test expects a volume of -60 to map to a gain of exactly 0.
    const auto change = f.after([&](Song& s) { s.at(f.pad).mixer.volume = -60; });
    const MixState& mix = std::get<plan_change::Mix>(change).mix;
    ASSERT_EQ(mix.tracks.size(), 2u);
    // Mix tracks come in track order, so index 1 is expected to be the pad, the second track
    // created.
    EXPECT_EQ(mix.tracks[1].key, track_key(f.pad));
    EXPECT_EQ(mix.tracks[1].gain, 0.0f);
    // The lead's synth supplies the instrument values and its delay is the single chain entry;
    // these sizes pin how many settings each compiled spec carries.
    EXPECT_EQ(mix.tracks[0].instrument_values.size(), 10u);
    ASSERT_EQ(mix.tracks[0].chain_values.size(), 1u);
    EXPECT_EQ(mix.tracks[0].chain_values[0].size(), 5u);
}

TEST(PlanChanges, ContentEditsSendTheChangedTracks) {
    Fixture f;
    // The note is looked up by id in every content, because the fixture does not record which
    // content holds it.
    auto move_note = [&](Song& s) {
        for (auto& [id, content] : s.record.contents)
            if (auto* notes = content.notes(); notes && notes->contains(f.first_note))
                notes->at(f.first_note).start = r(1);
    };
    PlanChange change = f.after(move_note);
    ASSERT_TRUE(std::holds_alternative<plan_change::Tracks>(change));
    const auto& tracks = std::get<plan_change::Tracks>(change);
    // Only the lead's copy comes back, and mix stays empty because no mixing value changed.
    ASSERT_EQ(tracks.changed.size(), 1u);
    EXPECT_EQ(tracks.changed[0].key, track_key(f.lead));
    EXPECT_EQ(tracks.changed[0].notes.at(0).start, r(1));
    EXPECT_FALSE(tracks.mix);

    // A note move and a pan change together still give Tracks, now with the mix attached.
    change = f.after([&](Song& s) {
        move_note(s);
        s.at(f.lead).mixer.pan = 0.5f;
    });
    ASSERT_TRUE(std::holds_alternative<plan_change::Tracks>(change));
    const auto& with_mix = std::get<plan_change::Tracks>(change);
    ASSERT_TRUE(with_mix.mix);
    EXPECT_EQ(with_mix.mix->tracks.at(0).pan, 0.5f);
}

// Of one type per bridge, as a bridged plug-in's blueprint is.
class BridgedBlueprint final : public devices::Blueprint {
public:
    explicit BridgedBlueprint(std::shared_ptr<int> bridge) : bridge_(std::move(bridge)) {}
    void fmt(std::string& out) const override { out += "BridgedBlueprint"; }
    std::unique_ptr<devices::Kernel> build(std::uint32_t, std::size_t) const override {
        return nullptr;
    }
    bool same_type(const devices::Blueprint& other) const override {
        const auto* bridged = dynamic_cast<const BridgedBlueprint*>(&other);
        // The comparison is on the shared_ptr itself and not on the int it points to, so a new
        // bridge holding the same value 1 still counts as a different type.
        return bridged && bridged->bridge_ == bridge_;
    }
    devices::TypeIdentity as_any() const override { return typeid(BridgedBlueprint); }

private:
    std::shared_ptr<int> bridge_;
};

TEST(PlanChanges, APluginStartedAgainReplacesThePlan) {
    Song song;
    const auto track = song.track();
    model::PluginIdentity identity;
    identity.name = "Echoes";
    identity.id = "echoes";
    identity.knobs = {{.name = "Mix", .id = 3}};
    auto plugin = *device::new_plugin(song.next(), track, model::OrderKey::middle(), identity);
    song.record.devices.emplace(plugin.id, plugin);

    // first and same_bridge share one bridge and should compare unchanged; restarted gets a new
    // bridge with an equal value and should force Replace.
    const auto bridge = std::make_shared<int>(1);
    FakeSource first;
    first.plugins[plugin.id] = std::make_shared<BridgedBlueprint>(bridge);
    FakeSource same_bridge;
    same_bridge.plugins[plugin.id] = std::make_shared<BridgedBlueprint>(bridge);
    FakeSource restarted;
    restarted.plugins[plugin.id] = std::make_shared<BridgedBlueprint>(std::make_shared<int>(1));

    const PlaybackPlan before = compile(song.record, first);
    ASSERT_EQ(before.tracks.at(0).chain.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<plan_change::Unchanged>(
        changes(before, compile(song.record, same_bridge))));
    EXPECT_TRUE(std::holds_alternative<plan_change::Replace>(
        changes(before, compile(song.record, restarted))));
    EXPECT_TRUE(tracks_differ(before.tracks, compile(song.record, restarted).tracks));
    // Two empty lists have no pair to compare.
    EXPECT_FALSE(tracks_differ({}, {}));
    // From a later index on the tracks before it are not compared.
    EXPECT_FALSE(tracks_differ(before.tracks, compile(song.record, restarted).tracks, 1));
}

TEST(PlanChanges, AllocateOnlyTheCopiesTheChangeCarries) {
    using base::testing::AllocationScope;
    Fixture f;
    const FakeSource source;
    const PlaybackPlan before = compile(f.song.record, source);
    // The same song is compiled a second time, so changes() has to compare the two plans; it
    // cannot rely on them being one object.
    PlaybackPlan same = compile(f.song.record, source);
    {
        AllocationScope scope;
        // Comparing two equal plans and dropping `next` must not allocate at all.
        const PlanChange change = changes(before, std::move(same));
        EXPECT_TRUE(std::holds_alternative<plan_change::Unchanged>(change));
        EXPECT_EQ(scope.allocations(), 0);
    }

    Song edited = f.song;
    for (auto& [id, content] : edited.record.contents)
        if (auto* notes = content.notes(); notes && notes->contains(f.first_note))
            notes->at(f.first_note).start = r(1);
    PlaybackPlan moved = compile(edited.record, source);
    long copying_one_track = 0;
    {
        AllocationScope scope;
        std::vector<TrackPlan> copy;
        // This measures the reference cost: one vector holding one copy of the changed track.
        copy.push_back(moved.tracks[0]);
        copying_one_track = scope.allocations();
    }
    AllocationScope scope;
    const PlanChange change = changes(before, std::move(moved));
    ASSERT_TRUE(std::holds_alternative<plan_change::Tracks>(change));
    EXPECT_FALSE(std::get<plan_change::Tracks>(change).mix);
    // Equal counts mean changes() allocates nothing beyond the one-track vector it returns, with
    // no mix and no scratch storage.
    EXPECT_EQ(scope.allocations(), copying_one_track);
}

TEST(PlanChanges, SettingsCompareByIdKindAndValue) {
    using devices::KernelValue;
    const ParameterSetting a{KernelValue::of_number(1.0), 801};
    EXPECT_TRUE(same_setting(a, a));
    EXPECT_FALSE(same_setting(a, {KernelValue::of_number(1.0), 802}));
    EXPECT_FALSE(same_setting(a, {KernelValue::of_choice(1), 801}));
    EXPECT_TRUE(same_setting({KernelValue::of_toggle(true), 1}, {KernelValue::of_toggle(true), 1}));
    const ParameterSetting nan{KernelValue::of_number(std::nan("")), 801};
    // A NaN number compares unequal even to itself.
    EXPECT_FALSE(same_setting(nan, nan));
    // A device whose setting is not a number is never unchanged.
    PlaybackPlan plan;
    // A master device holding a NaN setting never compares equal, so even a plan compared with
    // itself reports Mix.
    plan.master_chain.push_back({{nan}, nullptr});
    EXPECT_TRUE(std::holds_alternative<plan_change::Mix>(changes(plan, plan)));
}

}  // namespace
}  // namespace morvalet::plan
