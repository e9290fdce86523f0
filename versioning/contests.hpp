#pragma once
// The divergences of the line of work in use and the person's two answers to
// each: "Keep as is" and "Bring back the other". Every answer goes into the
// history: a settling edit is an ordinary transaction of the line in use, so
// Undo takes it back; an answer about an idea is an idea event, or a main line
// whose covers take in the idea's later edits.
//
// The list itself is never edited here: a line's divergences are formed anew
// whenever its song is rebuilt, the idea divergences whenever the ideas are
// brought up to date, and an answer shows by the item no longer being found.
#include <cstdint>
#include <optional>
#include <vector>

#include "base/result.hpp"
#include "model/records.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::versioning {

// Whether an answer recorded anything: a transaction, an idea event or wider
// covers of the main line. False is a success with the history unchanged.
using Settled = base::Result<bool, VersioningError>;

// Copies of the divergences of the line in use: an open idea's own line when
// it has one, else the main line. Only while no idea is open do the history's
// idea divergences follow the main line's own.
std::vector<Divergence> list_contests(const History& history);

// Keeps what the song holds. For an idea, records that its later edits were
// seen and left as they are; otherwise performs the keep edit, if any, on the
// line in use. `divergence` is an item of a fresh list; `now` is in
// milliseconds since the Unix epoch.
Settled keep_as_is(History& history, const Divergence& divergence, std::uint64_t now);

// Brings back what the other computer did. For an idea kept into the song,
// the main line takes in the idea's later edits; for an idea let go, it is
// opened again; otherwise performs the bring-back edit, if any, on the line
// in use.
Settled bring_back_other(History& history, const Divergence& divergence, std::uint64_t now);

// The settling edits, built against `state`: the song the line in use shows
// now (the gesture's preview while one is open). None when there is nothing
// to record: the object is gone, the other value is already current, or the
// divergence is about an idea.
//
// Keeping confirms a field's current value (assigned to itself under
// "keep-as-is"), which settles the item once both sides have been seen.
std::optional<Edit> keep_as_is_command(const Divergence& divergence, const model::ProjectRecord& state);
// Bringing back assigns the other value or puts back the other instrument
// (under "keep-other-version"), or deletes a contested object again with the
// same command a person would give.
std::optional<Edit> bring_back_command(const Divergence& divergence, const model::ProjectRecord& state);

}  // namespace morvalet::versioning
