/*
 * Converts a parsed Standard MIDI File into an imported song. `file_to_song` reads tempo and time
 * signature first, because the signature's bar length decides where each clip starts and ends.
 * `find_parts` then splits every track's notes by channel into `Part`s, and `make_track` turns
 * each part into one track with one clip snapped to whole bars, a starting volume and pan, and
 * curves from controllers 7 and 10. A part whose tick arithmetic overflows is dropped whole.
 * `kept` stays index-aligned with `song.tracks`, so the remark checks can name the tracks they
 * describe; remarks are appended in a fixed order.
 */
#include "importing/midi/file_to_song.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "importing/song/general_midi.hpp"
#include "formats/midi/read_file.hpp"
#include "units/note_value.hpp"

namespace morvalet::midi_file {

namespace {

using document::ImportRemark;
using document::ImportRemarkKind;
using units::Rational;

// Gives `ticks / division` as an exact rational, e.g. 720 ticks at 480 per beat is 3/2 beats. It
// is empty for a zero division, or for a tick count that does not fit a signed 64-bit integer.
std::optional<Rational> beats_of(std::uint64_t ticks, std::uint32_t division) {
    if (division == 0 ||
        ticks > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return rational::from_parts({static_cast<std::int64_t>(ticks), division});
}

// One track's notes on one channel.
struct Part {
    // These point into the track's own `notes`, so the `MidiFile` must outlive the part.
    // `find_parts` sorts them by start, then by key.
    std::vector<const MidiFileNote*> notes;
    // The source track; its programme changes and controller events are filtered by `channel`
    // later on.
    const MidiTrack* track = nullptr;
    // The first programme change for this channel in the earliest track that has one; used when
    // the track itself has none.
    std::optional<std::uint8_t> default_programme;
    // True when the same track has notes on more than one channel, so `part_name` adds a suffix to
    // tell the parts apart.
    bool several_channels = false;
    // Zero-based; channel 9 is read as drums and shown to users as channel 10.
    std::uint8_t channel = 0;
};

// Maps 127 to 0 dB along 40·log10(value/127), so 100 gives about -4.15 dB. Value 0 would diverge,
// so the caller's `silence` is returned instead.
float volume_db(std::uint8_t value, float silence) {
    if (value == 0) return silence;
    return static_cast<float>(40.0 * std::log10(static_cast<double>(value) / 127.0));
}

// Maps 0..127 onto -1..1 with 64 as centre. The two halves have different divisors, so 0 gives
// exactly -1 and 127 gives exactly +1; 96 gives 32/63, about 0.51.
float pan_of(std::uint8_t value) {
    const double v = static_cast<double>(value) - 64.0;
    return static_cast<float>(value < 64 ? v / 64.0 : v / 63.0);
}

// The track's own programme for the part: the last change on its channel at
// or before the first note, else its first change at any tick.
std::optional<std::uint8_t> own_programme(const Part& part, std::uint64_t first_tick) {
    std::optional<std::uint8_t> before;
    std::optional<std::uint8_t> first;
    for (const MidiProgramChange& change : part.track->programs) {
        if (change.channel != part.channel) continue;
        if (!first) first = change.program;
        // A later change at or before the first note overwrites `before`, so the last one wins.
        // Example: changes to 4 at tick 0 and 7 at tick 960, first note at 480, gives 4. With only
        // the change at 960, it gives 7 through `first`.
        if (change.tick <= first_tick) before = change.program;
    }
    return before ? before : first;
}

void read_tempo(const MidiFile& file, document::ImportedSong& song) {
    for (const MidiTempoEvent& event : file.tempo_events) {
        const double bpm =
            60000000.0 / static_cast<double>(std::max<std::uint32_t>(event.microseconds, 1));
        // Kept only within 20..400 bpm inclusive: 3,000,000 µs gives 20 and is kept, while
        // 3,000,001 gives 19.99999 and is reported.
        if (std::isinf(bpm) || bpm < 20.0 || bpm > 400.0) {
            song.remarks.push_back({.kind = ImportRemarkKind::tempo_not_kept, .tempo = bpm});
            continue;
        }
        // Several events at tick 0 each overwrite the starting tempo, so the last valid one wins.
        if (event.tick == 0) {
            song.tempo = bpm;
            continue;
        }
        const auto position = beats_of(event.tick, file.division);
        if (!position) continue;
        // Only the most recently stored change is compared. A second event at the same position
        // replaces its bpm rather than adding a point.
        if (!song.tempo_changes.empty() && song.tempo_changes.back().position == *position)
            song.tempo_changes.back().bpm = bpm;
        else
            song.tempo_changes.push_back({*position, bpm});
    }
}

void read_signature(const MidiFile& file, document::ImportedSong& song) {
    const auto& events = file.signature_events;
    // With no signature events, the song keeps its default signature and gets no remark.
    if (events.empty()) return;
    // When the first event is not at tick 0, no signature is taken at all. Every event is counted
    // as a change and the default signature stays.
    if (events.front().tick != 0) {
        song.remarks.push_back(
            {.kind = ImportRemarkKind::signature_changes, .count = events.size()});
        return;
    }
    std::uint64_t changes = 0;
    // Only adjacent pairs that differ are counted, so a repeated identical signature is not a
    // change.
    for (std::size_t i = 1; i < events.size(); ++i)
        if (events[i].numerator != events[i - 1].numerator ||
            events[i].denominator != events[i - 1].denominator)
            ++changes;
    if (changes > 0)
        song.remarks.push_back({.kind = ImportRemarkKind::signature_changes, .count = changes});
    const MidiSignatureEvent& first = events.front();
    const std::optional<units::NoteValue> unit = units::note_value_from_divisor(first.denominator);
    // The first signature is kept only when its denominator maps to a note value and its numerator
    // is 1..16. Otherwise the raw numbers go into the remark and the default stays.
    if (unit && first.numerator >= 1 && first.numerator <= 16) {
        song.signature = {first.numerator, *unit};
        return;
    }
    song.remarks.push_back({.kind = ImportRemarkKind::signature_not_kept,
                            .numerator = first.numerator,
                            .denominator = first.denominator});
}

std::vector<Part> find_parts(const MidiFile& file) {
    // The first programme change of each channel in the first track that has one.
    std::map<std::uint8_t, std::uint8_t> defaults;
    for (const MidiTrack& track : file.tracks) {
        std::map<std::uint8_t, std::uint8_t> own;
        // `try_emplace` ignores later inserts, so within a track the earliest listed change per
        // channel wins, and across tracks the earliest track wins.
        for (const MidiProgramChange& change : track.programs)
            own.try_emplace(change.channel, change.program);
        for (const auto& [channel, programme] : own) defaults.try_emplace(channel, programme);
    }
    std::vector<Part> parts;
    for (const MidiTrack& track : file.tracks) {
        // The map orders channels ascending, so one track's parts come out in channel order. A
        // track with no notes yields no part.
        std::map<std::uint8_t, std::vector<const MidiFileNote*>> by_channel;
        for (const MidiFileNote& note : track.notes) by_channel[note.channel].push_back(&note);
        for (auto& [channel, notes] : by_channel) {
            // Stable, so notes with equal start and key keep their file order.
            std::ranges::stable_sort(notes, [](const MidiFileNote* a, const MidiFileNote* b) {
                return a->start != b->start ? a->start < b->start : a->key < b->key;
            });
            Part part;
            part.notes = std::move(notes);
            part.track = &track;
            part.channel = channel;
            part.several_channels = by_channel.size() > 1;
            if (const auto found = defaults.find(channel); found != defaults.end())
                part.default_programme = found->second;
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

std::string part_name(const Part& part, const std::optional<std::string_view>& label) {
    // One-based, for display: channel 9 becomes "10".
    const std::string number = std::to_string(part.channel + 1);
    const std::optional<std::string>& track_name =
        part.track->name ? part.track->name : part.track->instrument;
    if (track_name) {
        if (!part.several_channels) return *track_name;
        // The label is the programme or "Drums" name when known, else the channel number; e.g. an
        // instrument name "Synth" on channel 4 with no programme gives "Synth (5)".
        return *track_name + " (" + (label ? std::string(*label) : number) + ")";
    }
    // A part with neither a track name nor an instrument uses its label alone, or "Channel N".
    return label ? std::string(*label) : "Channel " + number;
}

std::optional<document::ImportedCurve> curve_of(const Part& part, std::uint8_t controller,
                                                std::uint32_t division) {
    std::vector<const MidiControlEvent*> events;
    for (const MidiControlEvent& event : part.track->controls)
        if (event.channel == part.channel && event.controller == controller)
            events.push_back(&event);
    // Also true when there are no events. A controller that never changes yields no curve, since
    // the starting value from `first_value` already covers it.
    if (std::ranges::all_of(
            events, [&](const MidiControlEvent* e) { return e->value == events.front()->value; }))
        return std::nullopt;
    document::ImportedCurve curve;
    curve.target = controller == 7 ? document::ImportedCurve::Target::Volume
                                   : document::ImportedCurve::Target::Pan;
    // Points past `most_curve_points` are silently dropped.
    for (std::size_t i = 0; i < events.size() && i < most_curve_points; ++i) {
        const auto position = beats_of(events[i]->tick, division);
        // An empty curve, unlike `nullopt`, tells `make_track` to drop the whole part.
        if (!position) return document::ImportedCurve{};  // no points: the part overflows
        // Curve volume is floored at -60 dB, so both 0 and 1 (about -84 dB) become -60.
        const double value = controller == 7 ? std::max(-60.0f, volume_db(events[i]->value, -60.0f))
                                             : pan_of(events[i]->value);
        curve.points.push_back({*position, value});
    }
    return curve;
}

std::optional<std::uint8_t> first_value(const Part& part, std::uint8_t controller) {
    for (const MidiControlEvent& event : part.track->controls)
        if (event.channel == part.channel && event.controller == controller) return event.value;
    return std::nullopt;
}

// None when the part's numbers overflow.
std::optional<document::ImportedTrack> make_track(const Part& part, Rational bar,
                                                  std::uint32_t division) {
    // A zero division or a part with no notes yields no track, as does any overflow below.
    if (division == 0 || part.notes.empty()) return std::nullopt;
    const auto first = beats_of(part.notes.front()->start, division);
    if (!first) return std::nullopt;
    // The clip starts at the bar holding the first note, e.g. beat 5 with a 4-beat bar gives bar 1
    // and a start at beat 4.
    const auto bars = rational::floor_div(*first, bar);
    if (!bars) return std::nullopt;
    const auto clip_start = rational::checked_mul(Rational::whole(*bars), bar);
    if (!clip_start) return std::nullopt;

    document::ImportedNotes notes;
    std::optional<Rational> end;
    for (const MidiFileNote* note : part.notes) {
        const auto start = beats_of(note->start, division);
        const auto length = beats_of(note->length, division);
        if (!start || !length) return std::nullopt;
        const auto note_end = rational::checked_add(*start, *length);
        const auto offset = rational::checked_sub(*start, *clip_start);
        if (!note_end || !offset) return std::nullopt;
        // `end` tracks the latest note end, which need not belong to the last note in start order.
        if (!end || *note_end > *end) end = note_end;
        notes.push_back(
            {*offset, *length, static_cast<std::int32_t>(note->key) * 100, note->velocity});
    }
    const auto span = rational::checked_sub(*end, *clip_start);
    if (!span) return std::nullopt;
    // Rounds the span up to whole bars, as the tests show: a span of exactly 4 beats in 4/4 stays
    // 4, and one tick more becomes 8.
    const auto clip_length = rational::fit_whole_steps(*span, bar);
    if (!clip_length) return std::nullopt;

    document::ImportedTrack track;
    const auto programme = own_programme(part, part.notes.front()->start);
    const auto chosen = programme ? programme : part.default_programme;
    std::optional<std::string_view> label;
    // Channel 9 is always drums, whatever programme it has.
    if (part.channel == 9) {
        label = "Drums";
        track.sound.value = document::ImportedSound::GeneralMidiDrums{};
    } else {
        if (chosen) label = document::general_midi_name(*chosen);
        // Without a known programme the sound is programme 0, but no label is given, so the name
        // falls back to the channel number.
        track.sound.value = document::ImportedSound::GeneralMidiProgram{chosen.value_or(0)};
    }
    track.name = part_name(part, label);
    // The starting volume uses -120 dB for silence, unlike the -60 floor on curve points.
    if (const auto v = first_value(part, 7)) track.volume = volume_db(*v, -120.0f);
    if (const auto v = first_value(part, 10)) track.pan = pan_of(*v);
    for (const std::uint8_t controller : {std::uint8_t{7}, std::uint8_t{10}}) {
        auto curve = curve_of(part, controller, division);
        if (!curve) continue;
        // An empty curve means a tick overflowed, so the whole part is dropped, not just the
        // curve.
        if (curve->points.empty()) return std::nullopt;
        track.curves.push_back(std::move(*curve));
    }
    document::ImportedClip clip;
    clip.content = std::move(notes);
    // The single clip carries the track's final name.
    clip.name = track.name;
    clip.start = *clip_start;
    clip.length = *clip_length;
    track.clips.push_back(std::move(clip));
    return track;
}

bool changes_sound(const Part& part) {
    // Callers pass only parts from `find_parts`, which never makes a part without notes, so
    // `front()` is valid here.
    const std::uint64_t first_tick = part.notes.front()->start;
    const auto programme = own_programme(part, first_tick);
    if (!programme) return false;
    // True when a change on this channel after the first note picks a different programme; a
    // repeat of the same programme does not count.
    return std::ranges::any_of(part.track->programs, [&](const MidiProgramChange& change) {
        return change.channel == part.channel && change.tick > first_tick &&
               change.program != *programme;
    });
}

void add_names_remark(document::ImportedSong& song, ImportRemarkKind kind,
                      std::vector<std::string> names) {
    // Remarks with no names are left out, so an unused kind adds nothing.
    if (!names.empty()) song.remarks.push_back({.kind = kind, .names = std::move(names)});
}

}  // namespace

base::Result<document::ImportedSong, document::ImportError> file_to_song(const MidiFile& file) {
    using document::ImportError;
    document::ImportedSong song;
    song.source = {document::ImportSource::Program::MidiFile, {}};
    // Tempo and signature are read before any part, because `bar` below comes from the signature.
    read_tempo(file, song);
    read_signature(file, song);

    // A file cut short before anything could be kept is damaged, not empty:
    // the notes it meant to hold are behind the damage.
    const auto nothing_kept = [&] {
        if (file.cut_short) return base::fail(ImportError{ImportError::Damaged{"its events are damaged"}});
        return base::fail(ImportError{ImportError::Empty{}});
    };
    const std::vector<Part> parts = find_parts(file);
    if (parts.empty()) return nothing_kept();
    // Exactly `most_parts` parts is still accepted; one more fails.
    if (parts.size() > most_parts) return base::fail(ImportError{ImportError::TooLarge{}});
    const Rational bar =
        rational::note_values_length(song.signature.beat_unit, song.signature.beats_per_bar);

    // Aligned by index with `song.tracks`: entry i is the part that produced track i.
    std::vector<const Part*> kept;
    for (const Part& part : parts) {
        auto track = make_track(part, bar, file.division);
        if (!track) continue;
        song.tracks.push_back(std::move(*track));
        kept.push_back(&part);
    }
    // Every part had notes, but all overflowed, so nothing was kept.
    if (song.tracks.empty()) return nothing_kept();

    // Markers whose tick cannot be converted are dropped without a remark.
    for (const MidiMarker& marker : file.markers)
        if (const auto position = beats_of(marker.tick, file.division))
            song.markers.push_back({marker.text, *position});

    const auto names_where = [&](auto&& holds) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (holds(*kept[i])) names.push_back(song.tracks[i].name);
        return names;
    };
    add_names_remark(
        song, ImportRemarkKind::pedal, names_where([](const Part& part) {
            return std::ranges::any_of(part.track->controls, [&](const MidiControlEvent& e) {
                // Controller 64 is the sustain pedal; values 64 and up mean pressed, so a part
                // whose pedal is only ever at 63 is not named.
                return e.channel == part.channel && e.controller == 64 && e.value >= 64;
            });
        }));
    add_names_remark(song, ImportRemarkKind::expression, names_where([](const Part& part) {
                         return part.track->expression_events > 0;
                     }));
    add_names_remark(song, ImportRemarkKind::controllers, names_where([](const Part& part) {
                         return part.track->controller_channels.contains(part.channel);
                     }));
    if (file.system_exclusive_messages > 0)
        song.remarks.push_back(
            {.kind = ImportRemarkKind::system_messages, .count = file.system_exclusive_messages});
    add_names_remark(song, ImportRemarkKind::sound_changes, names_where(changes_sound));
    // Checked over every track, including tracks that produced no kept part.
    if (std::ranges::any_of(file.tracks, [](const MidiTrack& track) { return track.lyrics > 0; }))
        song.remarks.push_back({.kind = ImportRemarkKind::lyrics});
    if (file.notes_without_end > 0)
        song.remarks.push_back(
            {.kind = ImportRemarkKind::notes_ended, .count = file.notes_without_end});
    // Reached only when something was kept; a cut-short file with no tracks kept has already
    // failed as damaged.
    if (file.cut_short) song.remarks.push_back({.kind = ImportRemarkKind::cut_short});
    return song;
}

}  // namespace morvalet::midi_file
