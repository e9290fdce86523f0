/*
 * Builds the text of the info command: it opens a project and renders its song as lines for name,
 * tempo, each tempo change, time signature, length, one line per track, a count of recordings and
 * then the opening's notes. song_description composes the report and calls track_line for each
 * track, which calls kind_word to name what the track plays. Song and track names and notes pass
 * through base::terminal_text before they are written. info opens the project, builds the text,
 * then calls drop_project and returns the text as a report.
 */
#include "cli/info.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "cli/opening.hpp"
#include "localization/number_text.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "playback/recordings_in_use.hpp"

namespace morvalet::cli {
namespace {

using localization::number_text;

// The word for what a track plays; a plug-in instrument, or none, is "audio".
std::string kind_word(const model::ProjectRecord& song, model::ObjectId track) {
    const model::DeviceRecord* instrument = model::track_instrument(song, track);
    if (!instrument) return "audio";
    switch (instrument->kind) {
        case model::DeviceKind::synth: return "synth";
        case model::DeviceKind::drums: return "drums";
        // A sampler is named by its sampled instrument only when its settings are found and hold
        // the Sampled alternative, giving for example "instrument 42"; with no settings or another
        // alternative it falls back to "audio".
        case model::DeviceKind::sampler: {
            const auto settings = device::instrument_settings(*instrument);
            if (const auto* sampled = settings ? std::get_if<model::InstrumentSettings::Sampled>(&settings->value)
                                               : nullptr)
                return fmt::format("instrument {}", sampled->instrument);
            return "audio";
        }
        default: return "audio";
    }
}

std::string track_line(const model::ProjectRecord& song, const model::TrackRecord& track) {
    const auto clips = model::clips_on_track(song, track.id);
    // For example, two clips on one eight-note content give 16 notes, as the Keys line in the
    // tests shows.
    std::size_t notes = 0;
    // Each clip counts its content's notes, even where clips share one.
    for (const model::ClipRecord* clip : clips)
        if (const model::ContentRecord* content = model::find_content(song, clip->content))
            if (const model::NoteMap* sequence = content->notes()) notes += sequence->size();
    return fmt::format("track: {} ({}), {} clips, {} notes\n", base::terminal_text(track.name),
                       kind_word(song, track.id), clips.size(), notes);
}

}  // namespace

std::string song_description(const model::ProjectRecord& song, std::span<const std::string> notes) {
    // Names come from the file: none may make a line of its own or steer
    // the terminal.
    std::string out = fmt::format("name: {}\n", base::terminal_text(song.name));
    out += fmt::format("tempo: {} bpm\n", number_text(song.tempo_map.tempo));
    // Changes come out by position, whatever order they were added in: a change at beat 8.25 added
    // before one at beat 2 is still listed second.
    for (const model::TempoChange& change : tempo_map::changes_in_order(song.tempo_map))
        out += fmt::format("tempo change: {} bpm from beat {}\n", number_text(change.tempo),
                           number_text(rational::to_beats(change.at)));
    out += fmt::format("time signature: {}/{}\n", song.time_signature.beats_per_bar,
                       units::note_value_divisor(song.time_signature.beat_unit));
    // The length is the end of the song in beats; a clip at beat 8 that lasts 5/2 beats gives
    // 10.5.
    out += fmt::format("length: {} beats\n", number_text(rational::to_beats(model::song_end(song))));
    for (const model::TrackRecord* track : model::tracks_in_order(song)) out += track_line(song, *track);
    // Counts distinct recordings in use: three clips on two recordings give 2.
    out += fmt::format("recordings: {}\n", feeder::recordings_in_use(song).size());
    for (const std::string& note : notes) out += fmt::format("note: {}\n", base::terminal_text(note));
    return out;
}

Outcome info(const Options& options, const std::string& project) {
    auto opened = open_project(options, project);
    if (!opened) return Outcome::failure(std::move(opened.error()));
    std::string text = song_description(opened->song, opened->notes);
    // The text is fully built from the opened song before the project is dropped.
    drop_project(*opened);
    return Outcome::report(std::move(text));
}

}  // namespace morvalet::cli
