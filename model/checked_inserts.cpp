/*
 * Adds clips, sends, devices and automation points to a project record, but only after checking
 * that the new id is unused and that the objects it names exist. Sends are also refused when they
 * would close a signal loop, found by walking sends and parent links from the destination. Each
 * insert returns a refusal and leaves the project unchanged when a check fails.
 */
#include "model/checked_inserts.hpp"

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::model {

// Depth-first walk with an explicit stack. The goal is tested when a track is reached, not when it
// is popped, so when start equals goal the answer is true only if some path leads back to start. A
// nullopt skip_parent_of never equals a track, so every parent link is followed.
bool signal_reaches(const ProjectRecord& project, ObjectId start, ObjectId goal,
                    std::optional<ObjectId> skip_parent_of) {
    // Sends indexed by source track, rebuilt on each call.
    std::multimap<ObjectId, ObjectId> sends_from;
    for (const auto& [id, send] : project.sends) sends_from.emplace(send.from, send.to);
    std::set<ObjectId> visited{start};
    std::vector<ObjectId> waiting{start};
    while (!waiting.empty()) {
        const ObjectId at = waiting.back();
        waiting.pop_back();
        std::vector<ObjectId> next;
        const auto [first, last] = sends_from.equal_range(at);
        for (auto send = first; send != last; ++send) next.push_back(send->second);
        if (skip_parent_of != at) {
            if (const TrackRecord* track = find_track(project, at); track && track->parent) next.push_back(*track->parent);
        }
        for (const ObjectId to : next) {
            if (to == goal) return true;
            if (visited.insert(to).second) waiting.push_back(to);
        }
    }
    return false;
}

// Example: with a send from A to B, a new send from B to A asks whether signal from A reaches B,
// which the existing send makes true.
bool send_would_feed_back(const ProjectRecord& project, ObjectId from, ObjectId to) {
    return from == to || is_inside_track(project, from, to) || is_inside_track(project, to, from) ||
           signal_reaches(project, to, from);
}

base::Status<EditRefusal> insert_clip(ProjectRecord& project, ClipRecord clip) {
    // The checks run in this order, so a clip with a taken id and a missing track is refused as
    // already existing.
    if (project.clips.contains(clip.id)) return base::fail(EditRefusal::already_exists(clip.id));
    if (!project.tracks.contains(clip.track)) return base::fail(EditRefusal::missing(clip.track));
    if (!project.contents.contains(clip.content)) return base::fail(EditRefusal::missing(clip.content));
    const ObjectId id = clip.id;
    project.clips.emplace(id, std::move(clip));
    return {};
}

base::Status<EditRefusal> insert_send(ProjectRecord& project, SendRecord send) {
    if (project.sends.contains(send.id)) return base::fail(EditRefusal::already_exists(send.id));
    if (!project.tracks.contains(send.from)) return base::fail(EditRefusal::missing(send.from));
    if (!project.tracks.contains(send.to)) return base::fail(EditRefusal::missing(send.to));
    // The loop check runs last, once both tracks are known to exist.
    if (send_would_feed_back(project, send.from, send.to)) return base::fail(EditRefusal::would_feed_back());
    const ObjectId id = send.id;
    project.sends.emplace(id, send);
    return {};
}

base::Status<EditRefusal> insert_device(ProjectRecord& project, DeviceRecord device) {
    if (project.devices.contains(device.id)) return base::fail(EditRefusal::already_exists(device.id));
    if (!project.tracks.contains(device.track)) return base::fail(EditRefusal::missing(device.track));
    // An instrument is refused when the track already has one; other devices are not limited.
    if (device::is_instrument(device) && track_instrument(project, device.track))
        return base::fail(EditRefusal::second_instrument(device.track));
    const ObjectId id = device.id;
    project.devices.emplace(id, std::move(device));
    return {};
}

base::Status<EditRefusal> check_point_target(const ProjectRecord& project, const AutomationTarget& target,
                                             double value) {
    // A device target is judged by the device's own rules; any other id must be a track whose
    // parameter has a continuous range.
    if (const DeviceRecord* device = find_device(project, target.device)) {
        if (!device::is_automatable(*device, target.parameter) ||
            !device::parameter_value_fits(*device, target.parameter, ParameterValue::number(value)))
            return base::fail(EditRefusal::not_automatable(target.device));
        return {};
    }
    if (!find_track(project, target.device)) return base::fail(EditRefusal::missing(target.device));
    const auto* description = target_parameter_description(project, target);
    const auto* range =
        description ? std::get_if<devices::catalogue::ContinuousRange>(&description->range) : nullptr;
    // Refused: no continuous range, NaN or infinite values, values outside the hard limits, or a
    // fraction on a whole-number range, such as 2.5, which rounds to 3.
    if (!range || !std::isfinite(value) || value < range->hard_minimum || value > range->hard_maximum ||
        (range->whole_numbers && std::round(value) != value))
        return base::fail(EditRefusal::not_automatable(target.device));
    return {};
}

base::Status<EditRefusal> insert_point(ProjectRecord& project, const AutomationTarget& target, PointRecord point) {
    // The check comes before operator[], which would create an empty curve for a new target, so a
    // refused point adds no curve.
    MORVALET_CHECK(check_point_target(project, target, point.value));
    Curve& curve = project.automation[target];
    const ObjectId id = point.id;
    // A curve that holds the id already existed, so a refusal creates nothing.
    if (!curve.emplace(id, point).second) return base::fail(EditRefusal::already_exists(id));
    return {};
}

}  // namespace morvalet::model
