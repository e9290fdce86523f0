#pragma once
// Ideas and named versions. An idea is a line of work beside the main line,
// started from a named version or from the song; each computer that works on
// it stamps its edits there with an author replica of its own, so the journal
// tells an idea's work apart by replica alone. What each idea is at a moment
// is always recomputed from all its events. A named version (a bookmark) is a
// name given to the covers of the line in use.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"

namespace morvalet::versioning {

// How an idea was last closed: open, or kept into the song or let go with the
// covers it had then.
struct IdeaClosing {
    enum class Kind : std::uint8_t { open, kept, released };
    Kind kind = Kind::open;
    Covers covered;  // kept and released only
    friend bool operator==(const IdeaClosing&, const IdeaClosing&) = default;
};

struct IdeaState {
    std::string name;
    Covers started_from;
    std::set<std::uint64_t> replicas;  // the idea's id and every author that joined it
    IdeaClosing closing;
    std::vector<Covers> left_as_is;  // in stamp order
    friend bool operator==(const IdeaState&, const IdeaState&) = default;
};

struct Bookmark {
    VersionId version;
    std::string name;
    Covers covers;
    std::uint64_t when = 0;  // milliseconds, the physical part of the version id
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

// The next stamp of the history's event clock for `replica`; the clock is
// advanced only when a stamp is made.
base::Result<Timestamp, VersioningError> next_event_stamp(History& history, std::uint64_t replica,
                                                          std::uint64_t now);

// Starts an idea from the bookmark (or from the line in use) and makes it the
// line in use; `id` is also this computer's author replica in it.
base::Status<VersioningError> start_idea(History& history, std::string name, const std::optional<Bookmark>& from,
                                         IdeaId id, std::uint64_t now);

// Works on an idea started elsewhere, under a new author replica.
base::Status<VersioningError> join_idea(History& history, IdeaId idea, std::uint64_t author, std::uint64_t now);

// Lets the idea go; when it was in use the main line takes over.
base::Status<VersioningError> release_idea(History& history, IdeaId idea, std::uint64_t now);

base::Result<Bookmark, VersioningError> name_version(History& history, std::string name, std::uint64_t now);

// Ordered by version id, with the latest rename of each.
std::vector<Bookmark> list_bookmarks(const History& history);

// Brings `ideas`, their lines and the idea divergences up to date with the
// idea events and the journal.
base::Status<VersioningError> refresh_ideas(History& history);

// Whether the number is already in use as a replica or an idea here.
bool identity_taken(const History& history, std::uint64_t number);

std::map<IdeaId, IdeaState> idea_states(const std::map<Timestamp, IdeaEvent>& events);

// For each replica of the idea, ascending, its newest journal stamp.
std::vector<Timestamp> newest_stamps_of_idea(const IdeaState& state, const StoredPart& stored);

// None while the journal lacks some stamp the idea started from.
std::optional<Covers> idea_covers(const IdeaState& state, const StoredPart& stored);

}  // namespace morvalet::versioning
