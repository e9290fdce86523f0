/*
 * Tests the places history through the interface. go_to hands a GoToPlace action to
 * handle_view_actions, and go_forward steps over entries that are set up directly. The fake
 * arrangement view gives a place that varies with the scroll passed to scrolled, while the mixer
 * gives none. So every expected list of view places names the arrangement alone.
 */
#include "application/studio/record/places.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "commands/edit_command.hpp"
#include "model/project.hpp"

namespace morvalet::studio {
namespace places_test {

// A song's objects named by letters, an arrangement view that gives its
// scroll as its place and a mixer that gives none.
struct Places : testing::InterfaceFixture {
    testing::FakeView& arrangement = add_view("arrangement", false, false);
    testing::FakeView& mixer = add_view("mixer", false, false);
    model::ObjectId keys = track_named("Keys");
    model::ObjectId drums = track_named("Drums");
    model::ObjectId chords = clip_named("Chords");
    model::ObjectId beat = clip_named("Beat");

    // Only the third field changes with the scroll; at_scroll builds the same value so the tests
    // can compare against it.
    void scrolled(float x) { arrangement.saved = views::ViewPlace{std::nullopt, 8, x, 0}; }
    void go_to(const InterfacePlace& place) {
        // Replacing the pending actions makes each call handle exactly this one place change.
        ui->actions = {Action{Action::GoToPlace{place}}};
        ui->handle_view_actions();
    }
    static InterfacePlace tracks(IdSet tracks) {
        InterfacePlace place;
        place.tracks = std::move(tracks);
        return place;
    }
    std::vector<ViewPlace> at_scroll(float x) const { return {{"arrangement", views::ViewPlace{std::nullopt, 8, x, 0}}}; }
};

TEST(Places, TheSameSelectionAgainAddsNoEntryButKeepsWhereTheViewsAre) {
    Places p;
    p.scrolled(10);
    InterfacePlace first = Places::tracks({p.keys});
    first.editor_clip = p.chords;
    p.go_to(first);
    ASSERT_EQ(p.ui->places_history.entries.size(), 1u);
    EXPECT_EQ(p.ui->place, first);
    EXPECT_EQ(p.ui->places_history.entries[0], (PlaceEntry{p.chords, p.at_scroll(10), {p.keys}, {}}));

    // Other notes, grid and strength are no other place.
    ASSERT_TRUE(p.ui->studio->apply_edit(
        command::edit::AddNoteToClip{p.chords, {rational::exact(0, 1), rational::exact(1, 1)}}));
    const model::ProjectRecord& song = *p.ui->studio->song();
    const model::ContentRecord* content = model::find_content(song, model::find_clip(song, p.chords)->content);
    ASSERT_TRUE(content && content->notes() && !content->notes()->empty());
    // A note of the clip and another grid are set, so the new place differs from the first only in
    // fields that record_place does not compare.
    InterfacePlace again = first;
    again.notes = {content->notes()->begin()->first};
    again.grid = 1;
    p.scrolled(20);
    p.go_to(again);
    // Going to the same place twice in a row must still leave a single entry.
    p.go_to(again);
    ASSERT_EQ(p.ui->places_history.entries.size(), 1u);
    EXPECT_EQ(p.ui->places_history.entries[0].view_places, p.at_scroll(20));
    EXPECT_EQ(p.ui->place, again) << "the action's place is taken all the same";

    // Dropping the editor clip changes one of the compared fields, so a second entry appears and
    // the cursor moves onto it.
    again.editor_clip.reset();
    p.go_to(again);
    EXPECT_EQ(p.ui->places_history.entries.size(), 2u) << "another clip in the note editor";
    EXPECT_EQ(p.ui->places_history.current_index, 1u);
}

TEST(Places, ANewPlaceAfterGoingBackDropsTheEntriesAhead) {
    Places p;
    for (const auto track : {p.keys, p.drums}) p.go_to(Places::tracks({track}));
    InterfacePlace clip;
    clip.clips = {p.beat};
    p.go_to(clip);
    // The entries hold Keys, Drums and Beat. With the cursor on Keys, the new place drops Drums
    // and Beat and becomes the second entry.
    p.ui->places_history.current_index = 0;  // as going back twice leaves it
    p.go_to(Places::tracks({p.keys, p.drums}));
    const auto& entries = p.ui->places_history.entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].tracks, IdSet{p.keys});
    EXPECT_EQ(entries[1].tracks, (IdSet{p.keys, p.drums}));
    EXPECT_EQ(p.ui->places_history.current_index, 1u);
}

TEST(Places, TheHistoryKeepsTheNewestFifty) {
    Places p;
    // The 51 track ids are all distinct and none is in the song, since recording a place does not
    // check the song. The one made with 1 falls out, so the front is the one made with 2 and the
    // cursor is on index 49.
    for (std::uint64_t n = 1; n <= 51; ++n) p.go_to(Places::tracks({model::ObjectId{7, n}}));
    const auto& entries = p.ui->places_history.entries;
    ASSERT_EQ(entries.size(), 50u);
    EXPECT_EQ(entries.front().tracks, (IdSet{model::ObjectId{7, 2}}));
    EXPECT_EQ(entries.back().tracks, (IdSet{model::ObjectId{7, 51}}));
    EXPECT_EQ(p.ui->places_history.current_index, 49u);
}

TEST(Places, ForwardStepsOverEntriesWhoseObjectsAreGone) {
    Places p;
    // No object of the song has this id, so the middle entry names only deleted objects.
    const model::ObjectId gone{0xffff, 3};
    auto& history = p.ui->places_history;
    // The third entry also names a view that does not exist, which restoring must skip. It gives
    // the arrangement a place unlike any scroll.
    history.entries = {
        {std::nullopt, p.at_scroll(1), {p.keys}, {}},
        {gone, p.at_scroll(2), {gone}, {gone}},
        {p.beat, {{"gone", {}}, {"arrangement", views::ViewPlace{p.beat, 4, 3, 5}}}, {}, {p.beat}},
    };
    history.current_index = 0;
    // A note selection that going forward must clear.
    p.ui->place.notes = {gone};
    p.scrolled(42);

    p.ui->go_forward();
    EXPECT_EQ(history.current_index, 2u);
    EXPECT_EQ(history.entries[0].view_places, p.at_scroll(42)) << "where the views were is kept";
    InterfacePlace expected;
    expected.editor_clip = p.beat;
    expected.clips = {p.beat};
    EXPECT_EQ(p.ui->place, expected) << "the entry's selection, without notes";
    EXPECT_EQ(p.arrangement.restored, (std::vector<views::ViewPlace>{views::ViewPlace{p.beat, 4, 3, 5}}));
    EXPECT_TRUE(p.mixer.restored.empty());

    // At the newest entry nothing is ahead: nothing changes, nothing is kept.
    p.scrolled(99);
    // The whole history is copied so the test can show that the scroll to 99 was not saved into
    // the cursor's entry.
    const auto before = history.entries;
    p.ui->place.notes = {gone};
    p.ui->go_forward();
    EXPECT_EQ(history.current_index, 2u);
    EXPECT_EQ(history.entries, before);
    EXPECT_EQ(p.ui->place.notes, IdSet{gone});

    // Back at the first entry, with only the all-deleted entry ahead, the scroll to 99 must not be
    // saved either, so entry 0 keeps 42.
    history.current_index = 0;
    history.entries.pop_back();
    p.ui->go_forward();
    EXPECT_EQ(history.current_index, 0u) << "only an entry of deleted objects lies ahead";
    EXPECT_EQ(history.entries[0].view_places, p.at_scroll(42));
}

}  // namespace places_test
}  // namespace morvalet::studio
