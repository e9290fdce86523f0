#pragma once
// The checked inserts that create objects in the song: the operations that
// create clips, sends, devices and automation points use them, and the
// whole-song check rebuilds a stored song through them.
#include <optional>

#include "base/result.hpp"
#include "model/edit_refusal.hpp"
#include "model/records.hpp"

namespace morvalet::model {

// True when signal leaving `start` can arrive at `goal`: the walk follows
// every send leaving a visited track and each track's parent link (a track
// feeds its group), except the parent link of `skip_parent_of`.
bool signal_reaches(const ProjectRecord& project, ObjectId start, ObjectId goal,
                    std::optional<ObjectId> skip_parent_of = std::nullopt);

// A send from `from` to `to` would feed back: the same track, a track and
// one of its groups either way, or a path from `to` back to `from`.
bool send_would_feed_back(const ProjectRecord& project, ObjectId from, ObjectId to);

// AlreadyExists(id), Missing(track), Missing(content).
base::Status<EditRefusal> insert_clip(ProjectRecord& project, ClipRecord clip);
// AlreadyExists(id), Missing(from or to), WouldFeedBack.
base::Status<EditRefusal> insert_send(ProjectRecord& project, SendRecord send);
// AlreadyExists(id), Missing(track), SecondInstrument(track).
base::Status<EditRefusal> insert_device(ProjectRecord& project, DeviceRecord device);
// NotAutomatable(target object), Missing(target object), AlreadyExists(point).
// A missing curve is created with its first point.
base::Status<EditRefusal> insert_point(ProjectRecord& project, const AutomationTarget& target, PointRecord point);

// Whether a point of `value` may go on the curve of `target`: NotAutomatable
// or Missing as insert_point refuses it.
base::Status<EditRefusal> check_point_target(const ProjectRecord& project, const AutomationTarget& target,
                                             double value);

}  // namespace morvalet::model
