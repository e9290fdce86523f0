/*
 * Keeps ideas and named versions as events in the history, each stored under a stamp from the
 * history's event clock. Each operation checks its input first, then stamps and stores one event.
 * The idea operations then call refresh_ideas, which folds all idea events into states with
 * idea_states and rebuilds `ideas`, their lines and the idea divergences from those states and the
 * journal. Replica numbers are shared between this computer, the song's creator, idea ids and idea
 * authors, so identity_taken is checked before a number is given a new role.
 */
#include "versioning/ideas.hpp"

#include <algorithm>

#include "versioning/line_of_work.hpp"

namespace morvalet::versioning {

namespace {

VersioningError idea_error_no_such(IdeaId idea) { return VersioningError{VersioningError::NoSuchIdea{idea}}; }
VersioningError identity_error(std::uint64_t number) {
    return VersioningError{VersioningError::IdentityTaken{number}};
}

void store_event(History& history, IdeaId idea, const Timestamp& stamp, IdeaChange change) {
    // An event at a stamp that is already used replaces the earlier one.
    history.idea_events.insert_or_assign(stamp, IdeaEvent{idea, stamp, std::move(change)});
}

// The stamps of the idea's work elsewhere that its closing did not see and
// that no answer of the person has already covered.
std::vector<Timestamp> unanswered_stamps(const History& history, const IdeaState& state) {
    auto stamps = newest_stamps_of_idea(state, history.stored);
    // For example, with one replica edited at 15 and 30 and a closing that covered only 15, the
    // stamp at 30 is uncovered and stays.
    std::erase_if(stamps, [&](const Timestamp& s) { return covers_include_stamp(state.closing.covered, s); });
    // The stamps count as answered only when a single left-as-is covers all of the remaining
    // stamps at once.
    bool const answered = std::ranges::any_of(state.left_as_is, [&](const Covers& covered) {
        return std::ranges::all_of(stamps, [&](const Timestamp& s) { return covers_include_stamp(covered, s); });
    });
    if (answered) stamps.clear();
    // For a kept idea, edits the main line already covers need no answer.
    if (state.closing.kind == IdeaClosing::Kind::kept)
        std::erase_if(stamps, [&](const Timestamp& s) { return covers_include_stamp(history.main.covers, s); });
    return stamps;
}

}  // namespace

base::Result<Timestamp, VersioningError> next_event_stamp(History& history, std::uint64_t replica,
                                                          std::uint64_t now) {
    auto const& clock = history.event_clock;
    // The stored clock carries no replica, so `replica` is attached here. On failure the clock is
    // left as it was.
    auto stamp = commands::next_stamp(Timestamp{clock.physical, clock.logical, replica}, now, replica);
    if (!stamp) return base::fail(session_failure(session::SessionError::clock_failed(stamp.error())));
    history.event_clock = EventClock{stamp->physical, stamp->logical};
    return *stamp;
}

base::Status<VersioningError> start_idea(History& history, std::string name, const std::optional<Bookmark>& from,
                                         IdeaId id, std::uint64_t now) {
    // Refused before the clock moves, so a taken id stores no event.
    if (identity_taken(history, id.value)) return base::fail(identity_error(id.value));
    auto start = from ? from->covers : line_in_use(history).covers;
    // The Started event is stamped with the id's own number, the idea's first author replica.
    auto const stamp = MORVALET_TRY(next_event_stamp(history, id.value, now));
    store_event(history, id, stamp, idea_change::Started{std::move(name), std::move(start)});
    history.joined_ideas[id] = id.value;
    MORVALET_CHECK(refresh_ideas(history));
    // Set after the refresh. While its starting stamps are missing from the journal the idea has
    // no line, and refresh_ideas clears an `in_use` that names such an idea.
    history.in_use = id;
    return {};
}

base::Status<VersioningError> join_idea(History& history, IdeaId idea, std::uint64_t author, std::uint64_t now) {
    auto found = history.ideas.find(idea);
    if (found == history.ideas.end()) return base::fail(idea_error_no_such(idea));
    // An idea that already has a line here was already joined on this computer.
    if (found->second.line) return base::fail(VersioningError{VersioningError::AlreadyJoined{idea}});
    if (identity_taken(history, author)) return base::fail(identity_error(author));
    auto const stamp = MORVALET_TRY(next_event_stamp(history, author, now));
    store_event(history, idea, stamp, idea_change::Joined{});
    history.joined_ideas[idea] = author;
    return refresh_ideas(history);
}

base::Status<VersioningError> release_idea(History& history, IdeaId idea, std::uint64_t now) {
    if (!history.ideas.contains(idea)) return base::fail(idea_error_no_such(idea));
    // Gestures are closed first, so an unfinished edit is journalled and the covers read next
    // include it.
    MORVALET_CHECK(close_gestures(history, now));
    auto covered = history.ideas.at(idea).covers;
    // Stamped with this computer's replica, not the idea's author.
    auto const stamp = MORVALET_TRY(next_event_stamp(history, history.replica, now));
    store_event(history, idea, stamp, idea_change::Released{std::move(covered)});
    return refresh_ideas(history);
}

base::Result<Bookmark, VersioningError> name_version(History& history, std::string name, std::uint64_t now) {
    auto covers = line_in_use(history).covers;
    auto const stamp = MORVALET_TRY(next_event_stamp(history, history.replica, now));
    // The version id is the event's own stamp, so two names in the same millisecond differ in
    // their logical part.
    VersionId const version{stamp};
    history.version_events.insert_or_assign(stamp,
                                            VersionEvent{version, stamp, version_change::Named{name, covers}});
    return Bookmark{version, std::move(name), std::move(covers), stamp.physical};
}

std::vector<Bookmark> list_bookmarks(const History& history) {
    std::map<VersionId, Bookmark> listed;
    // The first pass keeps each version's first Named event in stamp order. The second applies
    // renames in stamp order, so the last rename wins, and renames of versions never named are
    // skipped.
    for (auto const& [stamp, event] : history.version_events)
        if (auto const* named = std::get_if<version_change::Named>(&event.change))
            listed.try_emplace(event.version,
                               Bookmark{event.version, named->name, named->covers, event.version.stamp.physical});
    for (auto const& [stamp, event] : history.version_events)
        if (auto const* renamed = std::get_if<version_change::Renamed>(&event.change))
            if (auto found = listed.find(event.version); found != listed.end()) found->second.name = renamed->name;

    std::vector<Bookmark> bookmarks;
    bookmarks.reserve(listed.size());
    for (auto& [version, bookmark] : listed) bookmarks.push_back(std::move(bookmark));
    return bookmarks;
}

base::Status<VersioningError> refresh_ideas(History& history) {
    auto const states = idea_states(history.idea_events);

    // Lines may be dropped or rebuilt below; whatever they recorded reaches
    // the journal first, so that neither loses an edit.
    for (auto& [id, idea] : history.ideas) {
        if (!idea.line) continue;
        refresh_line(*idea.line, history.stored);
        idea.covers = idea.line->covers;
    }

    // Old entries are kept only so their lines can be reused; an idea that is closed or has no
    // state gets no new entry.
    auto old = std::move(history.ideas);
    history.ideas.clear();
    std::vector<Divergence> divergences;

    for (auto const& [id, state] : states) {
        if (state.closing.kind != IdeaClosing::Kind::open) {
            // A closed idea shows only as a divergence, and only while some stamp of it is
            // unanswered.
            auto stamps = unanswered_stamps(history, state);
            if (!stamps.empty())
                divergences.push_back(Divergence{Divergence::Idea{
                    state.name, std::move(stamps), id, state.closing.kind == IdeaClosing::Kind::kept}});
            continue;
        }

        auto covers = idea_covers(state, history.stored);
        // The journal still lacks a starting stamp, so the idea is left out until a later refresh.
        if (!covers) continue;

        std::optional<LineOfWork> line;
        auto entry = old.extract(id);
        if (entry && entry.mapped().line) {
            line = std::move(entry.mapped().line);
            // An existing line is kept, and its session is rebuilt only when the computed covers
            // differ from the line's.
            if (!covers_equal(line->covers, *covers)) {
                line->covers = *covers;
                MORVALET_CHECK(rebuild_session(*line, history.stored));
            }
        } else if (auto author = history.joined_ideas.find(id); author != history.joined_ideas.end()) {
            // Otherwise only an idea joined here gets a new line; other ideas are listed with
            // none.
            line = MORVALET_TRY(build_line(history.stored, author->second, *covers));
        }
        history.ideas.emplace(id, IdeaLine{std::move(line), state.name, state.started_from, std::move(*covers)});
    }

    history.idea_divergences = std::move(divergences);
    // The idea in use must still exist and have a line, or `in_use` is cleared.
    if (history.in_use) {
        auto found = history.ideas.find(*history.in_use);
        if (found == history.ideas.end() || !found->second.line) history.in_use.reset();
    }
    return {};
}

bool identity_taken(const History& history, std::uint64_t number) {
    // Taken numbers are this computer's replica, the song's creator, any author joined here, any
    // replica of any idea (its id and its Joined authors), and any replica with a journal stamp.
    if (number == history.replica || number == history.stored.creator) return true;
    if (std::ranges::any_of(history.joined_ideas, [&](const auto& entry) { return entry.second == number; }))
        return true;
    for (auto const& [id, state] : idea_states(history.idea_events))
        if (state.replicas.contains(number)) return true;
    return newest_stamp_of(history.stored, number).has_value();
}

// Two passes over the events in stamp order. The first builds a state from each idea's earliest
// Started event and ignores any later one. The second applies the other changes in order, so the
// latest rename or closing wins, and Reopened makes the idea open again.
std::map<IdeaId, IdeaState> idea_states(const std::map<Timestamp, IdeaEvent>& events) {
    std::map<IdeaId, IdeaState> states;
    for (auto const& [stamp, event] : events)
        if (auto const* started = std::get_if<idea_change::Started>(&event.change))
            states.try_emplace(event.idea,
                               IdeaState{started->name, started->started_from, {event.idea.value}, {}, {}});

    for (auto const& [stamp, event] : events) {
        auto found = states.find(event.idea);
        // Events of an idea that was never started are ignored.
        if (found == states.end()) continue;
        auto& state = found->second;
        std::visit(
            [&]<class Change>(const Change& change) {
                using namespace idea_change;
                if constexpr (std::is_same_v<Change, Joined>)
                    state.replicas.insert(stamp.replica);
                else if constexpr (std::is_same_v<Change, Renamed>)
                    state.name = change.name;
                else if constexpr (std::is_same_v<Change, Released>)
                    state.closing = {IdeaClosing::Kind::released, change.covered};
                else if constexpr (std::is_same_v<Change, Kept>)
                    state.closing = {IdeaClosing::Kind::kept, change.covered};
                else if constexpr (std::is_same_v<Change, Reopened>)
                    state.closing = {};
                else if constexpr (std::is_same_v<Change, LeftAsIs>)
                    state.left_as_is.push_back(change.covered);
            },
            event.change);
    }
    return states;
}

std::vector<Timestamp> newest_stamps_of_idea(const IdeaState& state, const StoredPart& stored) {
    std::vector<Timestamp> stamps;
    // Replicas are visited in ascending order; a replica with no journal stamp adds nothing.
    for (auto const replica : state.replicas)
        if (auto newest = newest_stamp_of(stored, replica)) stamps.push_back(*newest);
    return stamps;
}

std::optional<Covers> idea_covers(const IdeaState& state, const StoredPart& stored) {
    for (auto const& [replica, stamp] : state.started_from.entries)
        if (!stored.journal.contains(stamp)) return std::nullopt;
    auto covers = state.started_from;
    // Each replica's newest stamp raises the starting covers. For example, an idea started from
    // nothing whose only replica has stamps at 15 and 30 ends up covering the one at 30.
    for (auto const& stamp : newest_stamps_of_idea(state, stored)) commands::raise_covers(covers, stamp);
    return covers;
}

}  // namespace morvalet::versioning
