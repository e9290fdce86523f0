#pragma once
// Turns the parts a history is stored as into an open history: the main line
// rebuilt for this computer, the events keyed by their stamps, the event
// clock set from them, and the ideas brought up to date.
#include <cstdint>
#include <vector>

#include "base/result.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"

namespace morvalet::versioning {

base::Result<History, VersioningError> assemble_history(StoredPart stored, std::uint64_t replica, Covers main,
                                                        std::vector<IdeaEvent> idea_events,
                                                        std::vector<JoinedIdea> joined_ideas,
                                                        std::vector<VersionEvent> version_events);

}  // namespace morvalet::versioning
