#pragma once
// The person's two answers to a divergence of the line of work in use:
// keeping the song as it is, or bringing back what was not kept. Either is
// an edit of the history that Undo takes back.
#include <cstdint>

namespace morvalet::studio {

class Studio;

// Settles the listed divergence whose key is `id`: "divergence-settled"
// with its subject, "status-refused" when the history refuses, or
// "divergence-gone" when no listed divergence has that key any more.
void settle_divergence(Studio& studio, std::uint64_t id, bool bring_back);

}  // namespace morvalet::studio
