#pragma once
// The collection point of one Live Set import: the recordings the clips play,
// the remarks made so far, and the names and counts that become remarks once
// the whole set is read.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "document/imports/import_remark.hpp"
#include "importing/song/imported_song.hpp"

namespace morvalet::live_set {

struct LiveSetTally {
    std::vector<document::ImportedRecording> recordings;
    std::vector<document::ImportRemark> remarks;
    std::vector<std::string> device_curves;
    std::vector<std::string> clip_curves;
    std::vector<std::string> expression;
    std::vector<std::string> straightened;
    std::vector<std::string> timing_offset;
    std::vector<std::string> split_pan;
    std::vector<std::string> crossfader;
    std::vector<std::string> routing;
    std::vector<std::string> takes;
    std::uint64_t notes_made = 0;
    std::uint64_t note_instances = 0;  // loop pieces × notes, over all note clips
    std::uint64_t clips_made = 0;
    std::map<std::string, std::size_t> recording_index;  // first path candidate → recording
    std::uint64_t muted_clips = 0;
    std::uint64_t warping = 0;
    std::uint64_t pitch = 0;
    std::uint64_t grooves = 0;
    std::uint64_t chance = 0;
};

}  // namespace morvalet::live_set
