#pragma once
// The one checkpoint of a history: the main line's whole song at some point,
// so that rebuilding a line replays only what came after it. A new one is
// taken every 256 main-line transactions, or when a forced test finds that
// the old one no longer fits.
#include <cstdint>

#include "versioning/history.hpp"

namespace morvalet::versioning {

// Both the smallest main line that gets a checkpoint and the growth that
// calls for a new one.
inline constexpr std::uint64_t checkpoint_interval = 256;

// The song under `covers` with its contests and skipped count.
Checkpoint make_checkpoint(const StoredPart& stored, const Covers& covers);

// Whether the checkpoint is still a true picture of the history under
// `covers`: nothing it should cover arrived later, and every transaction
// outside it was made after its writer had everything it covers.
bool checkpoint_fits(const Checkpoint& checkpoint, const StoredPart& stored, const Covers& covers);

// Makes and stores a new checkpoint of the main line when one is due; a
// forced call also replaces a checkpoint that no longer fits.
void take_checkpoint_if_due(History& history, bool forced);

}  // namespace morvalet::versioning
