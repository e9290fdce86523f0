/*
 * Takes work done on other computers into a History and answers what another party still lacks.
 * merge_transactions and merge_ideas first close any open gesture, then hand the batch to
 * admit_transactions, which builds a new stored part, waiting list and report without touching the
 * history. merge_transactions raises a copy of the main line's covers by every stamp the admission
 * reached and rebuilds the main line only when those covers changed; merge_ideas leaves the main
 * covers alone. Idea and named-version events pass through take_event, which applies the future
 * limit and then the clock's receive step before storing. The answers about what another party
 * lacks all walk the journal in stamp order.
 */
#include "versioning/merge.hpp"

#include <algorithm>
#include <limits>

#include "versioning/checkpoint.hpp"
#include "versioning/ideas.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::versioning {

namespace {

// Calls `take` with each journal transaction `upper` includes and `known`
// does not, in stamp order.
template <class Take>
void for_each_unseen(const StoredPart& stored, const Covers& upper, const Covers& known, Take&& take) {
    // Walks the whole journal, so the cost grows with the journal's size, not with the gap between
    // the two covers.
    for (const auto& [stamp, transaction] : stored.journal)
        if (covers_include_stamp(upper, stamp) && !covers_include_stamp(known, stamp)) take(transaction);
}

// Takes an event under the event clock; false when it lies too far ahead or
// the clock cannot receive it.
template <class Event>
bool take_event(History& history, std::map<Timestamp, Event>& events, Event event, std::uint64_t limit,
                std::uint64_t now) {
    // The limit is checked before the clock sees the stamp, so a stamp past it never moves
    // event_clock; with now at 1,000,000 the limit is 4,600,000, and a stamp at 4,600,001 is
    // turned away.
    if (event.stamp.physical > limit) return false;
    const auto clock = receive_stamp(history.event_clock, event.stamp, now);
    // When the counter would run out, the clock keeps its old value and the event is not stored.
    if (!clock) return false;
    history.event_clock = *clock;
    // The stamp is copied out first because the event itself is moved into the map.
    const Timestamp stamp = event.stamp;
    // Both callers skip stamps the map already holds, so for them this only ever adds.
    events.insert_or_assign(stamp, std::move(event));
    return true;
}

}  // namespace

std::optional<EventClock> receive_stamp(const EventClock& clock, const Timestamp& stamp, std::uint64_t now) {
    // The new physical time is the latest of the three; the counter then depends on which of them
    // reached it.
    const std::uint64_t newest = std::max({clock.physical, stamp.physical, now});
    std::uint32_t counter = 0;
    // When clock and stamp tie at the top, the larger counter wins: clock {10, 3} with stamp {10,
    // 5} and now 4 gives {10, 6}; when now alone is latest the counter restarts, so {8, 3}, {9,
    // 5}, now 12 gives {12, 0}.
    if (newest == clock.physical && newest == stamp.physical) counter = std::max(clock.logical, stamp.logical);
    else if (newest == clock.physical) counter = clock.logical;
    else if (newest == stamp.physical) counter = stamp.logical;
    else return EventClock{newest, 0};
    // Only reached when the clock or the stamp holds the newest time; adding one to the largest
    // counter would wrap, so clock {10, max} receiving {10, 1} gives no clock at all.
    if (counter == std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return EventClock{newest, counter + 1};
}

base::Result<MergeReport, VersioningError> merge_transactions(History& history, std::vector<Transaction> incoming,
                                                              std::uint64_t now) {
    // Closing the gesture first journals any open drag, so it is part of what the merge builds on.
    MORVALET_CHECK(close_gestures(history, now));
    Admission admission = admit_transactions(history.stored, history.waiting, std::move(incoming), now);

    Covers covers = history.main.covers;
    // Already-known stamps raise the covers too, so a journalled transaction outside the main line
    // joins it when it is sent again.
    for (const Timestamp& stamp : admission.reached) commands::raise_covers(covers, stamp);

    if (covers_equal(covers, history.main.covers)) {
        // Nothing joined and the main line is unchanged: only the waiting list is installed, and
        // the ideas are not refreshed.
        if (admission.report.added == 0) {
            history.waiting = std::move(admission.waiting);
            return std::move(admission.report);
        }
        // Work of lines outside the main line joined; the song is as it was.
        history.stored = std::move(admission.stored);
    } else {
        // The main line is rebuilt aside, so that a failure leaves it, the
        // stored part and the waiting list as they were.
        LineOfWork main = history.main;
        main.covers = std::move(covers);
        // The rebuild works on the copy against the admission's journal, which may hold
        // transactions older than the line's latest ones.
        MORVALET_CHECK(rebuild_session(main, admission.stored));
        history.stored = std::move(admission.stored);
        history.main = std::move(main);
        // After a rebuild the checkpoint is reconsidered, since older work that joined may no
        // longer fit the one stored.
        take_checkpoint_if_due(history, true);
    }

    history.waiting = std::move(admission.waiting);
    // The journal may have grown, so the ideas' covers are worked out afresh.
    MORVALET_CHECK(refresh_ideas(history));
    return std::move(admission.report);
}

base::Result<MergeReport, VersioningError> merge_ideas(History& history, IdeaMaterial material, std::uint64_t now) {
    MORVALET_CHECK(close_gestures(history, now));
    Admission admission = admit_transactions(history.stored, history.waiting, std::move(material.transactions), now);

    // The limit is computed once for the whole batch.
    const std::uint64_t limit = latest_acceptable(now);
    for (IdeaEvent& event : material.idea_events) {
        // An event whose stamp is already held is neither replaced nor reported.
        if (history.idea_events.contains(event.stamp)) continue;
        const Timestamp stamp = event.stamp;
        // A stamp past the limit and one the clock cannot receive both go into too_far_ahead.
        if (!take_event(history, history.idea_events, std::move(event), limit, now))
            admission.report.too_far_ahead.push_back(stamp);
    }

    // Unlike merge_transactions, the reached stamps do not raise the main covers, so the song is
    // not rebuilt here.
    history.stored = std::move(admission.stored);
    history.waiting = std::move(admission.waiting);
    MORVALET_CHECK(refresh_ideas(history));
    return std::move(admission.report);
}

std::vector<Timestamp> merge_version_events(History& history, std::vector<VersionEvent> events, std::uint64_t now) {
    std::vector<Timestamp> not_taken;
    const std::uint64_t limit = latest_acceptable(now);
    for (VersionEvent& event : events) {
        // A copy of an event already held is skipped silently and is not listed as not taken.
        if (history.version_events.contains(event.stamp)) continue;
        const Timestamp stamp = event.stamp;
        if (!take_event(history, history.version_events, std::move(event), limit, now)) not_taken.push_back(stamp);
    }
    return not_taken;
}

std::vector<Transaction> transactions_since(const StoredPart& stored, const Covers& upper, const Covers& known) {
    std::vector<Transaction> found;
    // Each transaction is copied into the result, in stamp order.
    for_each_unseen(stored, upper, known, [&](const Transaction& transaction) { found.push_back(transaction); });
    return found;
}

Covers journal_covers(const StoredPart& stored) {
    Covers covers;
    // An empty journal gives empty covers.
    for (const auto& [stamp, transaction] : stored.journal) commands::raise_covers(covers, stamp);
    return covers;
}

IdeaMaterial idea_material(const History& history, const Covers& known) {
    std::map<Timestamp, const Transaction*> gathered;
    // Every idea formed from the events is visited; an idea whose covers cannot be formed from
    // this journal is skipped.
    for (const auto& [id, state] : idea_states(history.idea_events)) {
        const std::optional<Covers> covers = idea_covers(state, history.stored);
        if (!covers) continue;
        // Keyed by transaction id, so work shared by several ideas is gathered once; the pointers
        // stay valid because the history is only read here.
        for_each_unseen(history.stored, *covers, known,
                        [&](const Transaction& transaction) { gathered.try_emplace(transaction.id, &transaction); });
    }

    IdeaMaterial material;
    material.transactions.reserve(gathered.size());
    // The map's order puts the transactions in stamp order.
    for (const auto& [stamp, transaction] : gathered) material.transactions.push_back(*transaction);
    material.idea_events.reserve(history.idea_events.size());
    // Every idea event is sent whatever `known` holds; the receiver skips those it already has.
    for (const auto& [stamp, event] : history.idea_events) material.idea_events.push_back(event);
    return material;
}

}  // namespace morvalet::versioning
