/*
 * Tests the song's JSON form: the exact bytes of a new project, a byte-for-byte round trip of a
 * song holding every kind of record, the shortest float forms, the array form and its lengths,
 * default members, error texts and the order in which rules fire. Texts are built from
 * new_project_text with edit, which replaces, adds or removes one top-level member. project maps a
 * text to its read outcome, "ok" or the error text. rich_song inserts entries in an order unlike
 * the stored order, so the written text shows the sorting.
 */
#include "versioning/project_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/device.hpp"
#include "model/project.hpp"
#include "model/song_rules.hpp"
#include "model/tempo_map.hpp"
#include "versioning/track_json.hpp"
// After the writers it names.
#include "versioning/read_outcome.hpp"

namespace morvalet::versioning {
namespace project_json_test {

using namespace testing;
using model::ObjectId;
using rational::exact;

// The exact text written for new_project(); its ids come from an allocator starting at {7,1}, so
// the master and its track are {7,1}.
constexpr std::string_view new_project_text =
    R"({"schema_version":2,"name":"Untitled","tempo":[[{"numerator":0,"denominator":1},120.0]],)"
    R"("time_signature":{"beats_per_bar":4,"beat_unit":"quarter"},"loop_range":{"start":{"numerator":0,)"
    R"("denominator":1},"end":{"numerator":32,"denominator":1}},"loop_enabled":true,"metronome":false,)"
    R"("master":{"replica":7,"sequence":1},"tracks":[{"id":{"replica":7,"sequence":1},"parent":null,)"
    R"("order":[128],"name":"Master","color":"slate","mixer":{"volume":0.0,"pan":0.0,"muted":false,)"
    R"("soloed":false}}],"contents":[],"clips":[],"sends":[],"devices":[],"automation":[],"note":null,)"
    R"("swing":0,"key":null,"markers":[]})";

model::ProjectRecord new_project() {
    model::IdAllocator ids{7, 1};
    return *model::new_project(ids);
}

// A one-byte order key; the result of from_bytes is dereferenced without a check.
model::OrderKey key(std::uint8_t byte) { return *model::OrderKey::from_bytes({byte}); }

// A song with every kind of record and every optional member given.
model::ProjectRecord rich_song() {
    model::ProjectRecord song = new_project();
    song.name = "Night \"Drive\" / caf\xc3\xa9";
    song.tempo_map = tempo_map::from_tempo(92.5);
    // Tempo changes are added out of order: 140 at 16 (id 7:31), 60 at 16 (id 7:30) and 20 at 5/2
    // (id 7:32). Sorted by position and then id, they are written 20, 60, 140.
    EXPECT_TRUE(tempo_map::add_change(song.tempo_map, {{7, 31}, exact(16, 1), 140}));
    EXPECT_TRUE(tempo_map::add_change(song.tempo_map, {{7, 30}, exact(16, 1), 60}));
    EXPECT_TRUE(tempo_map::add_change(song.tempo_map, {{7, 32}, exact(5, 2), 20}));
    song.time_signature = {7, units::NoteValue::eighth};
    song.loop_range = {exact(1, 3), exact(17, 2)};
    song.loop_enabled = false;
    song.metronome = true;

    // bass has replica 2, so by id it sorts before the master {7,1} among the written tracks.
    const ObjectId master = song.master, group{7, 2}, lead{7, 3}, bass{2, 1};
    song.tracks[group] = {group, master, key(64), "Band", model::TrackColor::crimson, {-3.0f, 0.0f, false, true}};
    song.tracks[lead] = {lead, group, key(128), "Lead", model::TrackColor::violet, {12.0f, -0.1f, true, false}};
    song.tracks[bass] = {bass, master, key(192), "Bass", model::TrackColor::graphite, {-60.0f, 1.0f, false, false}};

    model::NoteMap notes;
    notes[{7, 12}] = {{7, 12}, 6400, exact(1, 2), exact(1, 4), 1};
    notes[{2, 9}] = {{2, 9}, 12700, units::Rational(), exact(3, 1), 127};
    song.contents[{7, 4}] = {notes};
    // A content with no notes, so an empty note map must round trip too.
    song.contents[{7, 5}] = {model::NoteMap{}};
    model::AudioReferenceRecord take;
    take.recording = *model::content_hash_from_hex(std::string(32, 'f') + std::string(32, '0'));
    // One above 2^53, which a double cannot hold exactly; the round-trip equality needs it written
    // and read without loss.
    take.offset = 9007199254740993;
    take.gain = -1.5f;
    take.following = model::AudioFollowing::repitched;
    take.tempo = 128.25;
    take.transposition = -24;
    take.reversed = true;
    song.contents[{7, 6}] = {take};
    // Only the recording is set, so every other member keeps its default, unlike take, which sets
    // them all.
    model::AudioReferenceRecord plain;
    plain.recording = take.recording;
    song.contents[{7, 7}] = {plain};

    auto verse = *model::clip_new("Verse", {7, 8}, lead, {7, 4}, exact(4, 1), exact(8, 1));
    verse.content_offset = exact(1, 2);
    verse.fade_in = exact(1, 8);
    verse.fade_out = exact(1, 2);
    song.clips[verse.id] = verse;
    const auto solo = *model::clip_new("Solo", {2, 3}, bass, {7, 6}, units::Rational(), exact(1, 3));
    song.clips[solo.id] = solo;

    song.sends[{7, 9}] = {{7, 9}, lead, bass, -6.0f};

    auto synth = device::new_builtin({7, 10}, lead, key(128), model::DeviceKind::synth);
    EXPECT_TRUE(device::set_parameter(synth, model::ParameterName::builtin("cutoff"),
                                      model::ParameterValue::number(2000)));
    song.devices[synth.id] = synth;
    auto reverb = device::new_builtin({2, 4}, bass, key(128), model::DeviceKind::reverb);
    reverb.enabled = false;
    song.devices[reverb.id] = reverb;
    model::PluginIdentity identity;
    identity.format = model::PluginFormat::vst3;
    identity.id = "0123456789ABCDEF";
    identity.name = "Tape";
    identity.vendor = "Example Works";
    identity.version = "2.1.0";
    identity.sidechain = true;
    identity.knobs = {{"Wow", 0, 1, 0.25, false, 3}, {"Mode", 0, 4, 1, true, 12}};
    auto tape = *device::new_plugin({7, 11}, group, key(128), identity);
    tape.state = take.recording;
    EXPECT_TRUE(device::checked_face_knobs(tape, std::vector<std::uint32_t>{12, 3}));
    song.devices[tape.id] = tape;

    const model::AutomationTarget cutoff{synth.id, model::ParameterName::builtin("cutoff")};
    // Three points on one curve: 800 at 2 (7:14), 1200 at 2 (7:13) and 440.5 at 1 (2:8). Stored
    // order by position and then id gives 440.5, 1200, 800.
    song.automation[cutoff][{7, 14}] = {{7, 14}, exact(2, 1), 800};
    song.automation[cutoff][{7, 13}] = {{7, 13}, exact(2, 1), 1200};
    song.automation[cutoff][{2, 8}] = {{2, 8}, exact(1, 1), 440.5};
    const model::AutomationTarget volume{lead, model::ParameterName::builtin("volume")};
    song.automation[volume][{7, 15}] = {{7, 15}, units::Rational(), -3.5};

    song.note = "Remember the bridge";
    song.swing = 100;
    song.key = units::KeyRecord{9, units::KeyMode::minor};
    // Chorus {1,9} and Drop {2,1} share position 4 and Intro sits at 3, so the written order is
    // Intro, Chorus, Drop.
    song.markers[{1, 9}] = {{1, 9}, exact(4, 1), "Chorus"};
    song.markers[{2, 1}] = {{2, 1}, exact(4, 1), "Drop"};
    song.markers[{5, 5}] = {{5, 5}, exact(3, 1), "Intro"};
    return song;
}

std::string project(std::string_view text) { return outcome<StoredProject>(text); }

// `text` with one member's value replaced (or the member added at the end),
// or the member removed.
std::string edit(std::string text, std::string_view member, std::optional<std::string_view> value) {
    // The key is matched with its quotes and colon, and the first occurrence is taken, so for a
    // member such as name the top-level one must come before any nested member with the same key.
    const std::string key = "\"" + std::string(member) + "\":";
    const auto at = text.find(key);
    if (at == std::string::npos) {
        // An absent member is appended before the closing brace, e.g. tempo_changes, which
        // new_project_text lacks.
        if (value) text.insert(text.size() - 1, "," + key + std::string(*value));
        return text;
    }
    // Members of the new project hold no strings with commas or braces in
    // them, so the value ends at the first comma or brace at depth zero.
    std::size_t end = at + key.size();
    int depth = 0;
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') {
            if (depth == 0) break;
            --depth;
        }
        if (c == ',' && depth == 0) break;
    }
    // Replacing keeps the key and swaps only the text between the colon and the end found above.
    if (value) return text.replace(at + key.size(), end - at - key.size(), *value);
    // Removal also drops the comma before the member, e.g. removing note turns
    // "automation":[],"note":null,"swing":0 into "automation":[],"swing":0.
    const std::size_t from = text[at - 1] == ',' ? at - 1 : at;
    return text.erase(from, end - from);
}

std::string new_project_with(std::string_view member, std::optional<std::string_view> value) {
    return edit(std::string(new_project_text), member, value);
}

// Writing the new project, reading those bytes and writing what was read must all agree with
// new_project_text.
TEST(ProjectJson, NewProjectIsWrittenAsTheseBytes) {
    EXPECT_EQ(written(new_project()), new_project_text);
    const StoredProject read = read_ok<StoredProject>(new_project_text);
    EXPECT_EQ(read, model::project_in_stored_order(new_project()));
    EXPECT_EQ(written(read), new_project_text);
}

TEST(ProjectJson, RichSongRoundTripsByteForByte) {
    const model::ProjectRecord song = rich_song();
    const std::string text = written(song);
    const StoredProject stored = read_ok<StoredProject>(text);
    EXPECT_EQ(stored, model::project_in_stored_order(song));
    EXPECT_EQ(written(stored), text);
    // The whole-song check turns the stored form back into the song, and equality with the
    // original shows nothing was lost through the text.
    auto checked = model::check_project(stored);
    ASSERT_TRUE(checked) << checked.error().text;
    EXPECT_EQ(*checked, song);

    // The orders of the stored form: tracks by id; markers and tempo
    // changes by position, then id; points likewise.
    auto before = [&](std::string_view a, std::string_view b) {
        const auto pa = text.find(a), pb = text.find(b);
        EXPECT_NE(pa, std::string::npos) << a;
        EXPECT_NE(pb, std::string::npos) << b;
        return pa < pb;
    };
    EXPECT_TRUE(before(R"("name":"Bass")", R"("name":"Master")"));
    EXPECT_TRUE(before(R"("name":"Intro")", R"("name":"Chorus")"));
    EXPECT_TRUE(before(R"("name":"Chorus")", R"("name":"Drop")"));
    EXPECT_TRUE(before(R"("tempo":20.0)", R"("tempo":60.0)"));
    EXPECT_TRUE(before(R"("tempo":60.0)", R"("tempo":140.0)"));
    EXPECT_TRUE(before(R"("value":440.5)", R"("value":1200.0)"));
    EXPECT_TRUE(before(R"("value":1200.0)", R"("value":800.0)"));
    EXPECT_NE(text.find(R"("name":"Night \"Drive\" / café")"), std::string::npos);
    EXPECT_NE(text.find(R"("note":"Remember the bridge","swing":100,"key":{"tonic":9,"mode":"minor"})"),
              std::string::npos);
}

// Each width uses its own shortest form, so 1e-6 is written 1e-6 as a double but 0.000001 as a
// float; infinity and NaN are written as null.
TEST(ProjectJson, FloatsInTheirShortestFormOfTheirWidth) {
    const std::pair<double, std::string_view> doubles[] = {
        {120, "120.0"}, {1e-6, "1e-6"}, {1e16, "1e+16"}, {12345678.5, "12345678.5"}, {0.00001, "0.00001"},
        {-0.0, "-0.0"}, {std::numeric_limits<double>::infinity(), "null"}, {std::nan(""), "null"},
    };
    for (const auto& [value, text] : doubles) {
        const model::PointRecord point{{1, 1}, units::Rational(), value};
        EXPECT_EQ(written(point), R"({"id":{"replica":1,"sequence":1},"at":{"numerator":0,"denominator":1},"value":)" +
                                      std::string(text) + "}")
            << text;
    }
    const std::pair<float, std::string_view> floats[] = {{1e-6f, "0.000001"}, {1e13f, "1e+13"}, {0.1f, "0.1"}};
    for (const auto& [value, text] : floats)
        EXPECT_EQ(written(model::SendRecord{{1, 1}, {1, 2}, {1, 3}, value}),
                  R"({"id":{"replica":1,"sequence":1},"from":{"replica":1,"sequence":2},)"
                  R"("to":{"replica":1,"sequence":3},"level":)" + std::string(text) + "}");
}

TEST(ProjectJson, ArrayFormLengths) {
    // One element per member in table order, each in array form, with ids as [replica,sequence]
    // and rationals as [numerator,denominator].
    const std::string_view prefix[] = {
        "2", R"("Song")", "[[[0,1],120]]", "[]", "[4,\"quarter\"]", "[[0,1],[32,1]]", "true", "false", "[7,1]",
        R"([[[7,1],null,[128],"Master","slate",[0,0,false,false]]])", "[]", "[]", "[]", "[]",
        "[]", "null", "0", "null", "[]"};
    auto array_of = [&](std::size_t count) {
        std::string text = "[";
        for (std::size_t i = 0; i < count; ++i) text += (i ? "," : "") + std::string(prefix[i]);
        return text + "]";
    };
    // The 14th element is devices, the last required member, so 14 elements read and 13 miss it;
    // the error names the 19 elements of the full form.
    const std::pair<std::size_t, std::string_view> cases[] = {
        {2, "invalid length 2, expected struct ProjectRecord with 19 elements"},
        {3, "invalid length 4, expected struct ProjectRecord with 19 elements"},
        {13, "invalid length 13, expected struct ProjectRecord with 19 elements"},
        {14, "ok"},
        {19, "ok"},
    };
    for (const auto& [count, expected] : cases) EXPECT_EQ(project(array_of(count)), expected) << count;
    // Elements keep their places: one too many in front shifts the rest.
    EXPECT_EQ(project(array_of(19).insert(1, "2,")), "invalid type: integer `2`, expected a string");
    // A 20th element after markers is reported as trailing characters.
    EXPECT_EQ(project(array_of(19).substr(0, array_of(19).size() - 1) + ",[]]"), "trailing characters");

    // When the array stops at 14 elements, the five members after devices take their defaults.
    const auto fourteen = read_ok<StoredProject>(array_of(14));
    EXPECT_TRUE(fourteen.automation.empty());
    EXPECT_EQ(fourteen.note, std::nullopt);
    EXPECT_EQ(fourteen.swing, 0);
    EXPECT_EQ(fourteen.key, std::nullopt);
    EXPECT_TRUE(fourteen.markers.empty());
}

TEST(ProjectJson, MembersLeftOutTakeTheirDefaults) {
    // Removing the five defaulted members reads the same as giving them their default values.
    std::string text(new_project_text);
    for (std::string_view member : {"automation", "note", "swing", "key", "markers"})
        text = edit(text, member, std::nullopt);
    const auto lacking = read_ok<StoredProject>(text);
    EXPECT_EQ(lacking, read_ok<StoredProject>(new_project_text));

    // Each case gives the reader, the text and the expected outcome. Reading checks one record at
    // a time, so schema_version 7 reads here. A swing of 256 fails as a u8 before the rule that
    // 101 breaks, and tempo_changes given as [] reads even though the writer leaves it out.
    const Case cases[] = {
        {project, new_project_with("loop_enabled", std::nullopt), "missing field `loop_enabled`"},
        {project, new_project_with("tempo_changes", "[]"), "ok"},
        {project, new_project_with("swing", "100"), "ok"},
        {project, new_project_with("swing", "101"), "swing is 0 to 100 percent"},
        {project, new_project_with("swing", "256"), "invalid value: integer `256`, expected u8"},
        {project, new_project_with("swing", "null"), "invalid type: null, expected u8"},
        {project, new_project_with("schema_version", "7"), "ok"},
        {project, new_project_with("note", R"("  ")"), "a name is not empty after trimming"},
        {project, new_project_with("key", R"({"tonic":12,"mode":"major"})"),
         "a tonic is a pitch class from C (0) to B (11)"},
        {project, new_project_with("tempo", R"([[[0,1],19.99]])"),
         "a tempo lies between 20 and 400 beats per minute"},
        {project, new_project_with("tempo", R"([[[0,1]]])"), "invalid length 1, expected a tuple of size 2"},
        {project, new_project_with("tracks", "{}"), "invalid type: map, expected a sequence"},
        {project, new_project_with("automation", R"([[[[7,1],"volume"],[[[7,2],[-1,4],0.5]]]])"),
         "an automation point lies in the song and holds a number"},
        {project, new_project_with("automation", R"([[[[7,1],"volume"],[[[7,2],[0,1],-3.5]]]])"), "ok"},
        {project, new_project_with("automation", R"([[[[7,1],"Volume"],[]]])"),
         "a parameter name is lowercase words joined by hyphens"},
        {project, new_project_with("markers", R"([[[1,1],[-4,1],"Early"]])"), "ok"},
        {project, new_project_with("markers", R"([{"id":[1,1],"at":[1,1],"name":"a","name":"b"}])"),
         "duplicate field `name`"},
        {project, new_project_with("markers", R"([{"at":[1,1]}])"), "missing field `id`"},
        {project, new_project_with("tempo_changes", R"([[[1,1],[4,1],19]])"),
         "a tempo lies between 20 and 400 beats per minute"},
        {project, new_project_with("tempo_changes", R"([[[1,1],[4,1],400]])"), "ok"},
        {project, new_project_with("loop_range", "null"), "invalid type: null, expected struct LoopRangeRecord"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;
}

TEST(ProjectJson, RulesFireInTheOrderOfTheText) {
    // Puts first and second at the front of a text that lacks name and swing, so each member
    // appears once and the two can be given in either order.
    auto with_members = [](std::string_view first, std::string_view second) {
        const std::string rest = edit(new_project_with("name", std::nullopt), "swing", std::nullopt);
        return "{" + std::string(first) + "," + std::string(second) + "," + rest.substr(1);
    };
    EXPECT_EQ(project(with_members(R"("name":"   ")", R"("swing":200)")), "a name is not empty after trimming");
    EXPECT_EQ(project(with_members(R"("swing":200)", R"("name":"   ")")), "swing is 0 to 100 percent");

    // Missing members are named in declaration order at the closing brace.
    EXPECT_EQ(project(edit(new_project_with("master", std::nullopt), "tempo", std::nullopt)),
              "missing field `tempo`");

    // A member this layout does not have is read as if it were not there.
    std::string extra(new_project_text);
    // The unknown member holds nested objects, arrays and null, so skipping it must pass over a
    // whole value of any shape.
    extra.insert(1, R"("mood":{"deep":[1,{"x":null}]},)");
    EXPECT_EQ(read_ok<StoredProject>(extra), read_ok<StoredProject>(new_project_text));
}

}  // namespace
}  // namespace morvalet::versioning
