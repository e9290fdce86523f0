#pragma once
// The recordings a song plays: what playback keeps decoded and what an
// export must have loaded.
#include <vector>

#include "model/records.hpp"
#include "units/content_hash.hpp"

namespace morvalet::feeder {

// The recording of every clip whose content is an audio reference, sorted
// and without repeats; empty for a song without such clips.
std::vector<units::ContentHash> recordings_in_use(const model::ProjectRecord& song);

}  // namespace morvalet::feeder
