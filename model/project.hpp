#pragma once
// The new song, the clip operations that keep a clip's end right, and the
// read-only lookups of the song. Lookups give no value for an absent id.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "model/edit_refusal.hpp"
#include "model/records.hpp"

namespace morvalet::model {

// A new song with only its master track; none when the allocator is exhausted.
std::optional<ProjectRecord> new_project(IdAllocator& allocator);

// A clip with no offset and no fades; none for a negative start, a length not
// above 0 or an end that overflows.
std::optional<ClipRecord> clip_new(std::string name, ObjectId id, ObjectId track, ObjectId content, Rational start,
                                   Rational length);
// Both refuse (leaving the clip as it was) a value they cannot keep the end for.
bool clip_set_start(ClipRecord& clip, Rational start);
bool clip_set_length(ClipRecord& clip, Rational length);
// Missing(track), then Missing(clip).
base::Status<EditRefusal> set_clip_track(ProjectRecord& project, ObjectId clip, ObjectId track);

const TrackRecord* find_track(const ProjectRecord& project, ObjectId id);
const ClipRecord* find_clip(const ProjectRecord& project, ObjectId id);
const ContentRecord* find_content(const ProjectRecord& project, ObjectId id);
const SendRecord* find_send(const ProjectRecord& project, ObjectId id);
const DeviceRecord* find_device(const ProjectRecord& project, ObjectId id);
const Marker* find_marker(const ProjectRecord& project, ObjectId id);

// The tracks whose parent is `track`, by order key, ties by id.
std::vector<const TrackRecord*> child_tracks(const ProjectRecord& project, ObjectId track);
// Every track the master's tree reaches, depth first, without the master.
std::vector<const TrackRecord*> tracks_in_order(const ProjectRecord& project);
// True when `track` is `group` or lies anywhere below it.
bool is_inside_track(const ProjectRecord& project, ObjectId group, ObjectId track);
// By start, ties by id.
std::vector<const ClipRecord*> clips_on_track(const ProjectRecord& project, ObjectId track);
// By position, ties by id.
std::vector<const Marker*> markers_in_order(const ProjectRecord& project);

// One recording the song's audio clips play: the first clip that plays it
// and that clip's content, and how many clips play it.
struct RecordingUse {
    const ClipRecord* first = nullptr;
    const AudioReferenceRecord* audio = nullptr;
    std::uint64_t uses = 0;
};
// Each recording once, in the order the song shows its clips: the master's
// first, then each track's in track order, each track's by start.
std::vector<RecordingUse> recording_uses(const ProjectRecord& project);

// The largest clip end; 0 without clips.
Rational song_end(const ProjectRecord& project);
// One bar in beats; 0 for 0 beats per bar.
Rational bar_length(const ProjectRecord& project);

// The target's points by position, ties by id; empty without a curve.
std::vector<PointRecord> curve_points(const ProjectRecord& project, const AutomationTarget& target);
std::optional<PointRecord> find_curve_point(const ProjectRecord& project, const AutomationTarget& target,
                                            ObjectId point);

// The largest sequence of `replica` among the ids of every object of the song
// (markers and tempo changes included), so an allocator continued after it
// never hands out an id twice; 0 when there is none.
std::uint64_t highest_sequence_of_replica(const ProjectRecord& project, std::uint64_t replica);

}  // namespace morvalet::model
