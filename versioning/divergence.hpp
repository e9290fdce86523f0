#pragma once
// What work done apart on two computers left different in a line's song: a
// field set differently in both places, a track's instrument replaced
// differently, an object deleted on one side while changed on the other.
// Nothing of it is stored; it is found anew on every rebuild of a line, and an
// answer the person gave (a confirming assignment made after both sides)
// removes an item.
#include <span>
#include <vector>

#include "model/records.hpp"
#include "versioning/history.hpp"

namespace morvalet::versioning {

// The divergences of a line: `covered` is every journal transaction the line
// includes, in stamp order; `state` the line's song after the replay;
// `contests` the deletions withheld on the way there. Value items come first,
// then instrument items, then deletion items.
std::vector<Divergence> line_divergences(std::span<const Transaction* const> covered,
                                         const model::ProjectRecord& state, std::span<const Contest> contests);

// True when the song still holds the object.
bool song_holds(const model::ProjectRecord& state, const DeletedObject& object);

}  // namespace morvalet::versioning
