/*
 * Turns each device edit command into operations appended to the edit context, after checking the
 * command against the project. Each apply first finds the device or track. It then checks the
 * kind, the parameters, the values and the side-chain sources, and only after that records
 * assignments, creations or removals. Every assignment goes through assign_if_changed, so a value
 * equal to the stored one may add nothing. Some commands draw an id before the new record is
 * built, so a record refused at that point still uses up an id. When an instrument is replaced or
 * a device is swapped, the old device's removal operations come before the creation of the new
 * one.
 */
#include "commands/device_rules.hpp"

#include "commands/device_chain.hpp"
#include "commands/shared_steps.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::command::rules {

namespace fv = field_value;
namespace op = operation;

namespace {

// Highest number builtin_kind accepts: every number from zero up to this one passes, and any
// larger one is refused before an id is drawn.
constexpr std::uint8_t last_builtin_kind = static_cast<std::uint8_t>(model::DeviceKind::utility);

// Commands that act on an existing device call this first, so an unknown id is reported as missing
// before any other check.
base::Result<const model::DeviceRecord*, EditError> existing_device(const EditContext& context, ObjectId id) {
    auto const* device = model::find_device(context.project, id);
    if (!device) return base::fail(EditError::missing(id));
    return device;
}

// A built-in kind from its number. The plug-in kind is no built-in kind: a
// device of it made here would have no identity and could not be loaded.
base::Result<model::DeviceKind, EditError> builtin_kind(std::uint8_t number) {
    // The comparison includes the last built-in kind itself: its number passes, and the next
    // number up to 255 fails as out of range.
    if (number > last_builtin_kind) return base::fail(EditError::out_of_range());
    return static_cast<model::DeviceKind>(number);
}

// A side-chain source names a track of the song other than the device's own
// (a device cannot listen to the track it sits on).
EditOutcome check_track_reference(const model::ProjectRecord& project, ObjectId own_track,
                                  const model::ParameterValue& value) {
    // No pointer means the value is not a track reference. An empty source means the device
    // listens to nothing. Both pass. A missing track is tested before the own-track case.
    auto const* source = value.as_track();
    if (!source || !*source) return {};
    if (!model::find_track(project, **source)) return base::fail(EditError::missing(**source));
    if (**source == own_track) return base::fail(EditError::out_of_range());
    return {};
}

// Stops at the first failing setting and returns its error. Settings that are not track references
// pass untouched.
EditOutcome check_track_references(const model::ProjectRecord& project, ObjectId own_track,
                                   std::span<const edit::Setting> settings) {
    for (auto const& setting : settings) MORVALET_CHECK(check_track_reference(project, own_track, setting.value));
    return {};
}

// Wraps the value as the parameter field of this device and name; assign_if_changed decides
// whether an operation is appended.
EditOutcome assign_parameter(EditContext& context, ObjectId device, const model::ParameterName& name,
                             const model::ParameterValue& value) {
    return assign_if_changed(context, Field::device_parameter(device, name), fv::Parameter{value});
}

// Assigns, in list order, each setting whose value differs from the current.
EditOutcome assign_changed_settings(EditContext& context, const model::DeviceRecord& device,
                                    std::span<const edit::Setting> settings) {
    // Each setting is compared with the device record passed in. With mix 0.3 then 0.8 on a device
    // at 0.3, the first is skipped and the second assigned.
    for (auto const& setting : settings) {
        // A parameter the device lacks has no current value, so the setting is assigned; both
        // callers refuse unknown parameters before getting here.
        auto const* current = device::parameter(device, setting.parameter);
        if (current && parameter_value::equals(*current, setting.value)) continue;
        MORVALET_CHECK(assign_parameter(context, device.id, setting.parameter, setting.value));
    }
    return {};
}

// Settings given as a list (several settings, a starting point) hold no
// side-chain sources: those are chosen one at a time.
EditOutcome apply_setting_list(EditContext& context, ObjectId id, std::span<const edit::Setting> settings) {
    // Every setting is checked before any is assigned, so a list whose second entry is unknown
    // appends nothing for its first.
    auto const* device = MORVALET_TRY(existing_device(context, id));
    for (auto const& setting : settings) {
        if (!device::parameter(*device, setting.parameter)) return base::fail(EditError::no_such_parameter(id));
        // Any value that as_track recognises as a track reference is refused here, whether or not
        // it names a track.
        if (!device::parameter_value_fits(*device, setting.parameter, setting.value) || setting.value.as_track())
            return base::fail(EditError::out_of_range());
    }
    return assign_changed_settings(context, *device, settings);
}

EditOutcome create_device(EditContext& context, std::optional<model::DeviceRecord> device) {
    // An empty optional means the builder refused the record. The id drawn for it is not given
    // back.
    if (!device) return base::fail(EditError::out_of_range());
    context.operations.emplace_back(op::CreateDevice{std::move(*device)});
    return {};
}

}  // namespace

EditOutcome apply(EditContext& context, const edit::ChangeInstrument& command) {
    return change_instrument(context, command.track, command.instrument);
}

EditOutcome apply(EditContext& context, const edit::ChangeSetting& command) {
    auto const* device = MORVALET_TRY(existing_device(context, command.device));
    auto const* current = device::parameter(*device, command.parameter);
    if (!current) return base::fail(EditError::no_such_parameter(command.device));
    if (!device::parameter_value_fits(*device, command.parameter, command.value))
        return base::fail(EditError::out_of_range());
    // Validity is checked before equality, so an invalid value is refused even if it equals the
    // stored one. Only a valid, unchanged value returns success with no operation.
    MORVALET_CHECK(check_track_reference(context.project, device->track, command.value));
    if (parameter_value::equals(*current, command.value)) return {};
    return assign_parameter(context, command.device, command.parameter, command.value);
}

EditOutcome apply(EditContext& context, const edit::ChangeSettings& command) {
    // Changing several settings and loading a starting point share one path, so they refuse and
    // assign alike.
    return apply_setting_list(context, command.device, command.settings);
}

EditOutcome apply(EditContext& context, const edit::LoadStartingPoint& command) {
    return apply_setting_list(context, command.device, command.settings);
}

EditOutcome apply(EditContext& context, const edit::BypassDevice& command) {
    // Existence is the only check; writing through assign_if_changed means repeating the current
    // enabled state may append nothing.
    MORVALET_CHECK(existing_device(context, command.device));
    return assign_if_changed(context, Field::of(FieldKind::device_enabled, command.device), fv::Flag{command.enabled});
}

EditOutcome apply(EditContext& context, const edit::AddDevice& command) {
    auto const& project = context.project;
    // Track, kind, placement and sources are all checked before draw_id, so a refused kind leaves
    // the id counter untouched.
    if (!model::find_track(project, command.track)) return base::fail(EditError::missing(command.track));
    auto const kind = MORVALET_TRY(builtin_kind(command.device_kind));
    // Instruments come with the track or through change-instrument.
    if (is_instrument_kind(kind))
        return base::fail(EditError::structure(model::EditRefusal::second_instrument(command.track)));
    // std::nullopt: there is no existing device to place, only a new one. A placement after the
    // instrument fails as missing, because the instrument is not in the effect chain.
    auto order = MORVALET_TRY(effect_order_for_placement(project, command.track, command.placement, std::nullopt));
    MORVALET_CHECK(check_track_references(project, command.track, command.settings));
    // The id is drawn before the record is built, so settings that do not fit are refused through
    // create_device after an id is used.
    auto const id = MORVALET_TRY(draw_id(context));
    return create_device(context,
                         new_device_with_settings(id, command.track, std::move(order), kind, command.settings));
}

EditOutcome apply(EditContext& context, const edit::AddPlugin& command) {
    auto const& project = context.project;
    if (!model::find_track(project, command.track)) return base::fail(EditError::missing(command.track));
    // An instrument plug-in replaces the track's instrument instead of joining the effect chain,
    // so the requested placement is ignored and the key is taken between no neighbours.
    if (command.identity.instrument) {
        if (command.track == project.master) return base::fail(EditError::master_is_fixed());
        auto const id = MORVALET_TRY(draw_id(context));
        auto device = device::new_plugin(id, command.track, order_key::between(std::nullopt, std::nullopt),
                                         command.identity);
        // A refused record fails here, before anything is removed, so the old instrument stays in
        // place.
        if (!device) return base::fail(EditError::out_of_range());
        // The old instrument is removed only if the track has one; its removal operations come
        // before the creation.
        if (auto const* instrument = model::track_instrument(project, command.track))
            remove_device(context, *instrument);
        return create_device(context, std::move(device));
    }
    // Effect plug-ins get no master check and carry no settings; only the placement can fail
    // before the id is drawn.
    auto order = MORVALET_TRY(effect_order_for_placement(project, command.track, command.placement, std::nullopt));
    auto const id = MORVALET_TRY(draw_id(context));
    return create_device(context, device::new_plugin(id, command.track, std::move(order), command.identity));
}

EditOutcome apply(EditContext& context, const edit::ChangePlugin& command) {
    auto const* device = MORVALET_TRY(existing_device(context, command.device));
    // Only plug-in devices accept this command; built-in devices fail as out of range.
    if (!device->plugin) return base::fail(EditError::out_of_range());
    // Unlike a settings list, a plug-in change may set side-chain sources, so each value goes
    // through the track-reference check. All settings are checked before the state or any setting
    // is assigned.
    for (auto const& setting : command.settings) {
        if (!device::parameter(*device, setting.parameter))
            return base::fail(EditError::no_such_parameter(command.device));
        if (!device::parameter_value_fits(*device, setting.parameter, setting.value))
            return base::fail(EditError::out_of_range());
        MORVALET_CHECK(check_track_reference(context.project, device->track, setting.value));
    }
    // The state is assigned before the settings. A new state plus two changed settings therefore
    // yields three assignments, the state's first.
    if (device->state != command.state)
        MORVALET_CHECK(assign_if_changed(context, Field::of(FieldKind::device_state, command.device),
                                         fv::State{command.state}));
    return assign_changed_settings(context, *device, command.settings);
}

EditOutcome apply(EditContext& context, const edit::ChooseKnobsShown& command) {
    auto const* device = MORVALET_TRY(existing_device(context, command.device));
    // checked_face_knobs works on a copy, so the check cannot alter the record in the project; the
    // requested list is what gets assigned.
    auto trial = *device;
    if (!device::checked_face_knobs(trial, command.knobs)) return base::fail(EditError::out_of_range());
    return assign_if_changed(context, Field::of(FieldKind::device_face, command.device), fv::Knobs{command.knobs});
}

EditOutcome apply(EditContext& context, const edit::RemoveDevice& command) {
    auto const* device = MORVALET_TRY(existing_device(context, command.device));
    // remove_device appends its own operations; once the device is found, this command has no
    // refusal left.
    remove_device(context, *device);
    return {};
}

EditOutcome apply(EditContext& context, const edit::MoveDevice& command) {
    auto const* device = MORVALET_TRY(existing_device(context, command.device));
    // An instrument stands before the chain and is never moved in it.
    if (device::is_instrument(*device)) return {};
    // A device already at the requested place appends nothing, which also covers placing a device
    // after itself.
    if (effect_already_placed(context.project, *device, command.placement)) return {};
    auto order =
        MORVALET_TRY(effect_order_for_placement(context.project, device->track, command.placement, device->id));
    return assign_if_changed(context, Field::of(FieldKind::device_place, command.device), fv::Order{std::move(order)});
}

EditOutcome apply(EditContext& context, const edit::ReplaceDevice& command) {
    auto const* device = MORVALET_TRY(existing_device(context, command.device));
    auto const kind = MORVALET_TRY(builtin_kind(command.device_kind));
    // An instrument is replaced by an instrument, an effect by an effect.
    if (is_instrument_kind(kind) != device::is_instrument(*device))
        return base::fail(EditError::structure(model::EditRefusal::second_instrument(device->track)));
    MORVALET_CHECK(check_track_references(context.project, device->track, command.settings));
    auto const id = MORVALET_TRY(draw_id(context));
    // The replacement keeps the old device's order key, so it takes the same chain position.
    auto replacement = new_device_with_settings(id, device->track, device->order, kind, command.settings);
    // The replacement is built before the old device is removed, so a refused record leaves no
    // removal behind, though the id is already drawn.
    if (!replacement) return base::fail(EditError::out_of_range());
    remove_device(context, *device);
    return create_device(context, std::move(replacement));
}

}  // namespace morvalet::command::rules
