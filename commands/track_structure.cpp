/*
 * Multi-track structure edits: deleting tracks with everything attached, wrapping tracks in a new
 * group, duplicating a track with its devices, curves, clips and outgoing sends, and adding a
 * shared reverb return. Each edit first runs every check that can refuse it, using movable_track
 * and new_track_name, and only then draws ids and appends operations. Removals of what hangs off a
 * track come before the track's own removal, and a created track comes before what is created on
 * it. The four rules at the end only forward their command's fields.
 */
#include "commands/track_structure.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "commands/clip_handlers.hpp"
#include "commands/device_chain.hpp"
#include "commands/shared_steps.hpp"
#include "commands/storable_values.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::command {

namespace fv = field_value;
namespace op = operation;

namespace {

constexpr float new_group_volume = -6.0F;
constexpr float reverb_send_level = -12.0F;

// A new group or return track: -6 dB, centred, neither muted nor soloed.
model::Mixer group_mixer() { return {new_group_volume, 0, false, false}; }

// A listed track other than the master that exists.
base::Result<const model::TrackRecord*, EditError> movable_track(const model::ProjectRecord& project, ObjectId id) {
    // The master check comes before the lookup, so the master is refused as fixed rather than as
    // missing.
    if (id == project.master) return base::fail(EditError::master_is_fixed());
    auto const* track = model::find_track(project, id);
    if (!track) return base::fail(EditError::missing(id));
    return track;
}

base::Result<std::string, EditError> new_track_name(std::string_view name) {
    // Names follow the same storage rule as a rename; one with nothing storable, such as only
    // whitespace, is refused.
    auto stored = storable_name(name);
    if (!stored) return base::fail(EditError::out_of_range());
    return std::move(*stored);
}

}  // namespace

// All listed ids are checked and expanded before any operation is emitted, so one bad id refuses
// the edit with nothing appended. Duplicates, and tracks already below another listed track, fold
// into the one set. An empty list emits nothing.
EditOutcome delete_tracks(EditContext& context, std::span<const ObjectId> tracks) {
    auto const& project = context.project;
    std::set<ObjectId> doomed;
    for (auto const id : tracks) {
        MORVALET_CHECK(movable_track(project, id));
        // is_inside_track(project, id, other) holds for the listed track itself and every track
        // below it, so the set covers whole subtrees.
        for (auto const& [other, _] : project.tracks)
            if (model::is_inside_track(project, id, other)) doomed.insert(other);
    }
    if (doomed.empty()) return {};

    // A send is removed if either end is doomed, so no surviving track keeps sending into a
    // deleted one.
    for (auto const& [_, send] : project.sends)
        if (doomed.contains(send.from) || doomed.contains(send.to))
            context.operations.emplace_back(op::DeleteSend{send});

    // A device left in the song stops listening to a deleted track, as a send
    // into it goes: nothing is left naming a track that is gone.
    for (auto const& [id, device] : project.devices) {
        // Devices on doomed tracks are skipped here because they are removed whole further down.
        if (doomed.contains(device.track)) continue;
        for (auto const& [parameter, value] : device.parameters) {
            auto const* source = value.as_track();
            // as_track gives null for a non-track value and an empty optional for a device already
            // listening to nothing. Only a set source naming a doomed track is cleared.
            if (source && *source && doomed.contains(**source))
                MORVALET_CHECK(assign_if_changed(context, Field::device_parameter(id, parameter),
                                                 fv::Parameter{model::ParameterValue::track(std::nullopt)}));
        }
    }

    std::vector<ObjectId> clips;  // the map gives id order
    for (auto const& [id, clip] : project.clips)
        if (doomed.contains(clip.track)) clips.push_back(id);
    // delete_clips decides which contents go with the clips; the tests show that content another
    // clip still shows is kept.
    MORVALET_CHECK(delete_clips(context, clips));

    // Devices go after the clips and before the tracks. The tests show their curve points being
    // removed along with them.
    for (auto const& [_, device] : project.devices)
        if (doomed.contains(device.track)) remove_device(context, device);

    // Backwards through display order: children before their group, later
    // tracks before earlier ones.
    auto const order = model::tracks_in_order(project);
    for (auto track = order.rbegin(); track != order.rend(); ++track) {
        if (!doomed.contains((*track)->id)) continue;
        // A track's own curves are removed just before the track itself.
        remove_curves_of(context, (*track)->id);
        context.operations.emplace_back(op::DeleteTrack{**track});
    }
    return {};
}

// Every refusal, including the name, comes before draw_id. An empty list or a repeated id is out
// of range.
EditOutcome group_tracks(EditContext& context, std::span<const ObjectId> tracks, std::string_view name) {
    auto const& project = context.project;
    if (tracks.empty()) return base::fail(EditError::out_of_range());
    std::set<ObjectId> listed;
    for (auto const id : tracks) {
        MORVALET_CHECK(movable_track(project, id));
        if (!listed.insert(id).second) return base::fail(EditError::out_of_range());
    }
    auto const& first = *model::find_track(project, tracks.front());
    // The group stands under the first listed track's parent, or under the master for a track with
    // no parent.
    auto const parent = first.parent.value_or(project.master);
    // If a listed track is that parent or contains it, the group would end up inside one of its
    // own children. With A in group G, grouping {A, G} is refused this way.
    for (auto const id : tracks)
        if (model::is_inside_track(project, id, parent))
            return base::fail(EditError::structure(model::EditRefusal::would_nest_in_itself()));
    auto group_name = MORVALET_TRY(new_track_name(name));

    auto const group = MORVALET_TRY(draw_id(context));
    // The group reuses the first track's order key and colour; that track leaves the slot through
    // the assigns below.
    context.operations.emplace_back(
        op::CreateTrack{model::TrackRecord{group, parent, first.order, std::move(group_name), first.color,
                                           group_mixer()}});
    std::optional<model::OrderKey> previous;
    // Keys are made one after another, each above the previous one with no upper bound, so the
    // children keep the list's order. The first gets between(none, none), the second between(that
    // key, none), and so on.
    for (auto const id : tracks) {
        auto key = order_key::between(previous, std::nullopt);
        MORVALET_CHECK(assign_if_changed(context, Field::of(FieldKind::track_place, id), fv::Place{group, key}));
        previous = std::move(key);
    }
    return {};
}

namespace {

using CopyIds = std::map<ObjectId, ObjectId>;

// Draws one id per device on the source and records the old-to-new pair in copies for copy_curves.
// Each device is emitted as a copy moved to the new track with its parameters kept.
EditOutcome copy_devices(EditContext& context, ObjectId source, ObjectId copy, CopyIds& copies) {
    for (auto const* device : model::devices_on_track(context.project, source)) {
        auto const id = MORVALET_TRY(draw_id(context));
        copies.emplace(device->id, id);
        auto record = *device;
        record.id = id;
        record.track = copy;
        context.operations.emplace_back(op::CreateDevice{std::move(record)});
    }
    return {};
}

// Scans every curve in the project. A curve whose owner appears in copies, either the source track
// or one of its devices, is recreated point by point on the matching new owner with fresh point
// ids.
EditOutcome copy_curves(EditContext& context, const CopyIds& copies) {
    for (auto const& [target, _] : context.project.automation) {
        auto const copy = copies.find(target.device);
        if (copy == copies.end()) continue;
        model::AutomationTarget const copied_target{copy->second, target.parameter};
        for (auto const& point : model::curve_points(context.project, target)) {
            auto const id = MORVALET_TRY(draw_id(context));
            // A point at a negative time or with a non-finite value is refused as out of range,
            // which ends the whole duplicate.
            if (point.at.numerator() < 0 || !std::isfinite(point.value)) return base::fail(EditError::out_of_range());
            context.operations.emplace_back(
                op::InsertPoint{copied_target, model::PointRecord{id, point.at, point.value}});
        }
    }
    return {};
}

// Each clip gets a new content with renumbered inner ids, so the copy never shares content with
// the source. Ids are drawn for the inner ids first, then the content, then the clip.
EditOutcome copy_clips(EditContext& context, ObjectId source, ObjectId copy) {
    for (auto const* clip : model::clips_on_track(context.project, source)) {
        auto const* content = model::find_content(context.project, clip->content);
        // A clip naming a content the project lacks refuses the edit, reporting that content id as
        // missing.
        if (!content) return base::fail(EditError::missing(clip->content));
        auto renumbered = MORVALET_TRY(renumber_content(context.ids, *content));
        auto const content_id = MORVALET_TRY(draw_id(context));
        context.operations.emplace_back(op::CreateContent{content_id, std::move(renumbered)});
        auto const clip_id = MORVALET_TRY(draw_id(context));
        auto copied = model::clip_new(clip->name, clip_id, copy, content_id, clip->start, clip->length);
        // clip_new refuses what the clip rules reject, and a negative content offset is refused
        // too. Negative fades are reset to zero instead.
        if (!copied || clip->content_offset.numerator() < 0) return base::fail(EditError::out_of_range());
        copied->content_offset = clip->content_offset;
        copied->fade_in = clip->fade_in.numerator() < 0 ? units::Rational() : clip->fade_in;
        copied->fade_out = clip->fade_out.numerator() < 0 ? units::Rational() : clip->fade_out;
        context.operations.emplace_back(op::CreateClip{std::move(*copied)});
    }
    return {};
}

}  // namespace

// Only a track with no children can be duplicated; a group is refused as out of range. The copy
// stands right after the source under the same parent.
EditOutcome duplicate_track(EditContext& context, ObjectId track, std::string_view name) {
    auto const& project = context.project;
    auto const* source = MORVALET_TRY(movable_track(project, track));
    if (!model::child_tracks(project, track).empty()) return base::fail(EditError::out_of_range());
    auto const parent = source->parent.value_or(project.master);
    auto order = MORVALET_TRY(track_order_key(project, parent, Placement::after(track), std::nullopt));
    auto copy_name = MORVALET_TRY(new_track_name(name));

    auto const copy = MORVALET_TRY(draw_id(context));
    auto mixer = source->mixer;
    // Solo is cleared on the copy; volume, pan and mute are kept.
    mixer.soloed = false;
    context.operations.emplace_back(
        op::CreateTrack{model::TrackRecord{copy, parent, std::move(order), std::move(copy_name), source->color,
                                           mixer}});

    // Seeding the map with the track itself lets copy_curves copy the track's own curves, such as
    // its volume, along with those of its devices.
    CopyIds copies{{track, copy}};
    // Devices must be copied before curves, since copy_curves finds new owners only through the
    // pairs copy_devices records; this also fixes the emitted operation order.
    MORVALET_CHECK(copy_devices(context, track, copy, copies));
    MORVALET_CHECK(copy_curves(context, copies));
    MORVALET_CHECK(copy_clips(context, track, copy));

    // Sends into the source are not copied: the copy is a new sender only.
    for (auto const& [_, send] : project.sends) {
        if (send.from != track) continue;
        auto const id = MORVALET_TRY(draw_id(context));
        // Each outgoing send is copied with the same target and level and a fresh id.
        context.operations.emplace_back(op::CreateSend{model::SendRecord{id, copy, send.to, send.level}});
    }
    return {};
}

// All listed tracks are checked and the name is validated before any id is drawn. Ids then go to
// the return track, its reverb, and one send per listed track in list order.
EditOutcome add_shared_reverb(EditContext& context, std::span<const ObjectId> tracks, std::string_view name) {
    auto const& project = context.project;
    for (auto const id : tracks) MORVALET_CHECK(movable_track(project, id));
    // The return track goes last among the master's children.
    auto order = MORVALET_TRY(track_order_key(project, project.master, Placement::last(), std::nullopt));
    auto reverb_name = MORVALET_TRY(new_track_name(name));

    auto const reverb_track = MORVALET_TRY(draw_id(context));
    context.operations.emplace_back(op::CreateTrack{model::TrackRecord{reverb_track, project.master, std::move(order),
                                                                       std::move(reverb_name), model::TrackColor::slate,
                                                                       group_mixer()}});

    auto const reverb = MORVALET_TRY(draw_id(context));
    // The reverb is the only device on the new track, so it takes the key of an empty chain.
    auto device = device::new_builtin(reverb, reverb_track, order_key::between(std::nullopt, std::nullopt),
                                      model::DeviceKind::reverb);
    // The return carries only the reverb's sound: fully wet.
    if (!device::set_parameter(device, model::ParameterName::builtin("mix"), model::ParameterValue::number(1.0)))
        return base::fail(EditError::out_of_range());
    context.operations.emplace_back(op::CreateDevice{std::move(device)});

    for (auto const id : tracks) {
        auto const send = MORVALET_TRY(draw_id(context));
        context.operations.emplace_back(op::CreateSend{model::SendRecord{send, id, reverb_track, reverb_send_level}});
    }
    return {};
}

}  // namespace morvalet::command

namespace morvalet::command::rules {

// These four rules only forward the command's fields to the edits above.
EditOutcome apply(EditContext& context, const edit::DeleteTrack& command) {
    return delete_tracks(context, command.tracks);
}

EditOutcome apply(EditContext& context, const edit::GroupTracks& command) {
    return group_tracks(context, command.tracks, command.name);
}

EditOutcome apply(EditContext& context, const edit::DuplicateTrack& command) {
    return duplicate_track(context, command.track, command.name);
}

EditOutcome apply(EditContext& context, const edit::AddSharedReverb& command) {
    return add_shared_reverb(context, command.tracks, command.name);
}

}  // namespace morvalet::command::rules
