/*
 * Exercises the two answers to each kind of divergence on a full History: a value set in two
 * places, a clip deleted while renamed, an instrument replaced in two places, and an idea closed
 * elsewhere after later edits. Fixtures build the disagreement by performing a command here and
 * taking in a transaction made elsewhere, or by journalling transactions and idea events directly,
 * then read the item from list_contests. Each test checks what the answer journalled or stored,
 * what the song holds afterwards, that the list empties, and that repeating or undoing an answer
 * acts like an ordinary edit. The settling-edit builders are also checked for every kind of
 * deleted object.
 */
#include "versioning/contests.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "versioning/divergence.hpp"
#include "versioning/ideas.hpp"
#include "versioning/lines_fixture.hpp"

namespace morvalet::versioning {
namespace contests_test {

using namespace lines_testing;
namespace op = command::operation;

// Computer number under which made_elsewhere makes the other side's transactions in the first
// tests.
constexpr std::uint64_t elsewhere = 2;

// Brings a transaction made on another computer into the main line, as a
// merge does: journalled, covered, and the line's song rebuilt.
void take_in(History& history, Transaction transaction) {
    auto const id = transaction.id;
    add_to_journal(history.stored, std::move(transaction));
    commands::raise_covers(history.main.covers, id);
    ASSERT_TRUE(rebuild_session(history.main, history.stored));
}

template <class Item>
std::vector<Item> items_of(const std::vector<Divergence>& divergences) {
    std::vector<Item> items;
    for (auto const& divergence : divergences)
        if (auto const* item = std::get_if<Item>(&divergence.item)) items.push_back(*item);
    return items;
}

// The journal entry with the greatest key, which in these tests is the answer just recorded, made
// at the latest now.
const Transaction& last_journalled(const History& history) { return history.stored.journal.rbegin()->second; }

// Track A's volume set to -3 here and to -6 elsewhere a little later: the
// song holds -6, the -3 is the other value.
struct VolumeSetInTwoPlaces : ::testing::Test {
    History history = new_history();
    // The single Value divergence copied from the fresh list, answered by each test.
    Divergence listed;

    void SetUp() override {
        // -3 set here at 10; -6 taken in from elsewhere at 20 is what the song then holds.
        recorded(perform_command(history, edit::SetVolume{track_a, -3}, 10));
        take_in(history, made_elsewhere(elsewhere, edit::SetVolume{track_a, -6}, 20));
        auto const contests = list_contests(history);
        ASSERT_EQ(contests.size(), 1u);
        ASSERT_TRUE(std::holds_alternative<Divergence::Value>(contests[0].item));
        listed = contests[0];
        ASSERT_EQ(volume_in(current_project(history), track_a), -6);
    }
    const Divergence::Value& listed_value() const { return std::get<Divergence::Value>(listed.item); }
};

// The keep edit assigns -6 to itself, and its covers take in both stamps of the item, so the list
// then comes back empty.
TEST_F(VolumeSetInTwoPlaces, KeepingConfirmsTheCurrentValueAndSettles) {
    auto const kept = keep_as_is(history, listed, 30);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(*kept);
    auto const& keeping = last_journalled(history);
    EXPECT_EQ(keeping.kind, EditKind::keep_as_is);
    ASSERT_EQ(keeping.operations.size(), 1u);
    auto const& assign = std::get<op::Assign>(keeping.operations[0]);
    EXPECT_EQ(assign.field, Field::of(FieldKind::track_volume, track_a));
    EXPECT_EQ(std::get<fv::Volume>(assign.from).db, -6);
    EXPECT_EQ(std::get<fv::Volume>(assign.to).db, -6);
    EXPECT_EQ(volume_in(current_project(history), track_a), -6);
    EXPECT_TRUE(covers_include_stamp(keeping.seen, listed_value().kept_stamp));
    EXPECT_TRUE(covers_include_stamp(keeping.seen, listed_value().other_stamp));
    EXPECT_TRUE(list_contests(history).empty());
    expect_all_journalled(history);
}

// Bringing back assigns from the held -6 to the other -3 under keep_other_version, and the song
// then holds -3.
TEST_F(VolumeSetInTwoPlaces, BringingBackAssignsTheOtherValueAndSettles) {
    auto const brought = bring_back_other(history, listed, 30);
    ASSERT_TRUE(brought);
    EXPECT_TRUE(*brought);
    auto const& bringing = last_journalled(history);
    EXPECT_EQ(bringing.kind, EditKind::keep_other_version);
    auto const& assign = std::get<op::Assign>(bringing.operations.at(0));
    EXPECT_EQ(std::get<fv::Volume>(assign.from).db, -6);
    EXPECT_EQ(std::get<fv::Volume>(assign.to).db, -3);
    EXPECT_EQ(volume_in(current_project(history), track_a), -3);
    EXPECT_TRUE(list_contests(history).empty());
    expect_all_journalled(history);
}

TEST_F(VolumeSetInTwoPlaces, AnswersThatWouldChangeNothingRecordNothing) {
    struct Case {
        const char* name;
        command::EditCommand before;
        bool keep;
    };
    const Case cases[] = {
        // The object is gone: nothing is left to confirm or to set.
        {"keep after the track was deleted", edit::DeleteTrack{{track_a}}, true},
        {"bring back after the track was deleted", edit::DeleteTrack{{track_a}}, false},
        // The person already set the other value by hand.
        {"bring back the value already current", edit::SetVolume{track_a, -3}, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on a copy, so every case starts from the fixture's history.
        auto copy = history;
        // The preparing edit is stamped 25, after the take-in at 20 and before the answer at 30.
        recorded(perform_command(copy, c.before, 25));
        auto const journalled = copy.stored.journal.size();
        auto const answered = c.keep ? keep_as_is(copy, listed, 30) : bring_back_other(copy, listed, 30);
        ASSERT_TRUE(answered);
        // A successful answer returning false, with the journal length unchanged.
        EXPECT_FALSE(*answered);
        EXPECT_EQ(copy.stored.journal.size(), journalled);
    }
}

// A drag on the volume is open with -9 as its preview; the keep command reads -9, and answering
// journals the drag's set_volume before the keep_as_is edit.
TEST_F(VolumeSetInTwoPlaces, KeepingDuringADragReadsTheDraggedValueAndCommitsTheDragFirst) {
    ASSERT_TRUE(begin_gesture(history, 25));
    ASSERT_TRUE(session::update_gesture(history.main.session, edit::SetVolume{track_a, -9}));
    auto const command = keep_as_is_command(listed, current_project(history));
    ASSERT_TRUE(command);
    auto const& assign = std::get<op::Assign>(std::get<OperationsEdit>(*command).operations.at(0));
    EXPECT_EQ(std::get<fv::Volume>(assign.to).db, -9);

    auto const journalled = history.stored.journal.size();
    ASSERT_TRUE(keep_as_is(history, listed, 30));
    // Two new transactions: the committed drag, then the answer.
    ASSERT_EQ(history.stored.journal.size(), journalled + 2);
    EXPECT_EQ(std::prev(history.stored.journal.end(), 2)->second.kind, EditKind::set_volume);
    EXPECT_EQ(last_journalled(history).kind, EditKind::keep_as_is);
    EXPECT_EQ(volume_in(current_project(history), track_a), -9);
    expect_all_journalled(history);
}

// Clip A deleted here while renamed elsewhere: the song keeps the clip.
TEST(ClipDeletedWhileRenamed, BringingBackDeletesItAsAPersonWouldAndUndoReturnsIt) {
    auto history = new_history();
    // The deletion here at 10 meets a rename elsewhere at 20 that had not seen it, so the song
    // keeps clip_a.
    recorded(perform_command(history, edit::DeleteClip{{clip_a}}, 10));
    take_in(history, made_elsewhere(elsewhere, edit::RenameClip{clip_a, "Hook"}, 20));
    ASSERT_TRUE(current_project(history).clips.contains(clip_a));
    auto const deletions = items_of<Divergence::Deletion>(list_contests(history));
    ASSERT_EQ(deletions.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<deleted::Clip>(deletions[0].object));

    // Bringing back deletes the clip with the delete_clip command, so the journal shows an
    // ordinary deletion.
    auto const brought = bring_back_other(history, Divergence{deletions[0]}, 30);
    ASSERT_TRUE(brought);
    EXPECT_TRUE(*brought);
    EXPECT_EQ(last_journalled(history).kind, EditKind::delete_clip);
    EXPECT_FALSE(current_project(history).clips.contains(clip_a));
    EXPECT_TRUE(list_contests(history).empty());

    // Undo takes that deletion back and the clip returns with the name given elsewhere.
    ASSERT_TRUE(session::undo(history.main.session, 31));
    note_edit(history);
    ASSERT_TRUE(current_project(history).clips.contains(clip_a));
    EXPECT_EQ(current_project(history).clips.at(clip_a).name, "Hook");
    expect_all_journalled(history);
}

TEST(ClipDeletedWhileRenamed, KeepingConfirmsTheClipsNameUntilUndone) {
    auto history = new_history();
    recorded(perform_command(history, edit::DeleteClip{{clip_a}}, 10));
    take_in(history, made_elsewhere(elsewhere, edit::RenameClip{clip_a, "Hook"}, 20));
    auto const contests = list_contests(history);
    ASSERT_EQ(items_of<Divergence::Deletion>(contests).size(), 1u);

    // Keeping a withheld clip deletion confirms clip_name; the clip stays and the list empties.
    ASSERT_TRUE(keep_as_is(history, contests.at(0), 30));
    auto const& keeping = last_journalled(history);
    EXPECT_EQ(keeping.kind, EditKind::keep_as_is);
    EXPECT_EQ(std::get<op::Assign>(keeping.operations.at(0)).field, Field::of(FieldKind::clip_name, clip_a));
    EXPECT_TRUE(current_project(history).clips.contains(clip_a));
    EXPECT_TRUE(list_contests(history).empty());

    // The answer is an ordinary edit: undoing it asks the question again.
    ASSERT_TRUE(session::undo(history.main.session, 31));
    note_edit(history);
    EXPECT_EQ(items_of<Divergence::Deletion>(list_contests(history)).size(), 1u);
    expect_all_journalled(history);
}

// Id of the first device the transaction creates; a test failure and a default id when it creates
// none.
ObjectId created_device(const Transaction& transaction) {
    for (auto const& operation : transaction.operations)
        if (auto const* created = std::get_if<op::CreateDevice>(&operation)) return created->device.id;
    ADD_FAILURE() << "no device was created";
    return {};
}

// Drums chosen here at 10, synth elsewhere at 20: the song holds the synth device, and the item's
// other is the drums device created here.
TEST(InstrumentReplacedInTwoPlaces, BringingBackPutsTheOtherInstrumentOnceOnly) {
    auto history = new_history();
    auto const drums_here =
        recorded(perform_command(history, edit::ChangeInstrument{track_e, model::InstrumentSettings{{model::InstrumentSettings::Drums{}}}}, 10));
    auto const synth_there =
        made_elsewhere(elsewhere, edit::ChangeInstrument{track_e, model::InstrumentSettings{{model::InstrumentSettings::Synth{}}}}, 20);
    auto const synth_device = created_device(synth_there);
    take_in(history, synth_there);
    auto const instruments = items_of<Divergence::Instrument>(list_contests(history));
    ASSERT_EQ(instruments.size(), 1u);
    ASSERT_EQ(instruments[0].other.id, created_device(history.stored.journal.at(drums_here)));
    Divergence const listed{instruments[0]};

    {
        // Keeping confirms the held instrument's bypass, which settles the item.
        auto keeping = history;
        // Keeping works on a copy, so bringing back below starts from the same state.
        auto const kept = keep_as_is(keeping, listed, 30);
        ASSERT_TRUE(kept && *kept);
        auto const& assign = std::get<op::Assign>(last_journalled(keeping).operations.at(0));
        EXPECT_EQ(assign.field, Field::of(FieldKind::device_enabled, synth_device));
        EXPECT_TRUE(list_contests(keeping).empty());
    }
    // One edit of two operations: delete the synth device, then create the drums device again
    // under its own id.
    auto const brought = bring_back_other(history, listed, 30);
    ASSERT_TRUE(brought);
    EXPECT_TRUE(*brought);
    auto const& bringing = last_journalled(history);
    EXPECT_EQ(bringing.kind, EditKind::keep_other_version);
    ASSERT_EQ(bringing.operations.size(), 2u);
    EXPECT_EQ(std::get<op::DeleteDevice>(bringing.operations[0]).device.id, synth_device);
    EXPECT_EQ(std::get<op::CreateDevice>(bringing.operations[1]).device.id, instruments[0].other.id);
    auto const& song = current_project(history);
    EXPECT_TRUE(song.devices.contains(instruments[0].other.id));
    EXPECT_FALSE(song.devices.contains(synth_device));

    // The same answer again: the other version is already in the song.
    EXPECT_FALSE(bring_back_command(listed, current_project(history)));
    auto const journalled = history.stored.journal.size();
    // Answered again at 40: a success with false and the journal length unchanged.
    auto const again = bring_back_other(history, listed, 40);
    ASSERT_TRUE(again);
    EXPECT_FALSE(*again);
    EXPECT_EQ(history.stored.journal.size(), journalled);
    expect_all_journalled(history);
}

// For each kind of deleted object, checks the field keeping confirms and the command kind bringing
// back uses, with none for contents, points and objects not in the song.
TEST(SettlingEdits, EachKindOfDeletionHasItsConfirmingFieldAndItsDeletingCommand) {
    auto const state = song();
    auto const tempo_change_id = state.tempo_map.tempo_changes.begin()->first;
    struct Case {
        DeletedObject object;
        std::optional<Field> kept_field;
        std::optional<EditKind> bring_back;
    };
    const Case cases[] = {
        {deleted::Track{track_e}, Field::of(FieldKind::track_name, track_e), EditKind::delete_track},
        {deleted::Clip{clip_a, notes}, Field::of(FieldKind::clip_name, clip_a), EditKind::delete_clip},
        {deleted::Note{notes, note_2}, Field::of_note(FieldKind::note_pitch, notes, note_2), EditKind::delete_notes},
        {deleted::Send{send}, Field::of(FieldKind::send_level, send), EditKind::remove_send},
        {deleted::Marker{marker}, Field::of(FieldKind::marker_name, marker), EditKind::remove_marker},
        {deleted::TempoChange{tempo_change_id}, Field::of(FieldKind::tempo_change_tempo, tempo_change_id),
         EditKind::remove_tempo_change},
        {deleted::Device{reverb}, Field::of(FieldKind::device_enabled, reverb), EditKind::remove_device},
        {deleted::Content{notes}, std::nullopt, std::nullopt},
        {deleted::Point{reverb, point}, std::nullopt, std::nullopt},
        // Gone from the song: neither answer has anything to do.
        {deleted::Track{id(99)}, std::nullopt, std::nullopt},
        {deleted::Note{notes, id(99)}, std::nullopt, std::nullopt},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.object.index());
        // Neither builder reads the item's stamps for a deletion, so fixed stamps serve every
        // case.
        Divergence const divergence{Divergence::Deletion{c.object, {10, 0, 7}, {20, 0, 2}}};
        auto const kept = keep_as_is_command(divergence, state);
        ASSERT_EQ(kept.has_value(), c.kept_field.has_value());
        if (kept) {
            auto const& edit = std::get<OperationsEdit>(*kept);
            EXPECT_EQ(edit.kind, EditKind::keep_as_is);
            ASSERT_EQ(edit.operations.size(), 1u);
            auto const& assign = std::get<op::Assign>(edit.operations[0]);
            EXPECT_EQ(assign.field, *c.kept_field);
            EXPECT_TRUE(command::field_values_equal(assign.from, assign.to));
            // The confirmed value is the one the song holds now.
            EXPECT_TRUE(command::field_values_equal(assign.to, *command::read_field(state, *c.kept_field)));
        }
        auto const brought = bring_back_command(divergence, state);
        ASSERT_EQ(brought.has_value(), c.bring_back.has_value());
        if (!brought) continue;
        EXPECT_EQ(command::kind_of(std::get<command::EditCommand>(*brought)), *c.bring_back);

        // The command deletes exactly that object, as a person's would.
        auto session = session::make_session(state, model::IdAllocator{here, 100});
        auto const applied = session::apply_command(session, std::get<command::EditCommand>(*brought), 30);
        ASSERT_TRUE(applied && *applied);
        EXPECT_FALSE(song_holds(session.state, c.object));
    }

    // An idea item has neither command; its answers go through idea events or the main line's
    // covers.
    Divergence const idea{Divergence::Idea{"Sketch", {{5, 0, 40}}, IdeaId{40}, true}};
    EXPECT_FALSE(keep_as_is_command(idea, state));
    EXPECT_FALSE(bring_back_command(idea, state));
}

IdeaEvent event(IdeaId idea, Timestamp stamp, IdeaChange change) { return {idea, stamp, std::move(change)}; }
// Stores by stamp, replacing any event already at that stamp.
void add_event(History& history, IdeaEvent e) { history.idea_events.insert_or_assign(e.stamp, std::move(e)); }

// Idea 40 was started elsewhere and edited there at 15, 30 and (by a second
// author) 35; another computer closed it having seen only the edit at 15, so
// the later ones were made after it was closed.
struct IdeaClosedElsewhere : ::testing::Test {
    History history = new_history();
    // late has seen early and later has seen late, so the three edits form one chain, the last by
    // computer 41.
    Transaction early = made_elsewhere(40, edit::SetSwing{5}, 15);
    Transaction late = made_elsewhere(40, edit::SetSwing{6}, 30, covers_with({early.id}));
    Transaction later = made_elsewhere(41, edit::SetSwing{7}, 35, covers_with({late.id}));

    // Journals the three edits, then the idea events: started by computer 40 at 10, joined by 41
    // at 12, closed by 60 at 20 with covers of early only; refresh_ideas then forms the idea
    // divergence.
    void close(IdeaChange change) {
        add_to_journal(history.stored, early);
        add_to_journal(history.stored, late);
        add_to_journal(history.stored, later);
        add_event(history, event(IdeaId{40}, {10, 0, 40}, idea_change::Started{"Sketch", {}}));
        add_event(history, event(IdeaId{40}, {12, 0, 41}, idea_change::Joined{}));
        add_event(history, event(IdeaId{40}, {20, 0, 60}, std::move(change)));
        ASSERT_TRUE(refresh_ideas(history));
    }

    Divergence listed() {
        auto const contests = list_contests(history);
        EXPECT_EQ(contests.size(), 1u);
        // A default Divergence when the list is empty, so the EXPECT above reports it and the test
        // goes on.
        return contests.empty() ? Divergence{} : contests.back();
    }
};

// Keeping records LeftAsIs stamped at now 50 by this computer, with covers of exactly late and
// later; the main line's covers and the three-transaction journal stay as they were.
TEST_F(IdeaClosedElsewhere, KeepingRecordsLeftAsIsCoveringExactlyTheListedEdits) {
    close(idea_change::Released{covers_with({early.id})});
    auto const item = listed();
    ASSERT_EQ(std::get<Divergence::Idea>(item.item).later_edits, (std::vector<Timestamp>{late.id, later.id}));
    auto const main_covers = history.main.covers;

    auto const kept = keep_as_is(history, item, 50);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(*kept);
    auto const& recorded_event = history.idea_events.rbegin()->second;
    EXPECT_EQ(recorded_event.stamp, (Timestamp{50, 0, here}));
    EXPECT_EQ(recorded_event.idea, IdeaId{40});
    EXPECT_EQ(recorded_event.change, (IdeaChange{idea_change::LeftAsIs{covers_with({late.id, later.id})}}));
    EXPECT_TRUE(list_contests(history).empty());
    EXPECT_EQ(history.main.covers, main_covers);
    EXPECT_EQ(history.stored.journal.size(), 3u);
}

// After reopening, the idea is among history.ideas with covers reaching its later edits.
TEST_F(IdeaClosedElsewhere, BringingBackALetGoIdeaReopensIt) {
    close(idea_change::Released{covers_with({early.id})});
    auto const brought = bring_back_other(history, listed(), 50);
    ASSERT_TRUE(brought);
    EXPECT_TRUE(*brought);
    EXPECT_EQ(history.idea_events.rbegin()->second.change, IdeaChange{idea_change::Reopened{}});
    EXPECT_TRUE(list_contests(history).empty());
    ASSERT_TRUE(history.ideas.contains(IdeaId{40}));
    EXPECT_EQ(history.ideas.at(IdeaId{40}).covers, covers_with({late.id, later.id}));
}

// A kept idea: bringing back widens the main line instead of storing an event, and the song then
// shows swing 7, from the latest edit.
TEST_F(IdeaClosedElsewhere, BringingBackAKeptIdeaTakesItsLaterEditsIntoTheSong) {
    close(idea_change::Kept{covers_with({early.id})});
    auto const item = listed();
    ASSERT_TRUE(std::get<Divergence::Idea>(item.item).kept);
    auto const events = history.idea_events;

    auto const brought = bring_back_other(history, item, 50);
    ASSERT_TRUE(brought);
    EXPECT_TRUE(*brought);
    EXPECT_EQ(history.idea_events, events);
    EXPECT_TRUE(covers_include_stamp(history.main.covers, late.id));
    EXPECT_TRUE(covers_include_stamp(history.main.covers, later.id));
    EXPECT_EQ(current_project(history).swing, 7);
    EXPECT_TRUE(list_contests(history).empty());

    // Answered already: the main line holds everything the idea has.
    auto const again = bring_back_other(history, item, 51);
    ASSERT_TRUE(again);
    // Success with false, since the covers no longer grow.
    EXPECT_FALSE(*again);
}

TEST_F(IdeaClosedElsewhere, AnExhaustedEventClockRefusesAndRecordsNothing) {
    close(idea_change::Released{covers_with({early.id})});
    auto const item = listed();
    // The clock is set at 500 with its counter at the uint32 maximum and both answers are given at
    // 400, before it; each fails with CounterExhausted and neither the events nor the clock
    // change.
    history.event_clock = EventClock{500, std::numeric_limits<std::uint32_t>::max()};
    auto const events = history.idea_events;
    VersioningError const exhausted{
        VersioningError::Session{session::SessionError::clock_failed(commands::ClockError::CounterExhausted)}};

    for (bool keep : {true, false}) {
        auto const refused = keep ? keep_as_is(history, item, 400) : bring_back_other(history, item, 400);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), exhausted);
        EXPECT_EQ(history.idea_events, events);
        EXPECT_EQ(history.event_clock, (EventClock{500, std::numeric_limits<std::uint32_t>::max()}));
    }
    // A clock that moved on stamps at now again.
    ASSERT_TRUE(keep_as_is(history, item, 501));
    // Stamped at 501 with counter 0 by this computer.
    EXPECT_EQ(history.idea_events.rbegin()->first, (Timestamp{501, 0, here}));
}

// Checks which divergences list_contests returns for the main line, for an idea open with its own
// line, and for an idea open without a line.
TEST_F(IdeaClosedElsewhere, TheListIsThatOfTheLineInUse) {
    // An idea of this computer's own, started before the volume was set in
    // two places, so its line has no divergences of its own.
    ASSERT_TRUE(start_idea(history, "Mine", std::nullopt, IdeaId{1000}, 5));
    ASSERT_TRUE(use_line(history, std::nullopt, 6));
    recorded(perform_command(history, edit::SetVolume{track_a, -3}, 10));
    take_in(history, made_elsewhere(elsewhere, edit::SetVolume{track_a, -6}, 20));
    close(idea_change::Released{covers_with({early.id})});

    // No idea open: the main line's own, then the idea divergences.
    auto const with_main = list_contests(history);
    ASSERT_EQ(with_main.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<Divergence::Value>(with_main[0].item));
    EXPECT_TRUE(std::holds_alternative<Divergence::Idea>(with_main[1].item));

    // An idea with a line of its own open: its line's, and no idea divergence.
    ASSERT_TRUE(use_line(history, IdeaId{1000}, 40));
    EXPECT_TRUE(list_contests(history).empty());

    // An idea open that has no line yet (its start has not arrived): the main
    // line serves it, and its own divergences come alone.
    ASSERT_TRUE(use_line(history, std::nullopt, 41));
    Bookmark const far_away{VersionId{{3, 0, 80}}, "Far", covers_with({Timestamp{3, 0, 80}}), 3};
    // Idea 1001 starts from a bookmark of a far-away version and is put in use at once.
    ASSERT_TRUE(start_idea(history, "Far", far_away, IdeaId{1001}, 42));
    ASSERT_EQ(history.in_use, IdeaId{1001});
    auto const alone = list_contests(history);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Divergence::Value>(alone[0].item));
}

}  // namespace
}  // namespace morvalet::versioning
