#pragma once
// The sampled instruments a song plays, so the studio can load them.
#include <cstdint>
#include <set>

#include "model/records.hpp"

namespace morvalet::plan {

// The numbers of the sampled instruments that the tracks' instruments name,
// each once, in rising order.
std::set<std::uint32_t> instrument_numbers(const model::ProjectRecord& song);

}  // namespace morvalet::plan
