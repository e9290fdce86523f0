/*
 * Builds the demo song by performing ordinary edits on a fresh project's history: rename, tempo,
 * then for each row of the track table a track, its clip and the notes that row's generator makes,
 * and finally the loop. Generators work in ticks from fixed chord and root tables, and note_at
 * turns each tick position into an exact beat fraction. A refused step's debug text becomes the
 * failure.
 */
#include "importing/demo_song.hpp"

#include <array>
#include <optional>
#include <vector>

#include "document/imports/import_edits.hpp"
#include "model/project.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/debug_text.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::document {

namespace {

namespace edit = command::edit;
using Notes = std::vector<edit::NewNote>;

constexpr std::uint64_t ticks_per_beat = 960;
// Four beats of 960 ticks; a sixteenth is a quarter of a beat, 240 ticks.
constexpr std::uint64_t bar_ticks = 3840;
constexpr std::uint64_t sixteenth = 240;
// One chord every two bars, and the bass roots of the same chords.
constexpr std::array<std::array<std::uint32_t, 3>, 4> chords{
    {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}}};
// roots[i] and chords[i] belong together; each entry lasts two bars.
constexpr std::array<std::uint32_t, 4> roots{45, 41, 48, 43};

edit::NewNote note_at(std::uint64_t start, std::uint64_t length, std::uint32_t key,
                      std::uint32_t velocity) {
    // Ticks become exact beats, so 2400 ticks is 5/2; the key is scaled by 100 and the velocity
    // narrowed to a byte.
    return {rational::exact(static_cast<std::int64_t>(start), ticks_per_beat),
            rational::exact(static_cast<std::int64_t>(length), ticks_per_beat), key * 100,
            static_cast<std::uint8_t>(velocity)};
}

Notes beat() {
    Notes notes;
    // 128 sixteenths cover eight bars: key 36 on every fourth (32 notes), 39 on sixteenths 4, 12
    // and so on (16), 46 between those (32), and 42 on each odd one (64).
    for (std::uint64_t s = 0; s < 128; ++s) {
        const std::uint64_t at = s * sixteenth;
        if (s % 4 == 0) notes.push_back(note_at(at, sixteenth, 36, 118));
        if (s % 8 == 4) notes.push_back(note_at(at, sixteenth, 39, 100));
        if (s % 4 == 2) notes.push_back(note_at(at, sixteenth, 46, 70));
        // (s % 16) % 3 cycles the velocity; s = 1, 3, 5 give 54, 44, 64.
        if (s % 2 == 1)
            notes.push_back(
                note_at(at, sixteenth, 42, static_cast<std::uint32_t>(44 + 10 * ((s % 16) % 3))));
    }
    return notes;
}

Notes bass_line() {
    Notes notes;
    // Four chords, two bars each, seven hits a bar: 56 notes of 360 ticks. Hit 10 plays the root,
    // the rest an octave below, and hit 0 is loudest; the first note is 45 - 12 = 33 at velocity
    // 120.
    for (std::uint64_t i = 0; i < roots.size(); ++i)
        for (std::uint64_t b = 0; b < 2; ++b)
            for (const std::uint64_t k : {0, 3, 6, 8, 10, 12, 14})
                notes.push_back(note_at(i * 2 * bar_ticks + b * bar_ticks + k * sixteenth, 360,
                                        k == 10 ? roots[i] : roots[i] - 12, k == 0 ? 120 : 92));
    return notes;
}

Notes stabs() {
    Notes notes;
    // Bars 3 to 8, with bar 3 at time zero: three hits, three keys each, 54 notes. (bar - 1) / 2
    // maps bars 3–4, 5–6 and 7–8 to chords 1, 2 and 3; the first hit starts at 480 ticks, half a
    // beat.
    for (std::uint64_t bar = 3; bar <= 8; ++bar)
        for (const std::uint64_t k : {2, 7, 10})
            for (const std::uint32_t key : chords[(bar - 1) / 2])
                notes.push_back(
                    note_at((bar - 3) * bar_ticks + k * sixteenth, 480, key, k == 2 ? 96 : 76));
    return notes;
}

Notes swell() {
    Notes notes;
    // Chords 2 and 3, an octave down, each held eight beats, the second two bars in: 6 notes.
    for (std::uint64_t chord = 2; chord < 4; ++chord)
        for (const std::uint32_t key : chords[chord])
            notes.push_back(note_at((chord - 2) * 2 * bar_ticks, 8 * ticks_per_beat, key - 12, 80));
    return notes;
}

model::InstrumentSettings synth(double cutoff, float resonance, double octaves, double attack,
                                double decay, float sustain, double release, std::int32_t detune) {
    model::InstrumentSettings::Synth settings;
    settings.preset = std::nullopt;
    settings.waveform = model::SynthWaveform::saw;
    settings.cutoff = cutoff;
    settings.resonance = resonance;
    settings.filter_envelope_octaves = octaves;
    settings.attack = attack;
    settings.decay = decay;
    settings.sustain = sustain;
    settings.release = release;
    settings.detune = detune;
    return {settings};
}

struct DemoTrack {
    const char* name;
    std::optional<model::InstrumentSettings> instrument;
    std::uint8_t colour;
    float volume;
    float pan;
    const char* clip;  // none for the audio track
    std::uint64_t clip_start;
    std::uint64_t clip_length;
    Notes (*notes)();
};

}  // namespace

base::Result<versioning::History, std::string> build_demo_project(std::uint64_t replica,
                                                                  std::uint64_t now_ms) {
    model::IdAllocator ids{replica, 1};
    auto song = model::new_project(ids);
    if (!song) return base::fail(std::string("no identifiers are left for a new song"));
    auto assembled = versioning::assemble_history(
        versioning::StoredPart{*song, replica, std::nullopt, {}}, replica, {}, {}, {}, {});
    if (!assembled) return base::fail(versioning::debug_text(assembled.error()));
    BuildingHistory building{std::move(*assembled), now_ms, {}};
    // Every command is stamped with building.now, the given now_ms, and a refusal becomes its
    // debug text.
    const auto step = [&](const command::EditCommand& command) -> base::Status<std::string> {
        auto performed = versioning::perform_command(building.history, command, building.now);
        if (!performed) return base::fail(versioning::debug_text(performed.error()));
        return {};
    };
    MORVALET_CHECK(step(edit::RenameProject{"Nightline"}));
    MORVALET_CHECK(step(edit::SetTempo{122}));

    // Clip starts and lengths are in ticks: Beat and Bass line cover beats 0–32, Stabs begins two
    // bars in for six bars and Swell four bars in for four, the bars their generators fill.
    const std::vector<DemoTrack> tracks{
        {"Drums", model::InstrumentSettings{model::InstrumentSettings::Drums{0.5f, 0.5f}}, 1, -4.0f,
         0.0f, "Beat", 0, 32 * ticks_per_beat, beat},
        {"Bass", synth(420, 0.35f, 2.5, 0.005, 0.18, 0.35f, 0.06, 4), 5, -7.0f, 0.0f, "Bass line",
         0, 32 * ticks_per_beat, bass_line},
        {"Piano", model::InstrumentSettings{model::InstrumentSettings::Sampled{9}}, 6, -3.0f, -0.2f,
         "Stabs", 8 * ticks_per_beat, 24 * ticks_per_beat, stabs},
        {"Pad", synth(900, 0.1f, 0.8, 0.6, 1.0, 0.8f, 1.2, 14), 8, -18.0f, 0.25f, "Swell",
         16 * ticks_per_beat, 16 * ticks_per_beat, swell},
        {"Audio", std::nullopt, 0, -6.0f, 0.0f, nullptr, 0, 0, nullptr},
    };
    for (const DemoTrack& track : tracks) {
        auto added = demo_song_add_track(building, track.name, track.instrument, track.colour,
                                         track.volume, track.pan);
        if (!added) return base::fail(versioning::debug_text(added.error()));
        // The outer result carries a refusal; an empty inner value means no track came back.
        if (!*added)
            return base::fail(std::string("the demo's track ") + track.name + " could not be made");
        // The Audio row has no clip and no generator, so it stops after its track.
        if (!track.clip) continue;
        auto content =
            demo_song_add_clip(building, **added, track.clip_start, track.clip_length, track.clip);
        if (!content) return base::fail(versioning::debug_text(content.error()));
        if (!*content)
            return base::fail(std::string("the demo's clip ") + track.clip + " could not be found");
        MORVALET_CHECK(step(edit::AddNotes{**content, track.notes()}));
    }
    // The loop spans from the start across the 32 beats the clips fill.
    MORVALET_CHECK(step(edit::SetLoop{
        {units::Rational(), rational::add(units::Rational(), units::Rational::whole(32))}}));
    return std::move(building.history);
}

}  // namespace morvalet::document
