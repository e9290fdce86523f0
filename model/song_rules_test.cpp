/*
 * Tests the stored-form round trip, each rule text of check_project, the record checks and the
 * checked inserts, all against one fixture song. Song builds a master, a group holding a child, a
 * lone track, note and audio contents, a clip, a send, two built-ins, a plug-in with a face, three
 * curves, two markers and two tempo changes, so every stored list has entries. Each rule case
 * takes a fresh stored copy and applies one change. It then expects either acceptance or exactly
 * one rule text, which also shows that the rules checked earlier pass for that change.
 */
#include "model/song_rules.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "model/checked_inserts.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::model {
namespace song_rules_test {

// Builds an exact rational n/d; r(1, 2) is half a beat.
Rational r(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }
ParameterName name(std::string_view text) { return ParameterName::builtin(text); }
// Makes a one-byte order key; the dereference assumes from_bytes accepts the byte.
OrderKey key(std::uint8_t byte) { return *OrderKey::from_bytes({byte}); }

// The master holds a group with one child, and a lone track; the child plays
// a synth into a reverb, sends to the lone track, and shows a notes clip.
struct Song {
    ObjectId master{1, 1}, group{1, 2}, child{1, 3}, lone{1, 4};
    ObjectId notes{1, 10}, audio{1, 11}, clip{1, 20}, send{1, 30};
    ObjectId synth{1, 40}, reverb{1, 41}, plugin{1, 42};
    ProjectRecord project;

    Song() {
        // The fixture's master id {1, 1} must be the master new_project makes, since stored_track
        // throws when a case looks the master up otherwise.
        IdAllocator ids{1, 1};
        project = *new_project(ids);
        add_track(group, master, 0x40, "Group");
        add_track(child, group, 0x80, "Child");
        add_track(lone, master, 0x80, "Lone");
        NoteMap note_map;
        note_map.emplace(ObjectId{1, 12}, NoteRecord{{1, 12}, 6000, r(0), r(1, 2), 90});
        project.contents.emplace(notes, ContentRecord{note_map});
        AudioReferenceRecord recording;
        // Only the first hash byte is set; no clip shows this content, yet contents then holds
        // both kinds.
        recording.recording.bytes[0] = 0xAB;
        recording.tempo = 96;
        project.contents.emplace(audio, ContentRecord{recording});
        // A clip on the child showing the notes, from beat 4 with length 8.
        project.clips.emplace(clip, *clip_new("Verse", clip, child, notes, r(4), r(8)));
        project.sends.emplace(send, SendRecord{send, child, lone, -6});
        // The synth is the child's one instrument; rule cases add a second one to reach
        // device_placed.
        project.devices.emplace(synth, device::new_builtin(synth, child, key(0x80), DeviceKind::synth));
        DeviceRecord reverb_device = device::new_builtin(reverb, child, key(0xC0), DeviceKind::reverb);
        // A set value the stored reverb carries, which check_common_steps must fit again.
        device::set_parameter(reverb_device, name("mix"), ParameterValue::number(0.4));
        project.devices.emplace(reverb, reverb_device);
        PluginIdentity identity;
        identity.id = "org.example.echo";
        // Knob ids 5 and 9, each with a default inside its range; the face then lists 9 before 5.
        identity.knobs = {{"time", 0, 2, 1, false, 5}, {"feedback", 0, 1, 0.5, false, 9}};
        DeviceRecord plugin_device = *device::new_plugin(plugin, lone, key(0x80), identity);
        EXPECT_TRUE(device::checked_face_knobs(plugin_device, std::vector<std::uint32_t>{9, 5}));
        project.devices.emplace(plugin, plugin_device);
        // Curves are keyed by point id; the mix curve runs from 0.1 at beat 0 to 0.9 at beat 4.
        project.automation[{reverb, name("mix")}] = {{{1, 50}, {{1, 50}, r(0), 0.1}}, {{1, 51}, {{1, 51}, r(4), 0.9}}};
        project.automation[{lone, name("pan")}] = {{{1, 52}, {{1, 52}, r(2), -0.5}}};
        project.automation[{plugin, name("p9")}] = {{{1, 53}, {{1, 53}, r(1, 3), 0.25}}};
        // Chorus has the lower id but the later position, so the stored order shows that markers
        // are sorted by position.
        project.markers.emplace(ObjectId{1, 60}, Marker{{1, 60}, r(16), "Chorus"});
        project.markers.emplace(ObjectId{1, 61}, Marker{{1, 61}, r(0), "Intro"});
        // The change at 32 is added before the one at 8, so the stored order must come from
        // position rather than insertion.
        EXPECT_TRUE(tempo_map::add_change(project.tempo_map, {{1, 70}, r(32), 90}));
        EXPECT_TRUE(tempo_map::add_change(project.tempo_map, {{1, 71}, r(8), 140}));
        project.note = "remember the bridge";
        project.key = KeyRecord{9, KeyMode::minor};
        project.swing = 12;
    }

    void add_track(ObjectId id, ObjectId parent, std::uint8_t order, std::string track_name) {
        project.tracks.emplace(id, TrackRecord{id, parent, key(order), std::move(track_name), TrackColor::teal, {}});
    }

    StoredProject stored() const { return project_in_stored_order(project); }
};

TrackRecord& stored_track(StoredProject& s, ObjectId id) {
    for (auto& t : s.tracks)
        if (t.id == id) return t;
    // Throws so that a case naming a track absent from the stored form fails loudly instead of
    // editing nothing.
    throw std::logic_error("no such track in the fixture");
}

TEST(SongRules, StoredFormRoundTrips) {
    const Song song;
    const StoredProject stored = song.stored();
    // The lone track's pan sorts first among the automation targets, and the reverb's mix curve
    // keeps both of its points.
    EXPECT_EQ(stored.tempo, (std::vector<StoredTempo>{{r(0), 120}}));
    ASSERT_EQ(stored.tempo_changes.size(), 2u);
    EXPECT_EQ(stored.tempo_changes[0].at, r(8));
    ASSERT_EQ(stored.markers.size(), 2u);
    EXPECT_EQ(stored.markers[0].name, "Intro");
    ASSERT_EQ(stored.automation.size(), 3u);
    EXPECT_EQ(stored.automation[0].first.device, song.lone);
    EXPECT_EQ(stored.automation[1].second.size(), 2u);

    const auto checked = check_project(stored);
    ASSERT_TRUE(checked) << checked.error().text;
    // The rebuilt song must equal the original and write back to the same stored form, so nothing
    // is lost either way.
    EXPECT_EQ(*checked, song.project);
    EXPECT_EQ(project_in_stored_order(*checked), stored);

    IdAllocator ids{5, 1};
    // An empty project holding only its master must round-trip as well.
    const ProjectRecord empty = *new_project(ids);
    EXPECT_EQ(check_project(project_in_stored_order(empty)), empty);
}

struct RuleCase {
    const char* what;
    std::function<void(StoredProject&, const Song&)> change;
    std::string_view text;  // empty: accepted
};

TEST(SongRules, EachRuleReportsItsOwnText) {
    using namespace rule_text;
    // Schema 3 also clears the tracks, so reporting schema rather than one_master shows the schema
    // is checked before the master rules.
    const RuleCase cases[] = {
        {"schema 3", [](StoredProject& s, const Song&) { s.schema_version = 3; s.tracks.clear(); }, schema},
        {"two tempo pairs", [](StoredProject& s, const Song&) { s.tempo.push_back({r(4), 90}); }, own_tempo},
        {"tempo pair at 1/2", [](StoredProject& s, const Song&) { s.tempo[0].at = r(1, 2); }, own_tempo},
        {"no tempo pair", [](StoredProject& s, const Song&) { s.tempo.clear(); }, own_tempo},
        {"tempo change at 0", [](StoredProject& s, const Song&) { s.tempo_changes[0].at = r(0); }, tempo_changes},
        {"tempo change before 0", [](StoredProject& s, const Song&) { s.tempo_changes[0].at = r(-1); }, tempo_changes},
        {"tempo change twice",
         [](StoredProject& s, const Song&) { s.tempo_changes.push_back(s.tempo_changes[0]); }, tempo_changes},
        {"tempo change at 1/4", [](StoredProject& s, const Song&) { s.tempo_changes[0].at = r(1, 4); }, {}},
        {"two masters", [](StoredProject& s, const Song& g) { s.tracks.push_back(stored_track(s, g.master)); },
         one_master},
        {"no master", [](StoredProject& s, const Song&) { s.master = {7, 7}; }, one_master},
        {"master with a parent",
         [](StoredProject& s, const Song& g) { stored_track(s, g.master).parent = g.lone; }, master_root},
        {"marker twice", [](StoredProject& s, const Song&) { s.markers.push_back(s.markers[0]); }, markers_once},
        {"track twice", [](StoredProject& s, const Song& g) { s.tracks.push_back(stored_track(s, g.lone)); },
         tracks_once},
        {"child listed before its group",
         [](StoredProject& s, const Song&) { std::reverse(s.tracks.begin(), s.tracks.end()); }, {}},
        {"track inside itself",
         [](StoredProject& s, const Song& g) { stored_track(s, g.lone).parent = g.lone; }, tracks_in_groups},
        {"two tracks inside each other",
         [](StoredProject& s, const Song& g) {
             // With group and child each the other's parent, neither is reached from the master,
             // so both stay uninsertable.
             stored_track(s, g.group).parent = g.child;
             s.sends.clear();
         },
         tracks_in_groups},
        {"second parentless track",
         [](StoredProject& s, const Song& g) { stored_track(s, g.lone).parent.reset(); }, tracks_in_groups},
        {"missing group", [](StoredProject& s, const Song& g) { stored_track(s, g.lone).parent = ObjectId{8, 8}; },
         tracks_in_groups},
        {"content twice", [](StoredProject& s, const Song&) { s.contents.push_back(s.contents[0]); }, contents_once},
        {"clip on a missing track", [](StoredProject& s, const Song&) { s.clips[0].track = {8, 8}; }, clip_placed},
        {"clip of missing content", [](StoredProject& s, const Song&) { s.clips[0].content = {8, 8}; }, clip_placed},
        {"clip twice", [](StoredProject& s, const Song&) { s.clips.push_back(s.clips[0]); }, clip_placed},
        {"clip without length", [](StoredProject& s, const Song&) { s.clips[0].length = r(0); }, clip_extent},
        {"clip before the start", [](StoredProject& s, const Song&) { s.clips[0].start = r(-1, 8); }, clip_extent},
        {"clip with a negative offset",
         [](StoredProject& s, const Song&) { s.clips[0].content_offset = r(-1); }, clip_offset},
        {"clip with a negative fade", [](StoredProject& s, const Song&) { s.clips[0].fade_out = r(-1, 4); },
         clip_fades},
        {"send to its own group",
         [](StoredProject& s, const Song& g) { s.sends[0].to = g.group; }, send_joins},
        {"send from a group to its child",
         [](StoredProject& s, const Song& g) {
             // A group feeding its own child closes a loop, because the child already feeds the
             // group through its parent link.
             s.sends[0].from = g.group;
             s.sends[0].to = g.child;
         },
         send_joins},
        {"send to itself", [](StoredProject& s, const Song& g) { s.sends[0].to = g.child; }, send_joins},
        {"send loop",
         [](StoredProject& s, const Song& g) { s.sends.push_back({{1, 31}, g.lone, g.child, 0}); }, send_joins},
        // The child feeds the lone track and its group; the lone track feeding
        // the group closes no loop, since a group does not feed its children.
        {"send from the lone track to the group",
         [](StoredProject& s, const Song& g) { s.sends.push_back({{1, 31}, g.lone, g.group, 0}); }, {}},
        {"send loop through a group's parent link",
         [](StoredProject& s, const Song& g) {
             // child feeds its group, which would feed the lone track.
             s.sends = {{{1, 31}, g.group, g.lone, 0}, {{1, 32}, g.lone, g.child, 0}};
         },
         send_joins},
        {"send to a missing track", [](StoredProject& s, const Song&) { s.sends[0].to = {8, 8}; }, send_joins},
        {"send twice", [](StoredProject& s, const Song&) { s.sends.push_back(s.sends[0]); }, send_joins},
        {"send from the group to the lone track",
         [](StoredProject& s, const Song& g) { s.sends.push_back({{1, 31}, g.group, g.lone, 0}); }, {}},
        {"two synths",
         [](StoredProject& s, const Song& g) {
             // A second built-in instrument on the child, beside the synth already there.
             s.devices.push_back(device::new_builtin({1, 45}, g.child, key(0x10), DeviceKind::synth));
         },
         device_placed},
        {"synth and plug-in instrument",
         [](StoredProject& s, const Song& g) {
             PluginIdentity identity;
             identity.id = "org.example.organ";
             identity.instrument = true;
             // An instrument plug-in counts as the child's second instrument, just as a synth
             // would.
             s.devices.push_back(*device::new_plugin({1, 45}, g.child, key(0x10), identity));
         },
         device_placed},
        {"synth and plug-in effect",
         [](StoredProject& s, const Song& g) {
             PluginIdentity identity;
             identity.id = "org.example.flanger";
             // Without the instrument flag the plug-in is an effect, so the child keeps one
             // instrument and the song is accepted.
             s.devices.push_back(*device::new_plugin({1, 45}, g.child, key(0x10), identity));
         },
         {}},
        {"device on a missing track", [](StoredProject& s, const Song&) { s.devices[0].track = {8, 8}; },
         device_placed},
        {"device twice", [](StoredProject& s, const Song&) { s.devices.push_back(s.devices[1]); }, device_placed},
        {"reverb with a foreign parameter",
         [](StoredProject& s, const Song&) {
             // Devices are stored in id order, so index 0 is the synth, 1 the reverb and 2 the
             // plug-in.
             s.devices[1].parameters.insert_or_assign(name("p3"), ParameterValue::number(0));
         },
         device_parameters},
        {"reverb mix out of range",
         [](StoredProject& s, const Song&) {
             // The value 2 does not fit the reverb's mix, so the device is refused.
             s.devices[1].parameters.insert_or_assign(name("mix"), ParameterValue::number(2));
         },
         device_parameters},
        {"kind past the catalogue",
         [](StoredProject& s, const Song&) { s.devices[1].kind = static_cast<DeviceKind>(200); }, device_parameters},
        {"revision 2", [](StoredProject& s, const Song&) { s.devices[0].revision = 2; }, device_revision},
        {"plugin without identity", [](StoredProject& s, const Song&) { s.devices[2].plugin.reset(); }, plugin_named},
        {"plugin with a broken identity",
         [](StoredProject& s, const Song&) { s.devices[2].plugin->knobs[0].default_value = 7; }, plugin_identity},
        {"built-in naming a plugin",
         [](StoredProject& s, const Song&) { s.devices[0].plugin = s.devices[2].plugin; }, builtin_names_plugin},
        {"built-in keeping a state",
         [](StoredProject& s, const Song&) { s.devices[0].state = ContentHash{}; }, builtin_keeps_state},
        {"built-in with a face", [](StoredProject& s, const Song&) { s.devices[0].face = {1}; }, device_face},
        {"face knob the plugin lacks", [](StoredProject& s, const Song&) { s.devices[2].face = {9, 6}; },
         device_face},
        {"point on a choice parameter",
         [](StoredProject& s, const Song& g) {
             // The synth's waveform takes no curve, so a point on it is refused whatever its
             // value.
             s.automation.push_back({{g.synth, name("waveform")}, {{{1, 55}, r(0), 1}}});
         },
         curve_moves},
        {"point on the master's pan",
         [](StoredProject& s, const Song& g) { s.automation.push_back({{g.master, name("pan")}, {{{1, 55}, r(0), 0}}}); },
         curve_moves},
        {"point beyond the range", [](StoredProject& s, const Song&) { s.automation[0].second[0].value = 1.5; },
         curve_moves},
        {"point of no object",
         [](StoredProject& s, const Song&) { s.automation.push_back({{{8, 8}, name("volume")}, {{{1, 55}, r(0), 0}}}); },
         curve_moves},
        {"point twice in a curve",
         [](StoredProject& s, const Song&) { s.automation[0].second.push_back(s.automation[0].second[0]); },
         curve_moves},
        {"same point id in two curves",
         [](StoredProject& s, const Song& g) {
             // Point ids need be unique only within a curve: id {1, 5} in both the master's and
             // the lone track's volume curves is accepted.
             s.automation.push_back({{g.master, name("volume")}, {{{1, 5}, r(0), -3}}});
             s.automation.push_back({{g.lone, name("volume")}, {{{1, 5}, r(0), 6}}});
         },
         {}},
        {"point on a plugin knob beyond its range",
         [](StoredProject& s, const Song&) { s.automation.back().second[0].value = 3; }, curve_moves},
    };
    // One fixture serves every case; each case edits its own stored copy.
    const Song song;
    for (const auto& c : cases) {
        StoredProject stored = song.stored();
        c.change(stored, song);
        const auto checked = check_project(std::move(stored));
        // An empty text means the change must be accepted; otherwise the result must be exactly
        // that rule's failure.
        if (c.text.empty())
            EXPECT_TRUE(checked) << c.what << ": " << (checked ? "" : checked.error().text);
        else
            EXPECT_EQ(checked, base::fail(RuleError{c.text})) << c.what;
    }
}

TEST(SongRules, DeviceRecordsAreRebuiltFromTheCatalogue) {
    // Removing mix shows the rebuilt device refilling it from the catalogue, while enabled being
    // false is carried over.
    DeviceRecord compressor = device::new_builtin({1, 1}, {1, 2}, OrderKey::middle(), DeviceKind::compressor);
    const ParameterValue mix = compressor.parameters.at(name("mix"));
    compressor.parameters.erase(name("mix"));
    compressor.enabled = false;
    const auto checked = check_device_record(compressor);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->parameters.at(name("mix")), mix);
    EXPECT_FALSE(checked->enabled);
}

TEST(SongRules, ClipAndNoteRecords) {
    ClipRecord clip;
    // A start at the int64 limit plus a length of 1 overflows the checked addition and is refused
    // as clip_extent.
    clip.start = r(std::numeric_limits<std::int64_t>::max());
    clip.length = r(1);
    EXPECT_EQ(check_clip_record(clip), base::fail(RuleError{rule_text::clip_extent}));
    clip.start = r(3, 2);
    clip.fade_in = r(1, 4);
    // Start 3/2 plus length 1 gives an end of 5/2, and a fade-in of 1/4 is accepted.
    EXPECT_EQ(check_clip_record(clip)->end, r(5, 2));

    // Ids 9 and 2 are given out of order; the map and the written content both come back in id
    // order, b before a.
    const NoteRecord a{{1, 9}, 6000, r(0), r(1), 100}, b{{1, 2}, 6200, r(1), r(1), 80};
    const auto notes = notes_from_record({a, b});
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->begin()->first, b.id);
    EXPECT_EQ(content_to_record(ContentRecord{*notes}), (WritableContent{std::vector<NoteRecord>{b, a}}));
    EXPECT_EQ(notes_from_record({a, b, a}), base::fail(RuleError{rule_text::notes_once}));

    // All lowercase f digits decode to 0xFF in each byte; uppercase digits are refused.
    EXPECT_EQ(read_content_hash(std::string(64, 'f'))->bytes[31], 0xFF);
    EXPECT_EQ(read_content_hash(std::string(64, 'F')), base::fail(RuleError{rule_text::content_hash}));
}

TEST(CheckedInserts, RefusalsNameTheObject) {
    Song song;
    ProjectRecord& p = song.project;
    // Each refusal names the object at fault; a send from lone back to the child would return
    // through the child's existing send.
    EXPECT_EQ(insert_send(p, {{1, 31}, song.lone, {8, 8}, 0}), base::fail(EditRefusal::missing({8, 8})));
    EXPECT_EQ(insert_send(p, {song.send, song.lone, song.master, 0}),
              base::fail(EditRefusal::already_exists(song.send)));
    EXPECT_EQ(insert_send(p, {{1, 31}, song.lone, song.child, 0}), base::fail(EditRefusal::would_feed_back()));
    // Drums would be a second instrument beside the synth, so the refusal names the child.
    EXPECT_EQ(insert_device(p, device::new_builtin({1, 46}, song.child, key(1), DeviceKind::drums)),
              base::fail(EditRefusal::second_instrument(song.child)));
    EXPECT_EQ(insert_point(p, {song.synth, name("waveform")}, {{1, 56}, r(0), 0}),
              base::fail(EditRefusal::not_automatable(song.synth)));
    EXPECT_EQ(insert_point(p, {{8, 8}, name("volume")}, {{1, 56}, r(0), 0}), base::fail(EditRefusal::missing({8, 8})));
    EXPECT_EQ(insert_point(p, {song.reverb, name("mix")}, {{1, 50}, r(0), 0}),
              base::fail(EditRefusal::already_exists({1, 50})));
    // A clip of missing content names that content's id.
    EXPECT_EQ(insert_clip(p, *clip_new("", {1, 21}, song.lone, {8, 8}, r(0), r(1))),
              base::fail(EditRefusal::missing({8, 8})));
    // A point of -60 on the child's volume is accepted.
    EXPECT_TRUE(insert_point(p, {song.child, name("volume")}, {{1, 56}, r(0), -60}));

    // Moving the lone track under the child's group would let the child's send
    // come back round; skipping the lone track's present parent link asks that.
    EXPECT_TRUE(signal_reaches(p, song.child, song.lone));
    // The child reaches the master through its group, and the lone track through its send.
    EXPECT_TRUE(signal_reaches(p, song.child, song.master));
    // The lone track sends nowhere, so it does not reach the child.
    EXPECT_FALSE(signal_reaches(p, song.lone, song.child));
    EXPECT_FALSE(signal_reaches(p, song.lone, song.master, song.lone));
}

}  // namespace
}  // namespace morvalet::model
