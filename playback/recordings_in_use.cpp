/*
 * Gathers the recording hash of each clip whose content resolves to an audio reference, then sorts
 * the hashes and drops duplicates so each recording appears once.
 */
#include "playback/recordings_in_use.hpp"

#include <algorithm>

#include "model/project.hpp"

namespace morvalet::feeder {

std::vector<units::ContentHash> recordings_in_use(const model::ProjectRecord& song) {
    std::vector<units::ContentHash> hashes;
    for (const auto& [id, clip] : song.clips) {
        const model::ContentRecord* content = model::find_content(song, clip.content);
        if (content && content->audio()) hashes.push_back(content->audio()->recording);
    }
    // Sorting puts repeats side by side, which unique needs.
    std::ranges::sort(hashes);
    const auto repeats = std::ranges::unique(hashes);
    hashes.erase(repeats.begin(), repeats.end());
    return hashes;
}

}  // namespace morvalet::feeder
