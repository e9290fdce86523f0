/*
 * Builds a fresh project and history, then replays the web studio document onto it as a series of
 * edits: song-wide values first, then each track in document order with its mixer settings and
 * clips. Each value is checked against its range before its edit is made. A value that fails is
 * dropped, usually with a remark naming the track and clip, so the remarks come out in the order
 * the document is walked. The helpers share one BuildingHistory and read the current project back
 * after an edit to find the ids it made. Positions and lengths in the document are ticks, 960 to a
 * beat.
 */
#include "document/imports/web_project_to_project.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "commands/content_steps.hpp"
#include "commands/edit_command.hpp"
#include "document/imports/import_edits.hpp"
#include "formats/webstudio/web_project.hpp"
#include "model/instrument_settings.hpp"
#include "model/names.hpp"
#include "model/project.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::document {

namespace {

namespace edit = command::edit;
using web_studio::WebProject;

// Highest schemaVersion accepted; a document with a higher one is refused whole.
constexpr std::uint32_t newest_web_form = 3;

// Ticks at 960 to a beat: 3840 ticks is 4 beats, 480 is 1/2.
units::Rational beats_of_ticks(std::int64_t ticks) { return *rational::from_parts({ticks, 960}); }

// The match is exact and case-sensitive, so "Crimson" is not "crimson" and falls through to slate.
std::uint8_t color_index(std::string_view name) {
    static constexpr std::array<std::string_view, 12> colours = {"crimson", "brick", "ochre", "olive",
                                                                  "green",   "teal",  "sky",   "blue",
                                                                  "violet",  "pink",  "slate", "graphite"};
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (colours[i] == name) return static_cast<std::uint8_t>(i);
    return 10;  // slate
}

// Any name other than the three checked, an empty one included, gives saw.
model::SynthWaveform waveform_of(std::string_view name) {
    if (name == "square") return model::SynthWaveform::square;
    if (name == "triangle") return model::SynthWaveform::triangle;
    if (name == "sine") return model::SynthWaveform::sine;
    return model::SynthWaveform::saw;
}

// The value is checked after narrowing to float, the form that is stored; NaN and infinities fail,
// and a double just over 1 that narrows to 1.0f passes.
bool unit_float(double value) {
    const auto narrow = static_cast<float>(value);
    return std::isfinite(narrow) && narrow >= 0.0f && narrow <= 1.0f;
}

// Each setting is either copied in or left at the Synth default with a synth_setting remark
// carrying the refused value; the track name is used only in those remarks.
model::InstrumentSettings synth_settings(const web_studio::WebSynth& web, std::string_view track,
                                         std::vector<ImportRemark>& remarks) {
    model::InstrumentSettings::Synth synth;
    synth.waveform = waveform_of(web.waveform);
    const auto refuse = [&](std::string_view setting, double value) {
        remarks.push_back({.kind = ImportRemarkKind::synth_setting,
                           .track = std::string(track),
                           .name = std::string(setting),
                           .value = value});
    };
    // Bounds are inclusive, and NaN or infinity is always outside them.
    const auto within = [](double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; };
    if (within(web.cutoff, 20, 20000)) synth.cutoff = web.cutoff; else refuse("cutoff", web.cutoff);
    if (unit_float(web.resonance)) synth.resonance = static_cast<float>(web.resonance); else refuse("resonance", web.resonance);
    if (within(web.filter_envelope_octaves, 0, 8)) synth.filter_envelope_octaves = web.filter_envelope_octaves;
    else refuse("filter-envelope-octaves", web.filter_envelope_octaves);
    if (within(web.attack_seconds, 0, 10)) synth.attack = web.attack_seconds; else refuse("attack", web.attack_seconds);
    if (within(web.decay_seconds, 0, 10)) synth.decay = web.decay_seconds; else refuse("decay", web.decay_seconds);
    if (unit_float(web.sustain)) synth.sustain = static_cast<float>(web.sustain); else refuse("sustain", web.sustain);
    if (within(web.release_seconds, 0, 20)) synth.release = web.release_seconds; else refuse("release", web.release_seconds);
    // Detune is rounded before the check, so the remark shows the rounded value: 100.5 cents
    // becomes 101, which is outside 0..100 and reported as 101.
    const double detune = std::round(web.detune_cents);
    if (within(detune, 0, 100)) synth.detune = static_cast<std::int32_t>(detune); else refuse("detune", detune);
    // A preset id that is not a kebab name is dropped without a remark, while the rest of the
    // synth is kept.
    if (web.preset_id && model::is_kebab_name(*web.preset_id)) synth.preset = *web.preset_id;
    return {synth};
}

// The instrument of an instrument track; none plays a track whose sampled
// instrument is unknown (a remark says so).
std::optional<model::InstrumentSettings> instrument_of(const web_studio::WebInstrument& web, std::uint32_t form,
                                                       std::string_view track, std::vector<ImportRemark>& remarks) {
    if (const auto* synth = std::get_if<web_studio::WebSynth>(&web)) return synth_settings(*synth, track, remarks);
    if (const auto* drums = std::get_if<web_studio::WebDrums>(&web)) {
        // Decay and tone are kept only as a pair: if either is outside 0..1, both fall back to the
        // Drums defaults with one remark, and the kit is still returned.
        if (unit_float(drums->decay) && unit_float(drums->tone))
            return model::InstrumentSettings{model::InstrumentSettings::Drums{static_cast<float>(drums->decay),
                                                                              static_cast<float>(drums->tone)}};
        remarks.push_back({.kind = ImportRemarkKind::drum_kit_settings, .track = std::string(track)});
        return model::InstrumentSettings{model::InstrumentSettings::Drums{}};
    }
    const auto& sampled = std::get<web_studio::WebSampled>(web);
    std::optional<std::uint32_t> number;
    // Form 3 gives a number, and 0 is treated as no instrument; other forms give text, and text
    // that instrument_number_from_text cannot map leaves number empty.
    if (form == 3) {
        if (sampled.instrument_number && *sampled.instrument_number != 0) number = sampled.instrument_number;
    } else if (sampled.instrument_id) {
        number = model::instrument_number_from_text(*sampled.instrument_id);
    }
    if (number) return model::InstrumentSettings{model::InstrumentSettings::Sampled{*number}};
    // No name at all is shown as an empty one, which the message words.
    const std::string shown = sampled.instrument_number ? std::to_string(*sampled.instrument_number)
                              : sampled.instrument_id  ? *sampled.instrument_id
                                                       : std::string();
    // The remark prefers the number over the id text even in forms that look up the id.
    remarks.push_back({.kind = ImportRemarkKind::instrument_unknown, .track = std::string(track), .name = shown});
    // The track is still added by add_track, just without an instrument.
    return std::nullopt;
}

// Creates the clip, then adds every note that passes the checks below in one AddNotes edit on the
// clip's content; a clip with no passing notes stays empty.
void add_note_clip(BuildingHistory& building, model::ObjectId track, std::string_view track_name,
                   const web_studio::WebNoteClip& clip) {
    // Remarks name the clip as the song shows it.
    std::string name = model::trim_name(clip.name).value_or("Notes");
    // Refused before any edit, so no clip is created.
    if (clip.start < 0 || clip.length < 0) {
        building.remarks.push_back(
            {.kind = ImportRemarkKind::clip_left_out, .track = std::string(track_name), .clip = std::move(name)});
        return;
    }
    const auto made = perform_create_clip(
        building, edit::CreateNotesClip{track, beats_of_ticks(clip.start), beats_of_ticks(clip.length), name, {}});
    // If the create edit did not go through, its notes are skipped too.
    if (!made) return;
    // Notes live in the clip's separate content object, found by reading the new clip back from
    // the project the edit produced.
    const model::ObjectId content = versioning::current_project(building.history).clips.at(*made).content;

    // The notes go in with one edit, which the history refuses whole when
    // one note breaks a rule of notes: each such note is left out here, by
    // the edits' own rule, so that the others come across.
    std::vector<edit::NewNote> notes;
    std::optional<ImportRemark> left_out;
    for (const web_studio::WebNote& note : clip.notes) {
        // Rounded, then clamped: 127.4 becomes 127 and passes, while 127.5 becomes 128 and 0.4
        // becomes 0, both refused by the 1..127 test.
        const double velocity = std::clamp(std::round(note.velocity), 0.0, 255.0);
        // Widened to 64 bits before multiplying so the product cannot overflow; pitch 60 becomes
        // 6000.
        const std::int64_t pitch = static_cast<std::int64_t>(note.pitch) * 100;  // hundredths of a semitone
        // The sign and velocity tests come first, so the conversions passed to note_fits see only
        // non-negative ticks and a velocity that fits a byte.
        const bool fits = note.start >= 0 && note.length >= 0 && velocity >= 1.0 && velocity <= 127.0 &&
                          command::note_fits(beats_of_ticks(note.start), beats_of_ticks(note.length), pitch,
                                                    static_cast<std::uint8_t>(velocity));
        if (fits) {
            notes.push_back({beats_of_ticks(note.start), beats_of_ticks(note.length), static_cast<std::uint32_t>(pitch),
                             static_cast<std::uint8_t>(velocity)});
            continue;
        }
        // Only the first refused note sets the beat and pitch in the remark: a start of 480 ticks
        // gives 480/960 + 1 = beat 1.5.
        if (!left_out)
            left_out = ImportRemark{.kind = ImportRemarkKind::notes_left_out,
                                    .track = std::string(track_name),
                                    .clip = name,
                                    // Counted from 1, as a bar's beats are.
                                    .value = static_cast<double>(note.start) / 960.0 + 1.0,
                                    .pitch = note.pitch};
        // Every refused note, the first included, adds one to the count.
        ++left_out->count;
    }
    // The remark goes in before the AddNotes edit, ahead of anything that edit raises.
    if (left_out) building.remarks.push_back(std::move(*left_out));
    if (!notes.empty()) perform_import_edit(building, edit::AddNotes{content, std::move(notes)});
}

// The checks run in a fixed order and the first failure ends the clip with its remark, so a clip
// with an unknown sample and a negative start is reported only as missing.
void add_audio_clip(BuildingHistory& building, model::ObjectId track, std::string_view track_name,
                    const web_studio::WebAudioClip& clip, const std::map<std::string, WebRecording>& recordings) {
    std::string name = model::trim_name(clip.name).value_or("Audio");
    const auto remark = [&](ImportRemarkKind kind) {
        building.remarks.push_back({.kind = kind, .track = std::string(track_name), .clip = name});
    };
    const auto recording = recordings.find(clip.sample_id);
    if (recording == recordings.end()) return remark(ImportRemarkKind::clip_recording_missing);
    if (clip.start < 0 || clip.length < 0) return remark(ImportRemarkKind::clip_left_out);
    // Offset seconds become whole frames at the recording's rate: 0.5 s at 48000 Hz is 24000
    // frames, and -0.001 s is -48, which fails below.
    const double frames = std::round(static_cast<double>(recording->second.sample_rate) * clip.offset_seconds);
    // An offset of -0.0 rounds to -0.0, which is not below 0.0 and so is kept as frame 0; 1e15
    // frames, as 1e12 s at 1000 Hz gives, is the largest kept.
    if (!std::isfinite(frames) || frames < 0.0 || frames > 1e15) return remark(ImportRemarkKind::clip_offset);
    // Narrowed before the finite test, so a huge double such as 1e300 dB becomes infinite and is
    // refused.
    const auto gain = static_cast<float>(clip.gain_decibels);
    if (!std::isfinite(gain)) return remark(ImportRemarkKind::clip_level);
    model::AudioReferenceRecord audio;
    audio.recording = recording->second.recording;
    audio.offset = static_cast<std::int64_t>(frames);
    audio.gain = gain;
    perform_create_clip(building, edit::CreateAudioClip{track, beats_of_ticks(clip.start), beats_of_ticks(clip.length),
                                                        std::move(name), audio});
}

// Serves both track kinds; the clip handler is chosen at compile time from the track type.
template <class Track>
void add_track(BuildingHistory& building, const Track& web, std::string_view name,
               std::optional<model::InstrumentSettings> instrument, const std::map<std::string, WebRecording>& recordings) {
    // If the track cannot be added, none of its settings or clips are tried.
    if (!perform_import_edit(building, edit::AddTrack{std::nullopt, {}, std::string(name), std::move(instrument)}))
        return;
    // The edit does not hand back the new track's id, so the track is taken as the last one in
    // order after the edit.
    const auto tracks = model::tracks_in_order(versioning::current_project(building.history));
    if (tracks.empty()) return;
    const model::ObjectId track = tracks.back()->id;
    // Always made; an unknown colour name gives slate.
    perform_import_edit(building, edit::SetTrackColor{track, color_index(web.color)});
    const auto volume = static_cast<float>(web.volume_decibels);
    // A volume outside -60..12 dB is left at the track default with a remark, while an
    // out-of-range pan below is dropped with none.
    if (std::isfinite(volume) && volume >= -60.0f && volume <= 12.0f) {
        perform_import_edit(building, edit::SetVolume{track, volume});
    } else {
        building.remarks.push_back({.kind = ImportRemarkKind::fader_not_kept, .track = std::string(name)});
    }
    const auto pan = static_cast<float>(web.pan);
    if (std::isfinite(pan) && pan >= -1.0f && pan <= 1.0f) perform_import_edit(building, edit::SetPan{track, pan});
    if (web.muted) perform_import_edit(building, edit::Mute{track, true});
    if (web.soloed) perform_import_edit(building, edit::Solo{track, true});
    // Clips go in in document order, so their remarks follow it.
    for (const auto& clip : web.clips) {
        if constexpr (std::is_same_v<Track, web_studio::WebInstrumentTrack>) {
            add_note_clip(building, track, name, clip);
        } else {
            add_audio_clip(building, track, name, clip, recordings);
        }
    }
}

// Tempo, signature and master volume raise a remark when out of range, while a blank name or an
// unusable loop range is skipped silently.
void set_song_values(BuildingHistory& building, const WebProject& web) {
    // A name that trims to nothing leaves the fresh project's name as it is.
    if (auto name = model::trim_name(web.name)) perform_import_edit(building, edit::RenameProject{std::move(*name)});
    if (std::isfinite(web.tempo) && web.tempo >= 20.0 && web.tempo <= 400.0) {
        perform_import_edit(building, edit::SetTempo{web.tempo});
    } else {
        building.remarks.push_back({.kind = ImportRemarkKind::tempo_out_of_range, .tempo = web.tempo});
    }
    // Both parts must be usable, a beat unit that note_value_from_divisor maps and 1..16 beats per
    // bar; the remark carries both raw numbers.
    const std::optional<units::NoteValue> unit = units::note_value_from_divisor(web.beat_unit);
    if (unit && web.beats_per_bar >= 1 && web.beats_per_bar <= 16) {
        perform_import_edit(building, edit::SetTimeSignature{{static_cast<std::uint8_t>(web.beats_per_bar), *unit}});
    } else {
        building.remarks.push_back({.kind = ImportRemarkKind::signature_not_kept,
                                    .numerator = web.beats_per_bar,
                                    .denominator = web.beat_unit});
    }
    // The ends must be non-negative and differ, in either order: start 3840 and end 1920 give a
    // loop from beat 2 to beat 4.
    if (web.loop.start >= 0 && web.loop.end >= 0 && web.loop.start != web.loop.end)
        perform_import_edit(building, edit::SetLoop{{beats_of_ticks(std::min(web.loop.start, web.loop.end)),
                                                     beats_of_ticks(std::max(web.loop.start, web.loop.end))}});
    // The loop switch and metronome are set whether or not the range was kept.
    perform_import_edit(building, edit::ToggleLoop{web.loop.enabled});
    perform_import_edit(building, edit::ToggleMetronome{web.metronome});
    // Set on the project's master track id, with the same -60..12 dB window as a track fader.
    const auto master = static_cast<float>(web.master_volume_decibels);
    if (std::isfinite(master) && master >= -60.0f && master <= 12.0f) {
        perform_import_edit(building,
                            edit::SetVolume{versioning::current_project(building.history).master, master});
    } else {
        building.remarks.push_back({.kind = ImportRemarkKind::main_volume});
    }
}

}  // namespace

// Fails only when the document cannot be read, is in a newer form, or the empty project cannot be
// set up; past that point a history is always returned, with remarks for whatever was dropped.
base::Result<WebImport, std::string> web_project_to_project(std::string_view document,
                                                            const std::map<std::string, WebRecording>& recordings,
                                                            std::uint64_t replica, std::int64_t now_ms) {
    auto web = web_studio::read_web_project(document);
    if (!web) return base::fail("the project inside is not readable: " + web.error());
    if (web->schema_version > newest_web_form) return base::fail(std::string("this project was saved by a newer version of the web studio"));

    model::IdAllocator ids{replica, 1};
    auto project = model::new_project(ids);
    if (!project) return base::fail(std::string("a new project could not be made"));
    // The fresh project becomes a stored part of a new history for this replica, which the edits
    // below build on.
    auto history = versioning::assemble_history(versioning::StoredPart{std::move(*project), replica, std::nullopt, {}},
                                                replica, {}, {}, {}, {});
    if (!history) return base::fail(std::string("a new project could not be made"));

    // A negative clock is clamped to 0 before it becomes the unsigned stamp.
    BuildingHistory building{std::move(*history), static_cast<std::uint64_t>(std::max<std::int64_t>(now_ms, 0)), {}};
    // Song values go first, then tracks, which fixes the order of the remarks.
    set_song_values(building, *web);
    for (const web_studio::WebTrack& track : web->tracks) {
        // Remarks name the track as the song shows it.
        if (const auto* notes = std::get_if<web_studio::WebInstrumentTrack>(&track)) {
            const std::string name = model::trim_name(notes->name).value_or("Track");
            // instrument_of runs as an argument, before add_track begins, so a track's instrument
            // remarks come before its fader and clip remarks.
            add_track(building, *notes, name, instrument_of(notes->instrument, web->schema_version, name, building.remarks),
                      recordings);
        } else {
            const auto& audio = std::get<web_studio::WebAudioTrack>(track);
            add_track(building, audio, model::trim_name(audio.name).value_or("Track"), std::nullopt, recordings);
        }
    }
    return WebImport{std::move(building.history), std::move(building.remarks)};
}

}  // namespace morvalet::document
