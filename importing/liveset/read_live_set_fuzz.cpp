// Fuzz target for the Live Set reader: any bytes give a song whose clips and
// notes lie at exact, non-negative positions, or an import error, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "importing/liveset/read_live_set.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    const auto song = live_set::read_live_set(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!song) return 0;
    if (song->tracks.empty() || song->tracks.size() > live_set::max_tracks) std::abort();
    for (const document::ImportedTrack& track : song->tracks) {
        if (track.group && *track.group >= song->tracks.size()) std::abort();
        for (const document::ImportedClip& clip : track.clips) {
            if (clip.start.numerator() < 0 || clip.length.numerator() < 0) std::abort();
            if (const auto* audio = std::get_if<document::ImportedAudio>(&clip.content);
                audio && audio->recording >= song->recordings.size())
                std::abort();
            if (const auto* notes = std::get_if<document::ImportedNotes>(&clip.content))
                for (const document::ImportedNote& note : *notes)
                    if (note.start.numerator() < 0 || note.length.numerator() <= 0 || note.velocity == 0) std::abort();
        }
    }
    return 0;
}
