/*
 * Tests that assembling a history from its parts keeps the last entry of each key, sets the event
 * clock only from events, opens joined ideas on their author's replica, and rebuilds the same
 * lines as a live history. The scripted test drives seeded random sessions through edits,
 * gestures, undo, redo, idea and line switches and bookmarks. After every step it checks that all
 * transactions are journalled, and at the end it reassembles the history from its own maps and
 * compares the two.
 */
#include "versioning/assemble_history.hpp"

#include <random>

#include <gtest/gtest.h>

#include "versioning/ideas.hpp"
#include "versioning/line_questions.hpp"
#include "versioning/lines_fixture.hpp"

namespace morvalet::versioning {
namespace assemble_history_test {

using namespace lines_testing;

TEST(AssembleHistory, EmptyPartsGiveTheStartingSongOnTheMainLine) {
    auto const history = new_history();
    EXPECT_EQ(history.event_clock, EventClock{});
    EXPECT_FALSE(history.in_use);
    EXPECT_EQ(current_project(history), song());
    EXPECT_TRUE(history.ideas.empty());
    EXPECT_TRUE(history.main.session.transactions.empty());
    EXPECT_EQ(history.main.session.ids.replica, here);
}

TEST(AssembleHistory, LastEntryOfAKeyRemainsAndOnlyEventsSetTheClock) {
    auto stored = fresh_stored();
    auto const newest = made_elsewhere(50, edit::SetSwing{12}, 9000);
    add_to_journal(stored, newest);
    // Two idea events share this stamp; the later one given must remain.
    Timestamp const same{300, 4, 60};
    std::vector<IdeaEvent> idea_events{
        {IdeaId{60}, same, idea_change::Started{"First", {}}},
        {IdeaId{60}, same, idea_change::Started{"Second", {}}},
        {IdeaId{60}, {200, 9, 60}, idea_change::Renamed{"Earlier"}},
    };
    std::vector<VersionEvent> version_events{
        {VersionId{{250, 0, 7}}, {250, 0, 7}, version_change::Named{"Mark", {}}},
    };
    // Idea 60 is joined twice; the later author, 62, must remain.
    std::vector<JoinedIdea> joined{{IdeaId{60}, 61}, {IdeaId{60}, 62}};

    auto history = assemble_history(std::move(stored), here, covers_with({newest.id}), idea_events, joined,
                                    version_events);
    ASSERT_TRUE(history);
    // {300, 4} is the largest event stamp among 300, 250 and 200; the journalled transaction does
    // not move the clock.
    EXPECT_EQ(history->event_clock, (EventClock{300, 4}));
    // Three idea events under two distinct stamps leave two entries.
    EXPECT_EQ(history->idea_events.size(), 2u);
    EXPECT_EQ(std::get<idea_change::Started>(history->idea_events.at(same).change).name, "Second");
    EXPECT_EQ(history->joined_ideas.at(IdeaId{60}), 62u);
    // The swing comes from the journalled transaction that the main line covers.
    EXPECT_EQ(current_project(*history).swing, 12);
    // The idea is open and joined here, so it has its line; the main line stays in use.
    ASSERT_TRUE(history->ideas.contains(IdeaId{60}));
    EXPECT_TRUE(history->ideas.at(IdeaId{60}).line);
    // The idea's line runs under the joined author's replica, 62.
    EXPECT_EQ(history->ideas.at(IdeaId{60}).line->session.ids.replica, 62u);
    EXPECT_FALSE(history->in_use);
}

// What the head lists of a live history, and that history assembled again
// from it.
History assembled_again(const History& live) {
    std::vector<IdeaEvent> idea_events;
    for (auto const& [stamp, e] : live.idea_events) idea_events.push_back(e);
    std::vector<VersionEvent> version_events;
    for (auto const& [stamp, e] : live.version_events) version_events.push_back(e);
    std::vector<JoinedIdea> joined;
    for (auto const& [idea, author] : live.joined_ideas) joined.push_back({idea, author});
    // The lists are taken from the live maps in key order, so each key appears once.
    auto again = assemble_history(live.stored, live.replica, live.main.covers, idea_events, joined, version_events);
    EXPECT_TRUE(again);
    // On failure an empty History is returned after the expectation has already failed the test.
    return again ? std::move(*again) : History{};
}

void expect_same_lines(const History& live, const History& again) {
    EXPECT_EQ(again.main.covers, live.main.covers);
    EXPECT_EQ(again.main.session.state, live.main.session.state);
    // Only the counts of main-line transactions are compared, not the transactions themselves.
    EXPECT_EQ(again.main.session.transactions.size(), live.main.session.transactions.size());
    EXPECT_EQ(again.event_clock, live.event_clock);
    ASSERT_EQ(again.ideas.size(), live.ideas.size());
    for (auto const& [id, idea] : live.ideas) {
        SCOPED_TRACE(id.value);
        auto const& other = again.ideas.at(id);
        EXPECT_EQ(other.name, idea.name);
        EXPECT_EQ(other.covers, idea.covers);
        ASSERT_EQ(other.line.has_value(), idea.line.has_value());
        if (idea.line) {
            EXPECT_EQ(other.line->session.state, idea.line->session.state);
        }
    }
    EXPECT_EQ(list_bookmarks(again), list_bookmarks(live));
}

// Random scripts of edits, drags, refusals, undo, redo and idea switches:
// after every step every transaction of every line is journalled and
// covered, and the history assembled from its parts has the same lines.
TEST(ScriptedSessions, EveryTransactionIsJournalledAndAssemblyRebuildsTheLines) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Each seed gives a fixed script, named in failure output by SCOPED_TRACE.
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto history = new_history();
        std::uint64_t now = 100;
        std::uint64_t next_idea = 1000;
        std::vector<Bookmark> bookmarks;
        ObjectId const tracks[] = {track_a, track_b, track_e};

        for (int step = 0; step < 60; ++step) {
            now += static_cast<std::uint64_t>(pick(3));  // some steps share a millisecond
            auto& session = line_in_use(history).session;
            auto const track = tracks[pick(3)];
            auto const volume = static_cast<float>(-pick(30));
            // There are fifteen cases; 0 and 1 both set a volume, so plain volume edits come up
            // twice as often.
            switch (pick(15)) {
                case 0:
                case 1: (void)perform_command(history, edit::SetVolume{track, volume}, now); break;
                // A volume of 40 is expected to be refused.
                case 2: EXPECT_FALSE(perform_command(history, edit::SetVolume{track, 40}, now)); break;
                case 3:
                    EXPECT_FALSE(perform_edit(
                        history,
                        OperationsEdit{EditKind::set_volume,
                                       {command::operation::Assign{Field::of(FieldKind::track_volume, id(99)),
                                                                   fv::Volume{0}, fv::Volume{-1}}}},
                        now));
                    break;
                case 4:
                    if (begin_gesture(history, now))
                        (void)session::update_gesture(line_in_use(history).session, edit::SetVolume{track, volume});
                    break;
                // Unlike perform_command, these three cases call session functions directly, and
                // each is followed by note_edit.
                case 5:
                    (void)session::finish_gesture(session, now);
                    note_edit(history);
                    break;
                case 6:
                    (void)session::undo(session, now);
                    note_edit(history);
                    break;
                case 7:
                    (void)session::redo(session, now);
                    note_edit(history);
                    break;
                case 8: {
                    std::vector<ObjectId> const objects{track};
                    (void)undo_last_edit_of(history, objects, now);
                    break;
                }
                case 9:
                    (void)restore_earlier_value(history, Field::of(FieldKind::track_volume, track), fv::Volume{-1},
                                                now);
                    break;
                case 10: {
                    std::optional<Bookmark> from;
                    // When bookmarks exist, about half the time the idea starts from a random
                    // earlier bookmark.
                    if (!bookmarks.empty() && pick(2)) from = bookmarks[static_cast<std::size_t>(pick(
                                                             static_cast<int>(bookmarks.size())))];
                    (void)start_idea(history, "Idea", from, IdeaId{next_idea++}, now);
                    break;
                }
                case 11: {
                    std::optional<IdeaId> target;
                    // When ideas exist, two picks in three target a random idea; otherwise the
                    // target stays empty.
                    if (!history.ideas.empty() && pick(3)) {
                        auto it = history.ideas.begin();
                        std::advance(it, pick(static_cast<int>(history.ideas.size())));
                        target = it->first;
                    }
                    (void)use_line(history, target, now);
                    break;
                }
                case 12:
                    if (auto mark = name_version(history, "Mark", now)) bookmarks.push_back(*mark);
                    break;
                case 13:
                    if (!history.ideas.empty()) (void)release_idea(history, history.ideas.begin()->first, now);
                    break;
                case 14: (void)perform_command(history, edit::SetSwing{static_cast<std::uint8_t>(pick(90))}, now); break;
            }
            expect_all_journalled(history);
            // Stops at the first failure so one broken step does not produce a cascade of later
            // ones.
            if (::testing::Test::HasFailure()) return;
        }

        // Gestures are closed a millisecond after the last step, before the history is compared
        // with one assembled from its parts.
        ASSERT_TRUE(close_gestures(history, now + 1));
        expect_all_journalled(history);
        expect_same_lines(history, assembled_again(history));
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
}  // namespace morvalet::versioning
