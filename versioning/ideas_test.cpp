/*
 * Tests the idea and bookmark operations on a history built by the lines fixture. They cover
 * starting and using an idea, starting from a bookmark whose stamps have not arrived, which
 * numbers count as taken, how idea events fold into states, and the divergences left when an idea
 * is closed elsewhere. They also cover releasing, joining and naming versions. add_event bypasses
 * the event clock, so tests can place an event at any stamp and replica.
 */
#include "versioning/ideas.hpp"

#include <gtest/gtest.h>

#include "versioning/lines_fixture.hpp"

namespace morvalet::versioning {
namespace ideas_test {

using namespace lines_testing;

IdeaEvent event(IdeaId idea, Timestamp stamp, IdeaChange change) { return {idea, stamp, std::move(change)}; }

void add_event(History& history, IdeaEvent e) { history.idea_events.insert_or_assign(e.stamp, std::move(e)); }

TEST(StartIdea, EditsThereCarryTheIdeaAndLeaveTheSongAlone) {
    auto history = new_history();
    // The edit at 10 is on the main line, so the idea started at 20 starts from covers that hold
    // it.
    auto const before = recorded(perform_command(history, edit::SetSwing{10}, 10));
    ASSERT_TRUE(start_idea(history, "Faster", std::nullopt, IdeaId{1000}, 20));
    ASSERT_EQ(history.in_use, IdeaId{1000});
    auto const& idea = history.ideas.at(IdeaId{1000});
    EXPECT_EQ(idea.name, "Faster");
    EXPECT_EQ(idea.started_from, covers_with({before}));
    EXPECT_EQ(history.joined_ideas.at(IdeaId{1000}), 1000u);

    auto const there = recorded(perform_command(history, edit::SetSwing{60}, 30));
    // While the idea is in use, edits are stamped with its id as replica and raise only its
    // covers.
    EXPECT_EQ(there.replica, 1000u);
    EXPECT_EQ(current_project(history).swing, 60);
    EXPECT_TRUE(covers_include_stamp(history.ideas.at(IdeaId{1000}).covers, there));
    EXPECT_FALSE(covers_include_stamp(history.main.covers, there));

    // Switching to the main line and back shows that each line keeps its own swing.
    ASSERT_TRUE(use_line(history, std::nullopt, 31));
    EXPECT_EQ(current_project(history).swing, 10);
    ASSERT_TRUE(use_line(history, IdeaId{1000}, 32));
    EXPECT_EQ(current_project(history).swing, 60);
    expect_all_journalled(history);
}

TEST(StartIdea, FromAStartingPointNotYetHereWaitsForIt) {
    auto history = new_history();
    auto const elsewhere = made_elsewhere(50, edit::SetSwing{33}, 5);
    // The bookmark covers an edit of replica 50 that the journal lacks, so the idea is in use but
    // has no entry yet.
    Bookmark const mark{VersionId{{6, 0, 50}}, "There", covers_with({elsewhere.id}), 6};
    ASSERT_TRUE(start_idea(history, "There", mark, IdeaId{1000}, 10));
    EXPECT_EQ(history.in_use, IdeaId{1000});
    EXPECT_FALSE(history.ideas.contains(IdeaId{1000}));

    add_to_journal(history.stored, elsewhere);
    // Once the edit is journalled, a refresh builds the line from it, and the song shows its swing
    // of 33.
    ASSERT_TRUE(refresh_ideas(history));
    ASSERT_TRUE(history.ideas.contains(IdeaId{1000}));
    ASSERT_TRUE(history.ideas.at(IdeaId{1000}).line);
    EXPECT_EQ(history.in_use, IdeaId{1000});
    EXPECT_EQ(current_project(history).swing, 33);
}

TEST(IdentityTaken, CountsEveryReplicaAndIdeaInUse) {
    auto history = new_history();
    add_to_journal(history.stored, made_elsewhere(50, edit::SetSwing{3}, 5));
    add_event(history, event(IdeaId{70}, {6, 0, 70}, idea_change::Started{"Theirs", {}}));
    add_event(history, event(IdeaId{70}, {7, 0, 71}, idea_change::Joined{}));
    history.joined_ideas[IdeaId{70}] = 72;

    // Taken: this computer, the creator, 50 through its journal stamp, 70 as an idea id, 71
    // through a Joined event and 72 as an author joined here. 73 appears nowhere.
    const std::pair<std::uint64_t, bool> cases[] = {
        {here, true}, {creator, true}, {50, true}, {70, true}, {71, true}, {72, true}, {73, false},
    };
    for (auto const& [number, taken] : cases) EXPECT_EQ(identity_taken(history, number), taken) << number;

    auto const events = history.idea_events.size();
    // A refused start must store no event.
    auto const refused = start_idea(history, "Again", std::nullopt, IdeaId{50}, 10);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), (VersioningError{VersioningError::IdentityTaken{50}}));
    EXPECT_EQ(history.idea_events.size(), events);
}

TEST(IdeaStates, FoldEveryEventInStampOrder) {
    std::map<Timestamp, IdeaEvent> events;
    auto put = [&](IdeaEvent e) { events.insert_or_assign(e.stamp, std::move(e)); };
    IdeaId const a{40};
    // The Started at 9 is ordered after the one at 5 and is ignored, so the first name and its
    // empty covers stand.
    put(event(a, {9, 0, 40}, idea_change::Started{"Later", covers_with({{1, 0, 7}})}));
    put(event(a, {5, 0, 40}, idea_change::Started{"First", {}}));
    // A Joined stamped by replica 41 adds 41 beside the idea's own 40.
    put(event(a, {10, 0, 41}, idea_change::Joined{}));
    put(event(a, {11, 0, 7}, idea_change::Renamed{"Renamed"}));
    put(event(a, {12, 0, 7}, idea_change::Released{covers_with({{3, 0, 40}})}));
    put(event(a, {13, 0, 7}, idea_change::LeftAsIs{covers_with({{4, 0, 40}})}));
    put(event(IdeaId{99}, {14, 0, 99}, idea_change::Joined{}));  // never started: ignored

    auto states = idea_states(events);
    ASSERT_EQ(states.size(), 1u);
    auto const& state = states.at(a);
    EXPECT_EQ(state.name, "Renamed");
    EXPECT_TRUE(state.started_from.entries.empty());
    EXPECT_EQ(state.replicas, (std::set<std::uint64_t>{40, 41}));
    EXPECT_EQ(state.closing, (IdeaClosing{IdeaClosing::Kind::released, covers_with({{3, 0, 40}})}));
    EXPECT_EQ(state.left_as_is, std::vector<Covers>{covers_with({{4, 0, 40}})});

    // A later Reopened clears the Released closing.
    put(event(a, {15, 0, 7}, idea_change::Reopened{}));
    EXPECT_EQ(idea_states(events).at(a).closing, IdeaClosing{});
}

// Idea 40 was started elsewhere and edited there at 15 and 30; someone
// closed it having seen only the edit at 15.
struct ClosedElsewhere : ::testing::Test {
    History history = new_history();
    Transaction early = made_elsewhere(40, edit::SetSwing{5}, 15);
    // The late edit is made having seen the early one.
    Transaction late = made_elsewhere(40, edit::SetSwing{6}, 30, covers_with({early.id}));

    void SetUp() override {
        add_to_journal(history.stored, early);
        add_to_journal(history.stored, late);
        add_event(history, event(IdeaId{40}, {10, 0, 40}, idea_change::Started{"Sketch", {}}));
    }
    // Every close is stamped at 20 by replica 60, between the two edits.
    void close(IdeaChange change) { add_event(history, event(IdeaId{40}, {20, 0, 60}, std::move(change))); }
};

TEST_F(ClosedElsewhere, ReleasedWhileEditedListsTheLaterEditsUntilLeftAsIs) {
    // A release that covers only the early edit leaves the late one unanswered, so the idea drops
    // out and one divergence, not marked kept, names the late edit.
    close(idea_change::Released{covers_with({early.id})});
    ASSERT_TRUE(refresh_ideas(history));
    EXPECT_FALSE(history.ideas.contains(IdeaId{40}));
    ASSERT_EQ(history.idea_divergences.size(), 1u);
    EXPECT_EQ(history.idea_divergences[0],
              (Divergence{Divergence::Idea{"Sketch", {late.id}, IdeaId{40}, false}}));

    // A left-as-is that covers the late edit answers it, and the divergence goes.
    add_event(history, event(IdeaId{40}, {40, 0, here}, idea_change::LeftAsIs{covers_with({late.id})}));
    ASSERT_TRUE(refresh_ideas(history));
    EXPECT_TRUE(history.idea_divergences.empty());
}

TEST_F(ClosedElsewhere, KeptCountsOnlyEditsTheSongLacks) {
    // As with a release, but the divergence is marked kept.
    close(idea_change::Kept{covers_with({early.id})});
    ASSERT_TRUE(refresh_ideas(history));
    ASSERT_EQ(history.idea_divergences.size(), 1u);
    EXPECT_EQ(history.idea_divergences[0], (Divergence{Divergence::Idea{"Sketch", {late.id}, IdeaId{40}, true}}));

    // Once the main line covers the late edit, a kept idea owes nothing.
    commands::raise_covers(history.main.covers, late.id);
    ASSERT_TRUE(refresh_ideas(history));
    EXPECT_TRUE(history.idea_divergences.empty());
}

TEST_F(ClosedElsewhere, ReleasingAJoinedIdeaInUseJournalsItsDragAndReturnsToTheSong) {
    // The refresh lists idea 40 without a line, which join_idea needs in order to find it.
    ASSERT_TRUE(refresh_ideas(history));
    ASSERT_TRUE(join_idea(history, IdeaId{40}, 900, 50));
    ASSERT_TRUE(use_line(history, IdeaId{40}, 51));
    // The joined line holds the late edit, so the swing is its 6.
    EXPECT_EQ(current_project(history).swing, 6);
    ASSERT_TRUE(begin_gesture(history, 52));
    // A drag in progress, not yet in the journal.
    ASSERT_TRUE(session::update_gesture(history.ideas.at(IdeaId{40}).line->session, edit::SetSwing{77}));

    // Releasing closes the gesture and journals it under author 900. The Released covers then
    // include it beside the late edit, so no divergence remains.
    ASSERT_TRUE(release_idea(history, IdeaId{40}, 53));
    EXPECT_FALSE(history.in_use);
    EXPECT_FALSE(history.ideas.contains(IdeaId{40}));
    auto const drag = newest_stamp_of(history.stored, 900);
    ASSERT_TRUE(drag);
    auto const& released = history.idea_events.rbegin()->second;
    EXPECT_EQ(std::get<idea_change::Released>(released.change).covered, covers_with({late.id, *drag}));
    EXPECT_EQ(released.stamp.replica, here);
    EXPECT_TRUE(history.idea_divergences.empty());
}

TEST_F(ClosedElsewhere, JoiningRefusesWhatCannotBeJoined) {
    ASSERT_TRUE(refresh_ideas(history));
    struct Case {
        IdeaId idea;
        std::uint64_t author;
        VersioningError error;
    };
    // Idea 41 does not exist; this computer, the creator and the idea's own id 40 are all taken as
    // authors.
    const Case cases[] = {
        {IdeaId{41}, 900, {VersioningError::NoSuchIdea{IdeaId{41}}}},
        {IdeaId{40}, here, {VersioningError::IdentityTaken{here}}},
        {IdeaId{40}, creator, {VersioningError::IdentityTaken{creator}}},
        {IdeaId{40}, 40, {VersioningError::IdentityTaken{40}}},
    };
    for (auto const& c : cases) {
        auto const refused = join_idea(history, c.idea, c.author, 50);
        ASSERT_FALSE(refused) << c.author;
        EXPECT_EQ(refused.error(), c.error);
    }
    ASSERT_TRUE(join_idea(history, IdeaId{40}, 900, 50));
    // Joining does not make the idea the one in use.
    EXPECT_FALSE(history.in_use);
    // Once joined, the idea has a line, so a second join is refused as already joined, even under
    // a fresh author.
    auto const again = join_idea(history, IdeaId{40}, 901, 51);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), (VersioningError{VersioningError::AlreadyJoined{IdeaId{40}}}));
}

TEST(NameVersion, StampsApartWithinOneMillisecondAndListsRenames) {
    auto history = new_history();
    auto const edit_id = recorded(perform_command(history, edit::SetSwing{10}, 10));
    auto const first = name_version(history, "Verse", 100);
    // Both names fall in the same millisecond, 100, so the event clock gives them logical parts 0
    // and 1.
    auto const second = name_version(history, "Chorus", 100);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->version.stamp, (Timestamp{100, 0, here}));
    EXPECT_EQ(second->version.stamp, (Timestamp{100, 1, here}));
    EXPECT_EQ(first->when, second->when);
    EXPECT_EQ(first->covers, covers_with({edit_id}));

    auto rename = [&](VersionId version, Timestamp stamp, std::string name) {
        history.version_events.insert_or_assign(stamp,
                                                VersionEvent{version, stamp, version_change::Renamed{std::move(name)}});
    };
    rename(first->version, {200, 0, 50}, "Intro");
    // A rename of a version that was never named is ignored, so two bookmarks are listed, in
    // version order.
    rename(VersionId{{150, 0, 50}}, {201, 0, 50}, "Nobody");
    auto const listed = list_bookmarks(history);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "Intro");
    EXPECT_EQ(listed[0].covers, first->covers);
    EXPECT_EQ(listed[1], *second);
}

TEST(NameVersion, EventClockThatCannotAdvanceRecordsNothing) {
    auto history = new_history();
    // The clock's logical part is at its maximum and its physical part, 500, is ahead of now, 400,
    // so no new stamp can be made.
    history.event_clock = EventClock{500, std::numeric_limits<std::uint32_t>::max()};
    auto const refused = name_version(history, "Late", 400);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), (VersioningError{VersioningError::Session{
                                   session::SessionError::clock_failed(commands::ClockError::CounterExhausted)}}));
    EXPECT_TRUE(history.version_events.empty());
    // With now at 501, past the clock, naming succeeds.
    EXPECT_TRUE(name_version(history, "Later", 501));
}

}  // namespace
}  // namespace morvalet::versioning
