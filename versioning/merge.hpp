#pragma once
// Taking in work done on other computers: whole transactions join the
// journal in causal order (early ones wait, ones that break their writer's
// own line are refused, ones stamped too far in the future are turned away
// before any clock sees them), the main line is brought up to the merged
// journal, and idea and named-version events pass the history's event clock.
// The reverse question, what another party has not seen yet, is answered
// here too. Merging writes nothing; the caller saves afterwards.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "base/result.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"

namespace morvalet::versioning {

// How far past this computer's clock a stamp from elsewhere may lie, in
// milliseconds (one hour). A stamp further ahead would drag every clock that
// receives it forward for good.
inline constexpr std::uint64_t future_limit = 3'600'000;

struct MergeReport {
    std::vector<Timestamp> too_far_ahead;  // not taken: more than the future limit ahead of now
    std::vector<Timestamp> waiting;        // everything still waiting after the merge, in stamp order
    std::vector<Timestamp> refused;        // dropped: they break their writer's own line
    std::uint64_t added = 0;               // moved into the journal by this merge
    std::uint64_t already_known = 0;       // incoming ones the journal already held
    friend bool operator==(const MergeReport&, const MergeReport&) = default;
};

// What one computer hands another so that its ideas arrive with their work.
struct IdeaMaterial {
    std::vector<IdeaEvent> idea_events;
    std::vector<Transaction> transactions;
};

using WaitingList = std::map<Timestamp, Transaction>;

// What admitting a batch would make of the history; nothing of the history
// changes until a caller installs it.
struct Admission {
    StoredPart stored;              // the journal extended by what joined
    std::vector<Timestamp> reached; // stamps now in the journal: already known or added
    MergeReport report;
    WaitingList waiting;
};

// now + future_limit, held at the largest stamp time instead of wrapping.
std::uint64_t latest_acceptable(std::uint64_t now);

// Moves every incoming transaction that can join into the journal, in causal
// order: a transaction joins once every stamp its writer had seen is
// journalled, round by round, each round in stamp order. The work grows with
// the number of waiting transactions and the stamps they have seen, not with
// the number of rounds.
Admission admit_transactions(const StoredPart& stored, const WaitingList& waiting, std::vector<Transaction> incoming,
                             std::uint64_t now);

// The hybrid-logical-clock receive step of the event clock; none when the
// counter would run out (the clock keeps its value then).
std::optional<EventClock> receive_stamp(const EventClock& clock, const Timestamp& stamp, std::uint64_t now);

// Admits the transactions and brings the main line, its checkpoint and the
// ideas up to the merged journal. Nothing taken is an error: see the report.
base::Result<MergeReport, VersioningError> merge_transactions(History& history, std::vector<Transaction> incoming,
                                                              std::uint64_t now);

// Admits the ideas' transactions and takes their events; the main line's
// covers stay as they are, so idea work stays outside the song until joined.
base::Result<MergeReport, VersioningError> merge_ideas(History& history, IdeaMaterial material, std::uint64_t now);

// Takes the named-version events; gives the stamps of those it did not take
// (too far ahead, or the event clock could not receive them).
std::vector<Timestamp> merge_version_events(History& history, std::vector<VersionEvent> events, std::uint64_t now);

// Copies of the journal transactions `upper` includes and `known` does not,
// in stamp order.
std::vector<Transaction> transactions_since(const StoredPart& stored, const Covers& upper, const Covers& known);

// The covers of every transaction in the journal.
Covers journal_covers(const StoredPart& stored);

// The work of every idea whose covers can be formed here that `known` lacks,
// once per stamp, with every idea event.
IdeaMaterial idea_material(const History& history, const Covers& known);

}  // namespace morvalet::versioning
