/*
 * Builds the History by hand, with no session and no assembly. Each rename goes straight into the
 * journal and into the main line's covers. The checkpoint is filled in directly with a large song
 * as its state, so a replay starting from it begins with a song of big-project size and has only
 * the last renames left to apply.
 */
#pragma once
// For benchmarks: the history of a year's work on one project. 64 tracks,
// one clip showing a content of 20000 notes, and a journal of 100000 renames
// with a checkpoint 255 transactions before the end, as the history takes one
// every 256. Header only; nothing outside the benchmarks includes it.
#include <cstdint>
#include <string>

#include "model/project.hpp"
#include "versioning/history.hpp"

namespace morvalet::versioning::long_history {

namespace o = command::operation;
namespace fv = command::field_value;

inline constexpr std::size_t journal_length = 100000;
inline constexpr std::size_t track_count = 64;
inline constexpr std::size_t note_count = 20000;
inline constexpr std::uint64_t creator = 9;

// Physical times run from 1000 upward with logical 0, all on the creator's replica, so stamps sort
// in the order of i.
inline Timestamp stamp_of(std::size_t i) { return {1000 + i, 0, creator}; }

inline Transaction rename(std::size_t i) {
    Covers seen;
    // Each rename has seen the one before it; the first has seen nothing.
    if (i > 0) commands::raise_covers(seen, stamp_of(i - 1));
    return Transaction{std::nullopt,
                       {o::Assign{command::Field::song(command::FieldKind::project_name), fv::Name{"Untitled"},
                                  fv::Name{"Take " + std::to_string(i)}}},
                       stamp_of(i),
                       std::move(seen),
                       command::EditKind::rename_project};
}

inline model::ProjectRecord big_song() {
    model::IdAllocator ids{creator, 1};
    model::ProjectRecord song = *model::new_project(ids);
    const model::ObjectId master = song.master;
    model::ObjectId first_track{};
    for (std::size_t t = 0; t < track_count; ++t) {
        model::TrackRecord track;
        track.id = *ids.allocate();
        track.parent = master;
        track.order = *model::OrderKey::from_bytes({static_cast<std::uint8_t>(t + 1)});
        track.name = "Track " + std::to_string(t + 1);
        if (t == 0) first_track = track.id;
        song.tracks.emplace(track.id, track);
    }
    model::NoteMap notes;
    for (std::size_t n = 0; n < note_count; ++n) {
        const model::ObjectId id = *ids.allocate();
        // Pitch cycles through 24 values, 4800 to 7100 in steps of 100, and notes follow each
        // other a quarter apart: note 25 has 4900 and starts at 25/4.
        notes.emplace(id, model::NoteRecord{id, 4800 + static_cast<std::int32_t>(n % 24) * 100,
                                            rational::exact(static_cast<std::int64_t>(n), 4),
                                            rational::exact(1, 4), 100});
    }
    const model::ObjectId content = *ids.allocate();
    song.contents.emplace(content, model::ContentRecord{std::move(notes)});
    const model::ObjectId clip = *ids.allocate();
    // The clip runs from 0 to 20000/4 = 5000, long enough to hold every note's start.
    song.clips.emplace(clip, *model::clip_new("Long", clip, first_track, content, rational::exact(0, 1),
                                              rational::exact(static_cast<std::int64_t>(note_count), 4)));
    return song;
}

// The whole history, as the project's computer (`creator`) made it.
inline History long_history() {
    History history;
    history.replica = creator;
    history.stored.creator = creator;
    model::IdAllocator ids{creator, 1};
    history.stored.initial = *model::new_project(ids);
    for (std::size_t i = 0; i < journal_length; ++i) {
        commands::raise_covers(history.main.covers, stamp_of(i));
        add_to_journal(history.stored, rename(i));
    }
    Checkpoint checkpoint;
    checkpoint.state = big_song();
    // covered is 99745, so the checkpoint covers stamps 0 to 99744 and counts those 99745
    // transactions. A line covering the whole journal replays from it only renames 99745 to 99999,
    // 255 in all. Each of those has seen its predecessor, and so everything the checkpoint holds.
    const std::size_t covered = journal_length - 255;
    commands::raise_covers(checkpoint.covers, stamp_of(covered - 1));
    checkpoint.transaction_count = covered;
    history.stored.checkpoint = std::move(checkpoint);
    return history;
}

}  // namespace morvalet::versioning::long_history
