#pragma once
// The structural checks that creating objects and moving tracks must pass.
// Each only reads the song; the caller changes it once every check passed.
#include <cstdint>
#include <optional>
#include <span>

#include "model/edit_refusal.hpp"
#include "model/records.hpp"

namespace morvalet::command {

// The clip's id is new, its track and its content exist.
std::optional<model::EditRefusal> check_clip_insert(const model::ProjectRecord& project,
                                                    const model::ClipRecord& clip);

// The send's id is new, both tracks exist, and it does not feed back.
std::optional<model::EditRefusal> check_send_insert(const model::ProjectRecord& project,
                                                    const model::SendRecord& send);

// The device's id is new, its track exists and gets no second instrument.
std::optional<model::EditRefusal> check_device_insert(const model::ProjectRecord& project,
                                                      const model::DeviceRecord& device);

// The target moves a number parameter within its range, the point fits it,
// and the point's id is new within the curve.
std::optional<model::EditRefusal> check_point_insert(const model::ProjectRecord& project,
                                                     const model::AutomationTarget& target,
                                                     const model::PointRecord& point);

// True when walking up from `track` through parent links meets `group`
// (`track` is `group` or lies inside it). A cycle of parents ends the walk.
bool lies_inside(const model::ProjectRecord& project, model::ObjectId track, model::ObjectId group);

// True when signal leaving `start` can arrive at `goal`, following from each
// track it reaches every send that leaves it and its parent link.
bool signal_reaches(const model::ProjectRecord& project, model::ObjectId start, model::ObjectId goal);

// Whether `value` is one the device may hold under `name`.
bool parameter_fits(const model::DeviceRecord& device, const model::ParameterName& name,
                    const model::ParameterValue& value);

// Whether the device may show these knobs: at most 24, each a knob of its
// plug-in, none twice; a built-in device shows none.
bool face_fits(const model::DeviceRecord& device, std::span<const std::uint32_t> knobs);

// A plug-in's instrument flag, or the catalogue role of a built-in kind.
bool is_instrument(const model::DeviceRecord& device);

}  // namespace morvalet::command
