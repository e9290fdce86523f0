// The hit test and the marquee over a clip of 10,000 notes, on one core:
// each scans every note once per pointer event.
#include <benchmark/benchmark.h>

#include "model/project.hpp"
#include "views/note_editor/input.hpp"
#include "views/note_editor/layout.hpp"
#include "views/note_editor/view.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::note_editor {
namespace {

// A project with one track and one notes content of 10,000 quarter-beat notes laid end to end,
// opened in the view through a clip on that track.
struct ManyNotes {
    model::ProjectRecord song;
    studio::Selection selection;
    NoteEditorView view;
    Rect rect{0, 0, 1600, 900};

    ManyNotes() {
        model::IdAllocator ids{1, 1};
        song = *model::new_project(ids);
        model::TrackRecord track{{1, 2}, song.master, model::OrderKey::middle(), "Keys", model::TrackColor::blue, {}};
        song.tracks.emplace(track.id, track);
        model::NoteMap notes;
        for (std::uint64_t i = 0; i < 10'000; ++i) {
            const ObjectId id{1, 1000 + i};
            // Pitches in cents cycle through 3600..8399 in 700-cent steps modulo 4800, e.g. note 7
            // gets 3600 + 4900 % 4800 = 3700.
            notes.emplace(id, model::NoteRecord{id, static_cast<std::int32_t>(3600 + (i * 700) % 4800),
                                                rational::exact(static_cast<std::int64_t>(i), 4),
                                                rational::exact(1, 4), 100});
        }
        song.contents.emplace(ObjectId{1, 3}, model::ContentRecord{std::move(notes)});
        song.clips.emplace(ObjectId{1, 4},
                           *model::clip_new("Long", {1, 4}, {1, 2}, {1, 3}, {}, units::Rational::whole(2500)));
        selection.editor_clip = ObjectId{1, 4};
        // Sets the view's zoom and scroll, which the hit test benchmark reads.
        view.sync_open_clip(song, selection.editor_clip, rect.y, rect.height);
    }
};

void hit_test_10000_notes(benchmark::State& state) {
    ManyNotes many;
    const PianoRollLayout roll = PianoRollLayout::of(many.rect, true);
    const model::NoteMap& notes = *many.song.contents.at({1, 3}).notes();
    float x = 100;
    for (auto _ : state) {
        // x walks from 100 to past 1500 in 7 px steps and wraps, so successive events fall on
        // different notes at a fixed y.
        x = x > 1500 ? 100 : x + 7;
        benchmark::DoNotOptimize(hit_test(roll, many.view.pixels_per_beat, many.view.scroll_x, many.view.scroll_y,
                                          0, notes, {x, 400}));
    }
}
BENCHMARK(hit_test_10000_notes);

void marquee_10000_notes(benchmark::State& state) {
    ManyNotes many;
    // A marquee from (100, 100) to (900, 700) with no base set.
    many.view.drag = NoteDrag{Marquee{{100, 100}, {900, 700}, std::nullopt}};
    views::Actions actions;
    for (auto _ : state) {
        // Cleared every round so the actions vector does not grow across iterations.
        actions.clear();
        update_marquee(many.view, many.song, many.selection, many.rect, actions);
        benchmark::DoNotOptimize(actions.data());
    }
}
BENCHMARK(marquee_10000_notes);

}  // namespace
}  // namespace morvalet::note_editor
