#pragma once
// Turns one clip element of a Live Set into clips of the imported song: a
// notes clip with its loop written out into its notes, or one audio clip per
// piece of the recording it plays.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "document/errors.hpp"
#include "importing/song/imported_song.hpp"
#include "importing/liveset/element_access.hpp"
#include "importing/liveset/live_set_tally.hpp"

namespace morvalet::live_set {

inline constexpr std::uint64_t max_clips = 200000;
inline constexpr std::uint64_t max_notes = 1000000;
inline constexpr std::uint64_t max_note_instances = 200000000;
inline constexpr std::size_t max_recordings = 20000;
inline constexpr std::size_t max_warp_markers = 20000;

// An unusable clip is left out with a remark; only the limits of the whole
// import fail (TooMuch). `session_start` is read only for a Session View
// clip.
std::expected<void, document::ImportError> read_clip(LiveSetTally& tally, Element clip, bool in_session,
                                                     std::string_view track_name, double session_start, double tempo,
                                                     bool tempo_is_constant, std::vector<document::ImportedClip>& clips);

// The "Dir" attribute of each "RelativePathElement" child, in order.
std::vector<std::string> path_elements(Element element);

}  // namespace morvalet::live_set
