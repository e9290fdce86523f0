/*
 * Sums the notes of a part's note clips; audio clips add nothing, so a part with none gives zero.
 */
#include "importing/song/imported_song.hpp"

namespace morvalet::document {

std::uint64_t note_count(const ImportedTrack& part) {
    std::uint64_t count = 0;
    for (const ImportedClip& clip : part.clips)
        if (const auto* notes = std::get_if<ImportedNotes>(&clip.content)) count += notes->size();
    return count;
}

}  // namespace morvalet::document
