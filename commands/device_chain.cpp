/*
 * Builds operation lists for device-chain edits. Effect placement works on the track's chain with
 * instruments filtered out, so an instrument never serves as a neighbour. Instrument changes
 * either assign the differing parameters on the existing device or remove the old device, curves
 * first, and create a new one at the first key. Automation values are checked against a device
 * parameter's own rules, or against the continuous range a track parameter describes, before any
 * point is inserted.
 */
#include "commands/device_chain.hpp"

#include <algorithm>
#include <cmath>

#include "commands/shared_steps.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::command {

namespace op = operation;
namespace fv = field_value;

namespace {

// The track's effects in chain order, without `leave_out`.
std::vector<const model::DeviceRecord*> effects_of(const model::ProjectRecord& project, ObjectId track,
                                                   std::optional<ObjectId> leave_out = std::nullopt) {
    // Instruments are dropped, so every placement ignores them. leave_out drops a device being
    // moved, so it is never its own neighbour.
    auto devices = model::devices_on_track(project, track);
    std::erase_if(devices, [&](const model::DeviceRecord* device) {
        return device::is_instrument(*device) || (leave_out && device->id == *leave_out);
    });
    return devices;
}

// The first key of an empty chain.
model::OrderKey first_key() { return order_key::between(std::nullopt, std::nullopt); }

}  // namespace

base::Result<model::OrderKey, EditError> effect_order_for_placement(const model::ProjectRecord& project,
                                                                    ObjectId track, const Placement& placement,
                                                                    std::optional<ObjectId> leave_out) {
    auto const effects = effects_of(project, track, leave_out);
    switch (placement.kind) {
        case Placement::Kind::last:
            // An empty chain has nothing to go before or after, so first and last both take the
            // first key.
            if (effects.empty()) return first_key();
            return order_key::between(effects.back()->order, std::nullopt);
        case Placement::Kind::first:
            if (effects.empty()) return first_key();
            return order_key::between(std::nullopt, effects.front()->order);
        case Placement::Kind::after: {
            auto const at = std::find_if(effects.begin(), effects.end(), [&](const model::DeviceRecord* device) {
                return device->id == placement.sibling;
            });
            if (at == effects.end()) return base::fail(EditError::missing(placement.sibling));
            // The key goes between the named effect and the one after it, or after it alone when
            // it ends the chain.
            auto const next = std::next(at);
            // between() appends 0x80 to the lower key when it is not below the
            // upper one, so equal neighbours still give a key after X.
            return order_key::between((*at)->order,
                                      next == effects.end() ? std::nullopt : std::optional{(*next)->order});
        }
    }
    // Reached only for a kind value outside the three handled.
    return base::fail(EditError::out_of_range());
}

bool effect_already_placed(const model::ProjectRecord& project, const model::DeviceRecord& device,
                           const Placement& placement) {
    // The device is looked up in its own track's chain. An instrument or an unknown device is not
    // in it, so it is never already placed.
    auto const effects = effects_of(project, device.track);
    auto const at = std::find_if(effects.begin(), effects.end(),
                                 [&](const model::DeviceRecord* effect) { return effect->id == device.id; });
    if (at == effects.end()) return false;
    auto const index = static_cast<std::size_t>(at - effects.begin());
    switch (placement.kind) {
        case Placement::Kind::first: return index == 0;
        case Placement::Kind::last: return index + 1 == effects.size();
        case Placement::Kind::after:
            // Naming the effect itself counts as placed, as does standing right after the named
            // sibling. The first effect has no predecessor to match.
            return placement.sibling == device.id || (index > 0 && effects[index - 1]->id == placement.sibling);
    }
    return false;
}

void remove_curves_of(EditContext& context, ObjectId object) {
    // Targets are matched on their device field alone, so every parameter of the object, track
    // parameters included, is swept.
    for (auto const& [target, curve] : context.project.automation) {
        if (target.device != object) continue;
        for (auto const& point : model::curve_points(context.project, target))
            context.operations.emplace_back(op::RemovePoint{target, point});
    }
}

void remove_device(EditContext& context, const model::DeviceRecord& device) {
    // The curve points are recorded before delete-device, the order the tests expect.
    remove_curves_of(context, device.id);
    context.operations.emplace_back(op::DeleteDevice{device});
}

namespace {

model::DeviceKind kind_of_settings(const model::InstrumentSettings& settings) {
    // Any settings other than synth or drums are taken as a sampler.
    if (std::holds_alternative<model::InstrumentSettings::Synth>(settings.value)) return model::DeviceKind::synth;
    if (std::holds_alternative<model::InstrumentSettings::Drums>(settings.value)) return model::DeviceKind::drums;
    return model::DeviceKind::sampler;
}

EditOutcome create_instrument(EditContext& context, ObjectId track, const model::InstrumentSettings& settings) {
    auto const id = MORVALET_TRY(draw_id(context));
    // A new instrument takes the first key of an empty chain whatever effects the track holds, and
    // one id is drawn for it.
    context.operations.emplace_back(op::CreateDevice{device::new_with_settings(id, track, first_key(), settings)});
    return {};
}

// The instrument keeps its device; only the settings that differ are assigned.
EditOutcome update_instrument(EditContext& context, const model::DeviceRecord& instrument,
                              const model::InstrumentSettings& settings) {
    for (auto const& [name, value] : device::settings_parameters(settings)) {
        // An equal value is skipped first. Only a differing value needs the parameter to exist and
        // to fit.
        auto const* current = device::parameter(instrument, name);
        if (current && parameter_value::equals(*current, value)) continue;
        if (!current) return base::fail(EditError::no_such_parameter(instrument.id));
        // A value the device cannot hold would be refused when applied; say
        // so here, before anything is recorded.
        if (!device::parameter_value_fits(instrument, name, value)) return base::fail(EditError::out_of_range());
        MORVALET_CHECK(assign_if_changed(context, Field::device_parameter(instrument.id, name), fv::Parameter{value}));
    }
    return {};
}

}  // namespace

EditOutcome change_instrument(EditContext& context, ObjectId track,
                              const std::optional<model::InstrumentSettings>& instrument) {
    auto const& project = context.project;
    if (!model::find_track(project, track)) return base::fail(EditError::missing(track));
    auto const* current = model::track_instrument(project, track);
    // Taking an instrument away is handled before the master rule, so asking the master for no
    // instrument is not refused.
    if (!instrument) {
        if (current) remove_device(context, *current);
        return {};
    }
    if (track == project.master) return base::fail(EditError::master_is_fixed());
    // Same kind: the device stays and only its settings are assigned. Otherwise the old instrument
    // and its curves go before the new one is created.
    if (current && current->kind == kind_of_settings(*instrument))
        return update_instrument(context, *current, *instrument);
    if (current) remove_device(context, *current);
    return create_instrument(context, track, *instrument);
}

EditOutcome check_point_value(const model::ProjectRecord& project, const model::AutomationTarget& target,
                              double value) {
    // A target names either a device or a track. A device's parameter must exist, be automatable
    // and accept the value as a number.
    if (auto const* device = model::find_device(project, target.device)) {
        if (!device::parameter(*device, target.parameter)) return base::fail(EditError::no_such_parameter(device->id));
        if (!device::is_automatable(*device, target.parameter) ||
            !device::parameter_value_fits(*device, target.parameter, model::ParameterValue::number(value)))
            return base::fail(EditError::out_of_range());
        return {};
    }
    if (model::find_track(project, target.device)) {
        auto const* description = model::target_parameter_description(project, target);
        if (!description) return base::fail(EditError::no_such_parameter(target.device));
        // A track parameter must have a continuous range, and the value must be finite, inside the
        // hard limits, and whole when the range asks for whole numbers. The finiteness test also
        // catches NaN, which every comparison would let through.
        auto const* range = std::get_if<devices::catalogue::ContinuousRange>(&description->range);
        if (!range || !std::isfinite(value) || value < range->hard_minimum || value > range->hard_maximum ||
            (range->whole_numbers && std::round(value) != value))
            return base::fail(EditError::out_of_range());
        return {};
    }
    return base::fail(EditError::missing(target.device));
}

EditOutcome write_points(EditContext& context, const model::AutomationTarget& target,
                         std::span<const edit::AutomationPoint> points) {
    for (auto const& point : points) {
        // Each point's value is checked and its id drawn before its position is checked, so a
        // refused point has already used an id.
        MORVALET_CHECK(check_point_value(context.project, target, point.value));
        auto const id = MORVALET_TRY(draw_id(context));
        if (!std::isfinite(point.value) || point.at.numerator() < 0) return base::fail(EditError::out_of_range());
        context.operations.emplace_back(op::InsertPoint{target, model::PointRecord{id, point.at, point.value}});
    }
    return {};
}

}  // namespace morvalet::command
