/*
 * Builds an open History from its stored parts. The main line comes from build_line, then the
 * stored part, the replica and the stamp-keyed events are moved in. The newest event stamp sets
 * the event clock, and refresh_ideas runs last.
 */
#include "versioning/assemble_history.hpp"

#include "versioning/ideas.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::versioning {

base::Result<History, VersioningError> assemble_history(StoredPart stored, std::uint64_t replica, Covers main,
                                                        std::vector<IdeaEvent> idea_events,
                                                        std::vector<JoinedIdea> joined_ideas,
                                                        std::vector<VersionEvent> version_events) {
    // The line is built from `stored` before `stored` is moved into the history below.
    auto line = MORVALET_TRY(build_line(stored, replica, std::move(main)));

    History history;
    history.main = std::move(line);
    history.stored = std::move(stored);
    history.replica = replica;

    // Of several entries under one key the last given remains.
    std::optional<Timestamp> newest;
    auto note_stamp = [&](const Timestamp& stamp) {
        if (!newest || *newest < stamp) newest = stamp;
    };
    for (auto& event : idea_events) {
        note_stamp(event.stamp);
        // The stamp is copied first so the key stays valid while the event itself is moved into
        // the map.
        auto const stamp = event.stamp;
        history.idea_events.insert_or_assign(stamp, std::move(event));
    }
    for (auto& event : version_events) {
        note_stamp(event.stamp);
        auto const stamp = event.stamp;
        history.version_events.insert_or_assign(stamp, std::move(event));
    }
    for (auto const& joined : joined_ideas) history.joined_ideas.insert_or_assign(joined.idea, joined.author);
    // With no events the clock keeps its default; joined ideas and journal stamps never move it.
    if (newest) history.event_clock = EventClock{newest->physical, newest->logical};

    MORVALET_CHECK(refresh_ideas(history));
    return history;
}

}  // namespace morvalet::versioning
