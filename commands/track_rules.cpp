/*
 * Rules for edits that touch one track at a time: adding a track with an optional first device,
 * moving a track in the tree, and setting its name, colour, volume, pan, mute and solo. Each apply
 * reads the project in the EditContext without changing it and appends operations to
 * context.operations. Adding draws ids from the context's allocator only after every refusal has
 * been checked. Most setters pass their field to assign_if_changed. The tests show that this step
 * reports a missing track, refuses out-of-range values and emits nothing when the value is already
 * stored.
 */
#include "commands/track_rules.hpp"

#include <array>
#include <bit>

#include "commands/shared_steps.hpp"
#include "commands/storable_values.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::command {

// Finds the track's index among its parent's ordered children and compares it with the placement.
// A track with no parent, or one not found among the children, counts as not placed, so the caller
// goes on to compute a new key.
bool track_already_placed(const model::ProjectRecord& project, const model::TrackRecord& track,
                          const Placement& placement) {
    if (!track.parent) return false;
    auto const children = model::child_tracks(project, *track.parent);
    std::size_t index = 0;
    while (index < children.size() && children[index]->id != track.id) ++index;
    if (index == children.size()) return false;
    switch (placement.kind) {
        case Placement::Kind::first: return index == 0;
        case Placement::Kind::last: return index + 1 == children.size();
        case Placement::Kind::after:
            // Placing a track after itself counts as already placed, and so does placing it after
            // the child directly before it. With children A then C, both after(A) for C and
            // after(A) for A leave the order as it is.
            return placement.sibling == track.id || (index > 0 && children[index - 1]->id == placement.sibling);
    }
    // Reached only for a placement kind the switch does not list.
    return false;
}

}  // namespace morvalet::command

namespace morvalet::command::rules {

namespace fv = field_value;
namespace op = operation;

namespace {

constexpr std::size_t color_count = 12;
constexpr float new_track_volume = -6.0F;

// The lowest colour no track but the master has; with all twelve in use, the
// colours go round by the number of tracks.
model::TrackColor next_track_color(const model::ProjectRecord& project) {
    std::array<bool, color_count> used{};
    for (auto const& [id, track] : project.tracks) {
        auto const color = static_cast<std::size_t>(track.color);
        // The master's colour never marks a slot as used, and a stored colour past the table's end
        // is skipped rather than used as an index.
        if (id != project.master && color < color_count) used[color] = true;
    }
    for (std::size_t color = 0; color < color_count; ++color)
        if (!used[color]) return static_cast<model::TrackColor>(color);
    // Every slot is taken here. tracks.size() - 1 counts the tracks other than the master, so
    // fourteen records give 13 % 12 = 1, the second colour.
    return static_cast<model::TrackColor>((project.tracks.size() - 1) % color_count);
}

const model::TrackRecord* find_track(const EditContext& context, ObjectId id) {
    return model::find_track(context.project, id);
}

}  // namespace

// Parent, placement and name are all checked before draw_id, so a refused command leaves the
// allocator's next id untouched. With an instrument, the device takes the second id drawn.
EditOutcome apply(EditContext& context, const edit::AddTrack& command) {
    auto const parent = command.parent.value_or(context.project.master);
    if (!find_track(context, parent)) return base::fail(EditError::missing(parent));
    // track_order_key refuses an after-placement whose sibling is not a child of this parent,
    // reporting the sibling as missing. std::nullopt means no existing track is being moved.
    auto order = MORVALET_TRY(track_order_key(context.project, parent, command.placement, std::nullopt));
    auto const color = next_track_color(context.project);
    // The tests show the name is stored trimmed (" Keys " becomes "Keys") and a whitespace-only
    // name yields nothing, which is refused.
    auto name = storable_name(command.name);
    if (!name) return base::fail(EditError::out_of_range());

    auto const id = MORVALET_TRY(draw_id(context));
    model::TrackRecord track{id, parent, std::move(order), std::move(*name), color,
                             model::Mixer{new_track_volume, 0.0F, false, false}};
    context.operations.emplace_back(op::CreateTrack{std::move(track)});

    if (command.instrument) {
        auto const device_id = MORVALET_TRY(draw_id(context));
        // The new track has no devices yet, so its device gets the key between no neighbours, the
        // first place in an empty chain.
        auto const first_in_chain = order_key::between(std::nullopt, std::nullopt);
        context.operations.emplace_back(
            op::CreateDevice{device::new_with_settings(device_id, id, first_in_chain, *command.instrument)});
    }
    return {};
}

// Checks run in this order: the master, the moving track, the target parent, then nesting. A move
// that would leave the track where it already stands under the same parent emits nothing.
EditOutcome apply(EditContext& context, const edit::MoveTrack& command) {
    if (command.track == context.project.master) return base::fail(EditError::master_is_fixed());
    auto const* track = find_track(context, command.track);
    if (!track) return base::fail(EditError::missing(command.track));
    if (!find_track(context, command.parent)) return base::fail(EditError::missing(command.parent));
    // Refuses moving a track into itself or into any track below it.
    if (model::is_inside_track(context.project, command.track, command.parent))
        return base::fail(EditError::structure(model::EditRefusal::would_nest_in_itself()));
    if (track->parent == command.parent && track_already_placed(context.project, *track, command.placement))
        return {};
    auto order = MORVALET_TRY(track_order_key(context.project, command.parent, command.placement, command.track));
    return assign_if_changed(context, Field::of(FieldKind::track_place, command.track),
                             fv::Place{command.parent, std::move(order)});
}

EditOutcome apply(EditContext& context, const edit::RenameTrack& command) {
    return assign_if_changed(context, Field::of(FieldKind::track_name, command.track), fv::Name{command.name});
}

// A colour number beyond the twelve is refused by the assign step's value
// check, like any value the readers would refuse.
EditOutcome apply(EditContext& context, const edit::SetTrackColor& command) {
    return assign_if_changed(context, Field::of(FieldKind::track_color, command.track),
                             fv::Color{static_cast<model::TrackColor>(command.color)});
}

EditOutcome apply(EditContext& context, const edit::SetVolume& command) {
    auto const* track = find_track(context, command.track);
    if (!track) return base::fail(EditError::missing(command.track));
    // This early comparison returns before assign_if_changed. A value same_bits finds equal to the
    // stored one therefore ends the edit with no operation and never reaches the assign step's
    // range check.
    if (same_bits(command.volume, track->mixer.volume)) return {};
    return assign_if_changed(context, Field::of(FieldKind::track_volume, command.track), fv::Volume{command.volume});
}

EditOutcome apply(EditContext& context, const edit::SetPan& command) {
    auto const* track = find_track(context, command.track);
    if (!track) return base::fail(EditError::missing(command.track));
    if (same_bits(command.pan, track->mixer.pan)) return {};
    return assign_if_changed(context, Field::of(FieldKind::track_pan, command.track), fv::Pan{command.pan});
}

EditOutcome apply(EditContext& context, const edit::Mute& command) {
    return assign_if_changed(context, Field::of(FieldKind::track_muted, command.track), fv::Flag{command.muted});
}

EditOutcome apply(EditContext& context, const edit::Solo& command) {
    return assign_if_changed(context, Field::of(FieldKind::track_soloed, command.track), fv::Flag{command.soloed});
}

}  // namespace morvalet::command::rules
