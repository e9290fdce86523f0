/*
 * Runs the web import end to end: each test splices raw JSON fragments into a whole document,
 * converts it for replica 7, and checks the resulting project and the exact list and order of
 * remarks. Song's defaults make a song whose values are all in range. instrument_track's defaults
 * fall outside on colour, volume and pan, so each instrument track raises a fader_not_kept remark
 * and comes out slate and centred.
 */
#include "document/imports/web_project_to_project.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/device.hpp"
#include "model/project.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::document {
namespace web_project_to_project_test {

// Replica passed to every conversion.
constexpr std::uint64_t here = 7;

// Each field is a raw JSON fragment spliced in as is, so a test can replace one value, or a whole
// group of members as with signature, and keep the rest.
struct Song {
    // The surrounding spaces are trimmed away, giving "Night Drive".
    std::string name = R"("  Night Drive ")";
    std::string tempo = "128";
    std::string signature = R"("beatsPerBar":7,"beatUnit":8)";
    // The ends come reversed, so the import has to order them.
    std::string loop = R"({"enabled":false,"start":3840,"end":1920})";
    // -60 dB is the lowest master volume kept.
    std::string master = "-60";
    std::string tracks;
    // Prepended as is, so it must end with its own comma.
    std::string head;  // e.g. a schemaVersion member
};

std::string document_of(const Song& s) {
    return "{" + s.head + R"("name":)" + s.name + R"(,"tempo":)" + s.tempo + "," + s.signature + R"(,"loop":)" + s.loop +
           R"(,"metronome":true,"masterVolumeDecibels":)" + s.master + R"(,"tracks":[)" + s.tracks + "]}";
}

// " Lead " trims to "Lead"; "Crimson" misses the lowercase colour list and gives slate; -70 dB is
// below the fader range and 1.5 is outside the pan range.
std::string instrument_track(std::string_view instrument, std::string_view clips = "", std::string_view extra = "") {
    return R"({"kind":"instrument","name":" Lead ","color":"Crimson","volumeDecibels":-70,"pan":1.5,"muted":true,
        "soloed":false,"instrument":)" + std::string(instrument) + R"(,"clips":[)" + std::string(clips) + "]" +
           std::string(extra) + "}";
}

// Only cutoff and detune vary, with the other values in range; extra is appended inside the
// object, such as a presetId member.
std::string synth(std::string_view cutoff, std::string_view detune, std::string_view extra) {
    return R"({"kind":"synth","waveform":"square","cutoff":)" + std::string(cutoff) + R"(,"resonance":0.5,
        "filterEnvelopeOctaves":1,"attackSeconds":0.1,"decaySeconds":0.2,"sustain":0.5,"releaseSeconds":0.3,
        "detuneCents":)" + std::string(detune) + std::string(extra) + "}";
}

// A failed conversion is recorded as a test failure.
WebImport convert(const Song& song, const std::map<std::string, WebRecording>& recordings = {}) {
    auto made = web_project_to_project(document_of(song), recordings, here, 1'000);
    if (!made) ADD_FAILURE() << made.error();
    return std::move(made.value());
}

const model::ProjectRecord& project(const WebImport& made) { return versioning::current_project(made.history); }

// The track a test adds is the last in order.
const model::TrackRecord& last_track(const WebImport& made) { return *model::tracks_in_order(project(made)).back(); }

TEST(WebProjectToProject, SetsTheSongWideValuesThroughEdits) {
    const WebImport made = convert({});
    const model::ProjectRecord& song = project(made);
    EXPECT_EQ(song.name, "Night Drive");
    EXPECT_EQ(song.tempo_map.tempo, 128.0);
    EXPECT_EQ(song.time_signature, (model::TimeSignatureRecord{7, units::NoteValue::eighth}));
    // Ticks 1920 and 3840 become beats 2 and 4, with the reversed ends put in order.
    EXPECT_EQ(song.loop_range, (model::LoopRangeRecord{rational::exact(2, 1), rational::exact(4, 1)}));
    EXPECT_FALSE(song.loop_enabled);
    EXPECT_TRUE(song.metronome);
    EXPECT_EQ(song.tracks.at(song.master).mixer.volume, -60.0f);
    EXPECT_TRUE(made.remarks.empty());
    // The values arrived through recorded edits, so the journal has entries.
    EXPECT_FALSE(made.history.stored.journal.empty());
}

TEST(WebProjectToProject, RemarksOnSongValuesItCannotKeep) {
    struct Case {
        Song song;
        std::vector<ImportRemark> remarks;
    };
    using enum ImportRemarkKind;
    // A blank name raises no remark and 400.5 is just above the tempo range; 19.99 is just below
    // it and 17 is one beat too many, with the omitted beatUnit read as 4; beatUnit 32 is refused
    // and 12.5 dB is above the master range.
    const Case cases[] = {
        {{.name = R"("   ")", .tempo = "400.5"}, {{.kind = tempo_out_of_range, .tempo = 400.5}}},
        {{.tempo = "19.99", .signature = R"("beatsPerBar":17)"},
         {{.kind = tempo_out_of_range, .tempo = 19.99}, {.kind = signature_not_kept, .numerator = 17, .denominator = 4}}},
        {{.signature = R"("beatsPerBar":3,"beatUnit":32)", .master = "12.5"},
         {{.kind = signature_not_kept, .numerator = 3, .denominator = 32}, {.kind = main_volume}}},
    };
    for (const Case& c : cases) {
        const WebImport made = convert(c.song);
        EXPECT_EQ(made.remarks, c.remarks);
        // Only the default 7/8 is kept; a refused signature leaves the fresh project's 4 beats.
        EXPECT_EQ(project(made).time_signature.beats_per_bar, c.song.signature.find("\"beatsPerBar\":7") != std::string::npos ? 7 : 4);
    }
    // A blank name keeps the fresh project's "Untitled".
    EXPECT_EQ(project(convert({.name = R"("   ")"})).name, "Untitled");
    // The tempo bounds are inclusive, so 20 is kept.
    EXPECT_EQ(project(convert({.tempo = "20"})).tempo_map.tempo, 20.0);
    // The range with start -1 is refused, but the enabled switch is still applied.
    EXPECT_EQ(project(convert({.loop = R"({"enabled":true,"start":-1,"end":960})"})).loop_enabled, true);
}

TEST(WebProjectToProject, RefusesUnreadableAndNewerDocuments) {
    // "{}" lacks every member; the reader's own message follows the prefix.
    EXPECT_EQ(web_project_to_project("{}", {}, here, 0).error(), "the project inside is not readable: missing field `name` at line 1 column 2");
    // 4 is one past the newest form, and 3 is accepted.
    EXPECT_EQ(web_project_to_project(document_of({.head = R"("schemaVersion":4,)"}), {}, here, 0).error(),
              "this project was saved by a newer version of the web studio");
    EXPECT_TRUE(web_project_to_project(document_of({.head = R"("schemaVersion":3,)"}), {}, here, 0));
}

TEST(WebProjectToProject, InstrumentTracksKeepWhatFitsAndSayWhatDoesNot) {
    // Blank name becomes "Notes"; 127.4 rounds to 127 and is kept; 127.5 rounds to 128, 0.4 to 0,
    // and a start of -1 is negative, so three notes are left out, the first being pitch 62 at tick
    // 480, beat 1.5.
    const std::string clips = R"({"name":"  ","start":0,"length":3840,"notes":[
        {"pitch":60,"start":0,"length":480,"velocity":127.4},{"pitch":62,"start":480,"length":480,"velocity":127.5},
        {"pitch":64,"start":960,"length":480,"velocity":0.4},{"pitch":65,"start":-1,"length":480,"velocity":90}]},
        {"name":"bad","start":-960,"length":960,"notes":[]},
        {"name":"Empty","start":0,"length":960,"notes":[{"pitch":60,"start":0,"length":1,"velocity":0}]})";
    // Cutoff 10 is below 20 Hz and detune 100.5 rounds to 101, so both are refused, while the
    // kebab preset is kept.
    const WebImport made =
        convert({.tracks = instrument_track(synth("10", "100.5", R"(,"presetId":"warm-bass")"), clips)});
    // The first note left out of a clip is named by its key and its beat
    // in the clip, counted from 1.
    using enum ImportRemarkKind;
    // The instrument remarks come first because instrument_of runs before the track is added;
    // "bad" starts at a negative tick and is dropped whole.
    const std::vector<ImportRemark> remarks = {
        {.kind = synth_setting, .track = "Lead", .name = "cutoff", .value = 10},
        {.kind = synth_setting, .track = "Lead", .name = "detune", .value = 101},
        {.kind = fader_not_kept, .track = "Lead"},
        {.kind = notes_left_out, .count = 3, .track = "Lead", .clip = "Notes", .value = 1.5, .pitch = 62},
        {.kind = clip_left_out, .track = "Lead", .clip = "bad"},
        {.kind = notes_left_out, .count = 1, .track = "Lead", .clip = "Empty", .value = 1, .pitch = 60},
    };
    EXPECT_EQ(made.remarks, remarks);
    const model::TrackRecord& lead = last_track(made);
    EXPECT_EQ(lead.name, "Lead");
    EXPECT_EQ(lead.color, model::TrackColor::slate);
    EXPECT_TRUE(lead.mixer.muted);
    // Pan 1.5 was dropped, leaving 0.
    EXPECT_EQ(lead.mixer.pan, 0.0f);
    // Cutoff and detune stay at their defaults because both were refused.
    model::InstrumentSettings::Synth expected;
    expected.preset = "warm-bass";
    expected.waveform = model::SynthWaveform::square;
    expected.resonance = 0.5f;
    expected.filter_envelope_octaves = 1;
    expected.attack = 0.1;
    expected.decay = 0.2;
    expected.sustain = 0.5f;
    expected.release = 0.3;
    EXPECT_EQ(model::track_instrument_settings(project(made), lead.id), model::InstrumentSettings{expected});
    const auto clips_made = model::clips_on_track(project(made), lead.id);
    // "bad" was never made, so two clips remain.
    ASSERT_EQ(clips_made.size(), 2u);
    EXPECT_EQ(clips_made[0]->name, "Notes");
    const model::NoteMap& notes = *project(made).contents.at(clips_made[0]->content).notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.begin()->second.velocity, 127);
    // 480 ticks is half a beat.
    EXPECT_EQ(notes.begin()->second.length, rational::exact(1, 2));
    // The "Empty" clip's only note had velocity 0, so the clip exists with no notes.
    EXPECT_TRUE(project(made).contents.at(clips_made[1]->content).notes()->empty());
}

// The notes of a clip go in with one edit, which a single note the song
// cannot hold would refuse whole: only that note stays behind.
TEST(WebProjectToProject, ANoteTheSongCannotHoldLeavesTheOthersInItsClip) {
    // Pitch 300 is 30000 hundredths, which note_fits refuses; its start of 1440 ticks is beat 2.5.
    const std::string clips = R"({"name":"Hook","start":0,"length":3840,"notes":[
        {"pitch":60,"start":0,"length":480,"velocity":100},{"pitch":300,"start":1440,"length":480,"velocity":100},
        {"pitch":67,"start":1920,"length":480,"velocity":90}]})";
    const WebImport made = convert({.tracks = instrument_track(synth("1000", "0", ""), clips)});
    using enum ImportRemarkKind;
    EXPECT_EQ(made.remarks,
              (std::vector<ImportRemark>{
                  {.kind = fader_not_kept, .track = "Lead"},
                  {.kind = notes_left_out, .count = 1, .track = "Lead", .clip = "Hook", .value = 2.5, .pitch = 300}}));
    const auto placed = model::clips_on_track(project(made), last_track(made).id);
    ASSERT_EQ(placed.size(), 1u);
    std::vector<std::int32_t> pitches;
    for (const auto& [id, note] : *project(made).contents.at(placed[0]->content).notes()) pitches.push_back(note.pitch);
    // Sorted because the note map is keyed by note id, not pitch; pitches come back in hundredths.
    std::ranges::sort(pitches);
    EXPECT_EQ(pitches, (std::vector<std::int32_t>{6000, 6700}));
}

TEST(WebProjectToProject, UnknownSampledInstrumentsAddTheTrackWithoutOne) {
    struct Case {
        std::string head;
        std::string instrument;
        ImportRemark remark;
    };
    using enum ImportRemarkKind;
    // In form 3 the number 0 counts as unknown and is shown as "0"; without a head the id text is
    // what gets looked up; no name at all leaves the remark's name empty; drum tone 1.2 is outside
    // 0..1.
    const Case cases[] = {
        {R"("schemaVersion":3,)", R"({"kind":"sampled","instrumentNumber":0})",
         {.kind = instrument_unknown, .track = "Lead", .name = "0"}},
        {"", R"({"kind":"sampled","instrumentId":"kazoo"})", {.kind = instrument_unknown, .track = "Lead", .name = "kazoo"}},
        {"", R"({"kind":"sampled"})", {.kind = instrument_unknown, .track = "Lead"}},
        {"", R"({"kind":"drums","decay":0.5,"tone":1.2})", {.kind = drum_kit_settings, .track = "Lead"}},
    };
    for (const Case& c : cases) {
        const WebImport made = convert({.tracks = instrument_track(c.instrument), .head = c.head});
        ASSERT_FALSE(made.remarks.empty());
        // The instrument remark is raised before the track's fader remark, so it comes first.
        EXPECT_EQ(made.remarks.front(), c.remark);
        EXPECT_EQ(last_track(made).name, "Lead");
        const bool drums = c.instrument.find("drums") != std::string::npos;
        EXPECT_EQ(model::track_instrument_settings(project(made), last_track(made).id),
                  drums ? std::optional(model::InstrumentSettings{model::InstrumentSettings::Drums{}}) : std::nullopt);
    }
    // "violins" maps to a number, so only the fader remark remains.
    EXPECT_EQ(convert({.tracks = instrument_track(R"({"kind":"sampled","instrumentId":"violins"})")}).remarks,
              (std::vector<ImportRemark>{{.kind = fader_not_kept, .track = "Lead"}}));
}

TEST(WebProjectToProject, AudioClipsPlayTheStoredSamples) {
    // s2's rate of 1000 makes seconds easy to turn into frames.
    const std::map<std::string, WebRecording> recordings = {{"s1", {units::ContentHash{{7}}, 48000}},
                                                            {"s2", {units::ContentHash{{8}}, 1000}}};
    // "missing" fails on its sample before its start is looked at; "take" has -0.0 s, frame 0;
    // "early" is -48 frames at 48000 Hz; the blank name becomes "Audio" and 1e300 dB overflows
    // float; "farthest" is exactly 1e15 frames; "beyond" rounds to one frame past that.
    const std::string clips = R"({"name":"missing","start":-1,"length":960,"sampleId":"nope","offsetSeconds":0,"gainDecibels":0},
        {"name":"take","start":960,"length":1920,"sampleId":"s1","offsetSeconds":-0.0,"gainDecibels":-6},
        {"name":"early","start":0,"length":960,"sampleId":"s1","offsetSeconds":-0.001,"gainDecibels":0},
        {"name":" ","start":0,"length":960,"sampleId":"s1","offsetSeconds":0.5,"gainDecibels":1e300},
        {"name":"farthest","start":3840,"length":960,"sampleId":"s2","offsetSeconds":1e12,"gainDecibels":0},
        {"name":"beyond","start":3840,"length":960,"sampleId":"s2","offsetSeconds":1000000000000.001,"gainDecibels":0})";
    const std::string track = R"({"kind":"audio","name":"Vox","color":"pink","volumeDecibels":0,"pan":-0.5,"muted":false,
        "soloed":true,"clips":[)" + clips + "]}";
    const WebImport made = convert({.tracks = track}, recordings);
    using enum ImportRemarkKind;
    const std::vector<ImportRemark> remarks = {
        {.kind = clip_recording_missing, .track = "Vox", .clip = "missing"},
        {.kind = clip_offset, .track = "Vox", .clip = "early"},
        {.kind = clip_level, .track = "Vox", .clip = "Audio"},
        {.kind = clip_offset, .track = "Vox", .clip = "beyond"},
    };
    EXPECT_EQ(made.remarks, remarks);
    const model::TrackRecord& vox = last_track(made);
    EXPECT_EQ(vox.color, model::TrackColor::pink);
    EXPECT_EQ(vox.mixer.pan, -0.5f);
    EXPECT_TRUE(vox.mixer.soloed);
    const auto placed = model::clips_on_track(project(made), vox.id);
    ASSERT_EQ(placed.size(), 2u);
    // "take" starts at tick 960, which is one beat.
    EXPECT_EQ(placed[0]->start, rational::exact(1, 1));
    const model::AudioReferenceRecord& audio = *project(made).contents.at(placed[0]->content).audio();
    EXPECT_EQ(audio.offset, 0);
    EXPECT_EQ(audio.gain, -6.0f);
    // A start 10^15 frames into its recording is the farthest kept.
    EXPECT_EQ(project(made).contents.at(placed[1]->content).audio()->offset, 1'000'000'000'000'000);
}

}  // namespace web_project_to_project_test
}  // namespace morvalet::document
