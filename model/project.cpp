/*
 * Builds the new song, keeps each clip's end equal to its start plus its length, and answers
 * read-only questions about the song record. The clip setters check and compute first and assign
 * last, so a refused change leaves the clip as it was. The ordering functions collect pointers
 * into the song's maps and stable-sort them, so ties keep the maps' id order. The tree walks are
 * bounded so that parent cycles in unchecked data still end. Returned pointers point into
 * `project` and live no longer than it.
 */
#include "model/project.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace morvalet::model {
namespace {

// Returns null for an absent id, else the address of the stored value.
template <class Map>
const typename Map::mapped_type* find_in(const Map& map, ObjectId id) {
    const auto found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

// The master's id is the only id taken; with no id left the function gives none and builds
// nothing.
std::optional<ProjectRecord> new_project(IdAllocator& allocator) {
    const auto master = allocator.allocate();
    if (!master) return std::nullopt;
    ProjectRecord project;
    project.schema_version = schema_version;
    project.name = "Untitled";
    project.tempo_map = tempo_map::from_tempo(120);
    project.time_signature = {4, NoteValue::quarter};
    // The loop runs from beat 0 to beat 32 and starts enabled.
    project.loop_range = {Rational(), Rational::whole(32)};
    project.loop_enabled = true;
    project.metronome = false;
    project.master = *master;
    // The master has no parent and the middle order key (0x80 in the tests).
    project.tracks.emplace(*master, TrackRecord{
                                        .id = *master,
                                        .parent = std::nullopt,
                                        .order = OrderKey::middle(),
                                        .name = "Master",
                                        .color = TrackColor::slate,
                                        .mixer = Mixer{0, 0, false, false},
                                    });
    return project;
}

std::optional<ClipRecord> clip_new(std::string name, ObjectId id, ObjectId track, ObjectId content, Rational start,
                                   Rational length) {
    // Example: start 4 and length 2 give end 6; a negative start or a length of 0 is refused.
    if (start < Rational() || length <= Rational()) return std::nullopt;
    // checked_add gives none when the end overflows, so the clip is refused rather than wrapping.
    const auto end = rational::checked_add(start, length);
    if (!end) return std::nullopt;
    ClipRecord clip;
    clip.id = id;
    clip.track = track;
    clip.content = content;
    clip.start = start;
    clip.length = length;
    clip.name = std::move(name);
    clip.end = *end;
    return clip;
}

// Keeps the length and moves the end with the start: with length 2, start 1/2 gives end 5/2.
bool clip_set_start(ClipRecord& clip, Rational start) {
    if (start < Rational()) return false;
    const auto end = rational::checked_add(start, clip.length);
    if (!end) return false;
    clip.start = start;
    clip.end = *end;
    return true;
}

// Keeps the start: with start 1/2, length 8 gives end 17/2.
bool clip_set_length(ClipRecord& clip, Rational length) {
    if (length <= Rational()) return false;
    const auto end = rational::checked_add(clip.start, length);
    if (!end) return false;
    clip.length = length;
    clip.end = *end;
    return true;
}

// The track is checked first, so when both ids are missing the refusal names the track.
base::Status<EditRefusal> set_clip_track(ProjectRecord& project, ObjectId clip, ObjectId track) {
    if (!project.tracks.contains(track)) return base::fail(EditRefusal::missing(track));
    const auto found = project.clips.find(clip);
    if (found == project.clips.end()) return base::fail(EditRefusal::missing(clip));
    // Only the track changes; the start, the end and the content stay.
    found->second.track = track;
    return {};
}

const TrackRecord* find_track(const ProjectRecord& p, ObjectId id) { return find_in(p.tracks, id); }
const ClipRecord* find_clip(const ProjectRecord& p, ObjectId id) { return find_in(p.clips, id); }
const ContentRecord* find_content(const ProjectRecord& p, ObjectId id) { return find_in(p.contents, id); }
const SendRecord* find_send(const ProjectRecord& p, ObjectId id) { return find_in(p.sends, id); }
const DeviceRecord* find_device(const ProjectRecord& p, ObjectId id) { return find_in(p.devices, id); }
const Marker* find_marker(const ProjectRecord& p, ObjectId id) { return find_in(p.markers, id); }

std::vector<const TrackRecord*> child_tracks(const ProjectRecord& project, ObjectId track) {
    std::vector<const TrackRecord*> children;
    for (const auto& [id, record] : project.tracks)
        if (record.parent == track) children.push_back(&record);
    // Id order comes from the map; a stable sort keeps it among equal keys.
    std::stable_sort(children.begin(), children.end(),
                     [](const TrackRecord* a, const TrackRecord* b) { return a->order < b->order; });
    return children;
}

// Groups the children of every parent in one pass, then walks depth first from the master.
// Children are pushed in reverse so that the first by order key is popped first, giving pre-order.
// Tracks whose parent chain never reaches the master are never visited.
std::vector<const TrackRecord*> tracks_in_order(const ProjectRecord& project) {
    // Children of every group at once, each list in child_tracks order.
    std::map<ObjectId, std::vector<const TrackRecord*>> children;
    for (const auto& [id, record] : project.tracks)
        if (record.parent) children[*record.parent].push_back(&record);
    for (auto& [parent, list] : children)
        std::stable_sort(list.begin(), list.end(),
                         [](const TrackRecord* a, const TrackRecord* b) { return a->order < b->order; });

    std::vector<const TrackRecord*> result;
    std::vector<ObjectId> stack{project.master};
    // Only a master that names itself as parent could be met twice; an
    // unchecked song must still not hold the walk.
    std::set<ObjectId> visited;
    while (!stack.empty()) {
        const ObjectId id = stack.back();
        stack.pop_back();
        // An id already visited is skipped, so a master that names itself as parent is expanded
        // once.
        if (!visited.insert(id).second) continue;
        if (const auto found = children.find(id); found != children.end())
            for (auto child = found->second.rbegin(); child != found->second.rend(); ++child)
                stack.push_back((*child)->id);
        // The master is walked but left out of the result.
        if (id != project.master) {
            if (const TrackRecord* track = find_track(project, id)) result.push_back(track);
        }
    }
    return result;
}

bool is_inside_track(const ProjectRecord& project, ObjectId group, ObjectId track) {
    // Walks up the parents from `track` until it meets `group`, loses a parent, or reaches the
    // step limit.
    ObjectId at = track;
    // At most one step per track, so a cycle of parents cannot hold the walk.
    for (std::size_t steps = 0; steps <= project.tracks.size(); ++steps) {
        if (at == group) return true;
        const TrackRecord* record = find_track(project, at);
        // A missing record or a top-level track ends the chain without meeting `group`.
        if (!record || !record->parent) return false;
        at = *record->parent;
    }
    return false;
}

std::vector<const ClipRecord*> clips_on_track(const ProjectRecord& project, ObjectId track) {
    std::vector<const ClipRecord*> clips;
    for (const auto& [id, clip] : project.clips)
        if (clip.track == track) clips.push_back(&clip);
    std::stable_sort(clips.begin(), clips.end(),
                     [](const ClipRecord* a, const ClipRecord* b) { return a->start < b->start; });
    return clips;
}

// Visits the master's clips first, then each track's in tracks_in_order. use_of maps a recording
// to its index in `uses`. Clips on tracks not reached from the master are never counted.
std::vector<RecordingUse> recording_uses(const ProjectRecord& project) {
    std::vector<RecordingUse> uses;
    std::map<ContentHash, std::size_t> use_of;
    std::vector<ObjectId> tracks{project.master};
    for (const TrackRecord* track : tracks_in_order(project))
        if (track->id != project.master) tracks.push_back(track->id);
    for (ObjectId track : tracks) {
        for (const ClipRecord* clip : clips_on_track(project, track)) {
            const ContentRecord* content = find_content(project, clip->content);
            // Clips whose content is missing or gives no audio reference are skipped.
            const AudioReferenceRecord* audio = content ? content->audio() : nullptr;
            if (!audio) continue;
            // try_emplace inserts only when the recording is new; `first` reports this, so the
            // earliest clip is kept and later ones only raise the count.
            const auto [found, first] = use_of.try_emplace(audio->recording, uses.size());
            if (first)
                uses.push_back({clip, audio, 1});
            else
                ++uses[found->second].uses;
        }
    }
    return uses;
}

std::vector<const Marker*> markers_in_order(const ProjectRecord& project) {
    std::vector<const Marker*> markers;
    for (const auto& [id, marker] : project.markers) markers.push_back(&marker);
    std::stable_sort(markers.begin(), markers.end(), [](const Marker* a, const Marker* b) { return a->at < b->at; });
    return markers;
}

Rational song_end(const ProjectRecord& project) {
    Rational end;
    bool any = false;
    for (const auto& [id, clip] : project.clips) {
        // The first clip's end is taken as it is and later ones only when larger; with no clips
        // the default Rational stays, which is 0.
        if (!any || clip.end > end) end = clip.end;
        any = true;
    }
    return end;
}

Rational bar_length(const ProjectRecord& project) {
    // The length in beats of `beats_per_bar` notes of the beat unit: 6 eighths give 3.
    return rational::note_values_length(project.time_signature.beat_unit, project.time_signature.beats_per_bar);
}

// Copies the points out of the curve and sorts them by position; ties keep the curve's id order.
std::vector<PointRecord> curve_points(const ProjectRecord& project, const AutomationTarget& target) {
    std::vector<PointRecord> points;
    const auto curve = project.automation.find(target);
    if (curve == project.automation.end()) return points;
    for (const auto& [id, point] : curve->second) points.push_back(point);
    std::stable_sort(points.begin(), points.end(),
                     [](const PointRecord& a, const PointRecord& b) { return a.at < b.at; });
    return points;
}

std::optional<PointRecord> find_curve_point(const ProjectRecord& project, const AutomationTarget& target,
                                            ObjectId point) {
    const auto curve = project.automation.find(target);
    if (curve == project.automation.end()) return std::nullopt;
    const auto found = curve->second.find(point);
    if (found == curve->second.end()) return std::nullopt;
    return found->second;
}

// `note` keeps the largest sequence among ids of `replica`. The scan covers every map's keys, the
// note maps inside contents, and each automation curve's point keys.
std::uint64_t highest_sequence_of_replica(const ProjectRecord& project, std::uint64_t replica) {
    std::uint64_t highest = 0;
    const auto note = [&](ObjectId id) {
        if (id.replica == replica) highest = std::max(highest, id.sequence);
    };
    const auto keys = [&](const auto& map) {
        for (const auto& entry : map) note(entry.first);
    };
    keys(project.tracks);
    keys(project.clips);
    keys(project.contents);
    for (const auto& [id, content] : project.contents)
        if (const NoteMap* notes = content.notes()) keys(*notes);
    keys(project.sends);
    keys(project.devices);
    for (const auto& [target, curve] : project.automation) keys(curve);
    // Markers and tempo changes take their ids from the same allocator: left
    // out, a continued allocator would hand one of their ids out again.
    keys(project.markers);
    keys(project.tempo_map.tempo_changes);
    return highest;
}

}  // namespace morvalet::model
