/*
 * Builds benchmark songs in memory by performing edit commands on a fresh versioning history, one
 * stamped edit at a time. new_song creates the history and sets its name, a tempo of 120 and a
 * looped 64-beat range. add_track and add_part then append a track or a clip of notes and read the
 * result back from the current project. chord_notes and drum_pattern generate the note lists and
 * test_synth the synth settings, and build_test_song combines them as a TestSong asks. Every edit
 * goes through perform, which advances the SongHistory's stamp counter.
 */
#include "playback/benchmark/test_songs.hpp"

#include <fmt/format.h>

#include "model/names.hpp"
#include "model/project.hpp"
#include "session/session_error.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::benchmark {

namespace edit = command::edit;

namespace {

// The same replica is given to the id allocator and to assemble_history.
constexpr std::uint64_t song_replica = 1;
// Length of every part and of the loop; chord_notes and drum_pattern fill exactly this many beats.
constexpr std::int64_t song_beats = 64;

units::Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// Fails with the name as given, untrimmed, when model::trim_name yields nothing; for example "
// \t" gives "  \t is not a name".
base::Result<std::string, std::string> trimmed(std::string_view name) {
    auto kept = model::trim_name(name);
    if (!kept) return base::fail(fmt::format("{} is not a name", name));
    return std::move(*kept);
}

}  // namespace

std::string test_song_label(const TestSong& test) {
    std::string label = fmt::format("{} tracks", test.tracks);
    if (test.playing < test.tracks) label += fmt::format(", {} playing", test.playing);
    if (test.moving_fader) label += ", a moving fader";
    if (test.plugin) label += ", " + test.plugin->name;
    return label;
}

base::Status<std::string> perform(SongHistory& song, const command::EditCommand& command) {
    // The stamp is taken and advanced before the outcome is known, so a refused edit still uses up
    // its number.
    auto performed = versioning::perform_command(song.history, command, song.next_stamp++);
    if (performed) return {};
    // Only a session refusal carries its own description; any other versioning error gets the
    // fixed text below.
    if (const auto* refused = std::get_if<versioning::VersioningError::Session>(&performed.error().value))
        return base::fail(session::describe(refused->error));
    return base::fail(std::string("the history refused the edit"));
}

// The history is built and assembled before the name is checked, so a bad name fails only after
// that work.
base::Result<SongHistory, std::string> new_song(std::string_view name) {
    model::IdAllocator ids{song_replica, 1};
    auto record = model::new_project(ids);
    if (!record) return base::fail(std::string("no project"));
    // The history's own allocator continues after the highest sequence the
    // replica has used in the new record.
    auto assembled = versioning::assemble_history(versioning::StoredPart{*record, song_replica, std::nullopt, {}},
                                                  song_replica, {}, {}, {}, {});
    if (!assembled) return base::fail(std::string("no project"));
    // Stamps start at 2 here, as in SongHistory's default.
    SongHistory song{std::move(*assembled), 2};
    auto kept = trimmed(name);
    if (!kept) return base::fail(std::move(kept.error()));
    MORVALET_CHECK(perform(song, edit::RenameProject{*kept}));
    MORVALET_CHECK(perform(song, edit::SetTempo{120}));
    MORVALET_CHECK(perform(song, edit::SetLoop{model::LoopRangeRecord{beats(0), beats(song_beats)}}));
    MORVALET_CHECK(perform(song, edit::ToggleLoop{true}));
    return song;
}

base::Result<model::ObjectId, std::string> add_track(SongHistory& song, std::string_view name,
                                                     const model::InstrumentSettings& instrument) {
    auto kept = trimmed(name);
    if (!kept) return base::fail(std::move(kept.error()));
    MORVALET_CHECK(perform(song, edit::AddTrack{std::nullopt, command::Placement::last(), *kept, instrument}));
    // With Placement::last(), the new track is taken to be the last entry of tracks_in_order, so
    // back() gives the id just added.
    const auto tracks = model::tracks_in_order(versioning::current_project(song.history));
    // The master is not among them.
    if (tracks.empty()) return base::fail(std::string("the track was not added"));
    return tracks.back()->id;
}

base::Status<std::string> add_part(SongHistory& song, model::ObjectId track, std::vector<edit::NewNote> notes) {
    // The clip starts at beat 0, spans all 64 beats and is named "Part".
    MORVALET_CHECK(perform(song, edit::CreateNotesClip{track, beats(0), beats(song_beats), "Part", {}}));
    const auto& project = versioning::current_project(song.history);
    const auto clips = model::clips_on_track(project, track);
    if (clips.empty()) return base::fail(std::string("the clip was not made"));
    // front() is the clip just made only while the track had no earlier clip; the callers here add
    // one part per track.
    return perform(song, edit::AddNotes{clips.front()->content, std::move(notes)});
}

std::vector<edit::NewNote> chord_notes(std::int32_t transposition) {
    // Four four-note chords. (beat / 4) % 4 holds each chord for four beats and repeats the cycle
    // every 16 beats, so beat 4 uses the second row.
    constexpr std::int32_t chords[4][4] = {{57, 60, 64, 67}, {53, 57, 60, 64}, {48, 52, 55, 59}, {55, 59, 62, 65}};
    std::vector<edit::NewNote> notes;
    notes.reserve(256);
    for (std::int64_t beat = 0; beat < song_beats; ++beat)
        for (const std::int32_t note : chords[(beat / 4) % 4])
            notes.push_back({beats(beat), beats(3, 4), static_cast<std::uint32_t>((note + transposition) * 100), 96});
    return notes;
}

std::vector<edit::NewNote> drum_pattern() {
    std::vector<edit::NewNote> notes;
    notes.reserve(352);
    // 256 steps of a quarter beat cover the 64 beats. Every step gets 4200, steps 0, 4, 8, … add
    // 3600 and steps 4, 12, 20, … add 3800 ahead of it. That gives 256 + 64 + 32 = 352 notes, the
    // reserved size.
    for (std::int64_t step = 0; step < 256; ++step) {
        const auto at = beats(step, 4);
        if (step % 4 == 0) notes.push_back({at, beats(1, 4), 3600, 96});
        if (step % 8 == 4) notes.push_back({at, beats(1, 4), 3800, 96});
        notes.push_back({at, beats(1, 4), 4200, 96});
    }
    return notes;
}

// A saw synth with fixed filter and envelope settings and no preset, used for every synth track
// and for one_device_song.
model::InstrumentSettings test_synth() {
    model::InstrumentSettings::Synth synth;
    synth.preset = std::nullopt;
    synth.waveform = model::SynthWaveform::saw;
    synth.cutoff = 1800;
    synth.filter_envelope_octaves = 2;
    synth.attack = 0.005;
    synth.decay = 0.25;
    synth.sustain = 0.6F;
    synth.release = 0.2;
    synth.resonance = 0.25F;
    synth.detune = 8;
    return model::InstrumentSettings{synth};
}

namespace {

base::Status<std::string> add_device(SongHistory& song, model::ObjectId track, model::DeviceKind kind) {
    // The device kind travels in the edit as its uint8_t value.
    return perform(song, edit::AddDevice{track, command::Placement::last(), static_cast<std::uint8_t>(kind), {}});
}

}  // namespace

base::Result<BuiltSong, std::string> build_test_song(const TestSong& test) {
    BuiltSong built;
    built.label = test_song_label(test);
    // The project is named with the label, so the label has to pass trim_name.
    auto song = new_song(built.label);
    if (!song) return base::fail(std::move(song.error()));
    built.song = std::move(*song);
    SongHistory& s = built.song;
    std::optional<model::ObjectId> first;
    for (std::uint32_t k = 1; k <= test.tracks; ++k) {
        const std::uint32_t d = k - 1;
        // Tracks alternate by index d = k − 1: even d gets the synth and odd d a drum kit.
        const bool synth = d % 2 == 0;
        const model::InstrumentSettings instrument =
            synth ? test_synth() : model::InstrumentSettings{model::InstrumentSettings::Drums{0.5F, 0.5F}};
        auto track = add_track(s, fmt::format("Track {}", k), instrument);
        if (!track) return base::fail(std::move(track.error()));
        if (!first) first = *track;
        // Every track gets these three effects, in this order.
        for (const auto kind : {model::DeviceKind::equalizer, model::DeviceKind::compressor, model::DeviceKind::reverb})
            MORVALET_CHECK(add_device(s, *track, kind));
        // A delay goes on d = 0, 4, 8, …, which are tracks 1, 5 and 9.
        if (d % 4 == 0) MORVALET_CHECK(add_device(s, *track, model::DeviceKind::delay));
        if (test.plugin) MORVALET_CHECK(perform(s, edit::AddPlugin{*track, command::Placement::last(), *test.plugin}));
        // Only the first `playing` tracks get a clip.
        if (d < test.playing) {
            // The synth transposition (d % 5) − 2 runs from −2 to 2. d = 0 gives −2, d = 2 gives
            // 0, d = 4 gives 2 and d = 6 gives −1.
            auto notes = synth ? chord_notes(static_cast<std::int32_t>(d % 5) - 2) : drum_pattern();
            MORVALET_CHECK(add_part(s, *track, std::move(notes)));
        }
    }
    // With zero tracks there is no first track, and no automation is written.
    if (test.moving_fader && first) {
        std::vector<edit::AutomationPoint> points;
        // 17 points every 4 beats from 0 to 64, alternating −12 at even i and 0 at odd i.
        for (std::int64_t i = 0; i <= 16; ++i) points.push_back({beats(4 * i), i % 2 == 0 ? -12.0 : 0.0});
        MORVALET_CHECK(perform(s, edit::WriteAutomation{model::AutomationTarget{*first}, std::move(points)}));
    }
    return built;
}

base::Result<SongHistory, std::string> one_device_song(std::optional<model::DeviceKind> kind) {
    auto song = new_song("One device");
    if (!song) return base::fail(std::move(song.error()));
    auto track = add_track(*song, "Keys", test_synth());
    if (!track) return base::fail(std::move(track.error()));
    // With no kind, no effect is added.
    if (kind) MORVALET_CHECK(add_device(*song, *track, *kind));
    MORVALET_CHECK(add_part(*song, *track, chord_notes(0)));
    return std::move(*song);
}

}  // namespace morvalet::benchmark
