/*
 * Turns the song into Standard MIDI File bytes. parts_of walks the tracks in order, and placed
 * maps each note in a clip's window to whole ticks: content offset, then clip start, then swing,
 * cut at the clip's end. tempo_changes_of turns the tempo segments after the first into tick
 * changes. export_midi adds the starting tempo and the time signature and hands everything to
 * midi_file::write_song.
 */
#include "playback/plan/midi_export.hpp"

#include <limits>
#include <optional>

#include "model/project.hpp"
#include "playback/plan/swing.hpp"
#include "units/note_value.hpp"
#include "units/rational.hpp"

namespace morvalet::plan {
namespace {

using units::Rational;

// floor(position × 960), exact in 128 bits, held within the u32 range.
std::uint32_t ticks(Rational position) {
    const __int128 scaled =
        static_cast<__int128>(position.numerator()) * midi_file::ticks_per_quarter;
    const __int128 denominator = static_cast<__int128>(position.denominator());
    __int128 quotient = scaled / denominator;
    // C++ division truncates toward zero, so a negative, inexact quotient is stepped down to the
    // floor. For -1/1920 of a beat, -960/1920 gives 0 with a remainder, which becomes -1 and then
    // clamps to 0.
    if (scaled % denominator != 0 && scaled < 0) --quotient;
    if (quotient < 0) return 0;
    constexpr auto most = std::numeric_limits<std::uint32_t>::max();
    // Positions past the u32 range stay at the largest tick rather than wrapping.
    return quotient > most ? most : static_cast<std::uint32_t>(quotient);
}

std::optional<midi_file::MidiNote> placed(const model::ProjectRecord& song,
                                          const model::ClipRecord& clip,
                                          const model::NoteRecord& note, Rational window_end) {
    // The window is half-open: with offset 1 and length 2, a note at content beat 3 is left out,
    // as is one at 1/2.
    if (note.start < clip.content_offset || !(note.start < window_end)) return std::nullopt;
    const auto into = rational::checked_sub(note.start, clip.content_offset);
    if (!into) return std::nullopt;
    auto position = rational::checked_add(clip.start, *into);
    // Swing moves the song position, and the length is added afterwards, so a swung note keeps its
    // full length.
    if (position) position = swung(*position, song.swing);
    if (!position) return std::nullopt;
    auto end = rational::checked_add(*position, note.length);
    if (!end) return std::nullopt;
    // A note that runs past the clip's end is cut there.
    if (clip.end < *end) end = clip.end;

    // Floor division, so a pitch just below 0 is not taken for key 0.
    const std::int32_t key = note.pitch >= 0 ? note.pitch / 100 : -((-(note.pitch + 1)) / 100) - 1;
    if (key < 0 || key > 255) return std::nullopt;

    const std::uint32_t start_tick = ticks(*position);
    const std::uint32_t end_tick = ticks(*end);
    // An end tick not after the start tick gives length 0, as when both clamp to the largest tick.
    return midi_file::MidiNote{start_tick, end_tick > start_tick ? end_tick - start_tick : 0,
                               static_cast<std::uint8_t>(key), note.velocity};
}

std::vector<midi_file::MidiPart> parts_of(const model::ProjectRecord& song) {
    std::vector<midi_file::MidiPart> parts;
    for (const model::TrackRecord* track : model::tracks_in_order(song)) {
        std::vector<midi_file::MidiNote> notes;
        for (const model::ClipRecord* clip : model::clips_on_track(song, track->id)) {
            const model::ContentRecord* content = model::find_content(song, clip->content);
            const model::NoteMap* map = content ? content->notes() : nullptr;
            if (map == nullptr) continue;
            // The window ends offset + length beats into the content; a clip whose end overflows
            // contributes no notes.
            const auto window_end = rational::checked_add(clip->content_offset, clip->length);
            if (!window_end) continue;
            for (const auto& [id, note] : *map)
                if (const auto event = placed(song, *clip, note, *window_end))
                    notes.push_back(*event);
        }
        // Notes are appended clip by clip, and a track with no placeable notes gets no part.
        if (!notes.empty()) parts.push_back({track->name, std::move(notes)});
    }
    return parts;
}

// The segments after the first, one change per tick above 0; a later segment
// on the same tick as the change before it replaces that change's tempo.
std::vector<midi_file::MidiTempoChange> tempo_changes_of(const model::TempoMap& map) {
    std::vector<midi_file::MidiTempoChange> changes;
    // Starts at 1, since the first segment's tempo is written as the song's starting tempo.
    for (std::size_t i = 1; i < map.segments.size(); ++i) {
        const auto& segment = map.segments[i];
        const std::uint32_t tick = ticks(segment.at);
        // Segments at 2 and 4001/2000 beats both land on tick 1920, so the later one replaces the
        // first. A change on tick 0 is dropped because the starting tempo already covers that
        // tick.
        if (!changes.empty() && changes.back().tick == tick)
            changes.back().tempo = segment.tempo;
        else if (tick != 0)
            changes.push_back({tick, segment.tempo});
    }
    return changes;
}

}  // namespace

base::Result<std::vector<std::uint8_t>, midi_file::MidiWriteError> export_midi(
    const model::ProjectRecord& song) {
    // The beat unit's note divisor, for example 8 for an eighth, passed to the writer as the
    // signature's denominator.
    const auto denominator =
        static_cast<std::uint8_t>(units::note_value_divisor(song.time_signature.beat_unit));
    return midi_file::write_song(parts_of(song), tempo_changes_of(song.tempo_map),
                                 song.time_signature.beats_per_bar, song.tempo_map.tempo,
                                 denominator);
}

}  // namespace morvalet::plan
