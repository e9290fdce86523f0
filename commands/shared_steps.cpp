/*
 * Helpers that edit rules call while building a list of operations against a project they only
 * read: drawing ids, recording an assign only when a field's stored value changes, and removing
 * repeated ids. They also compute a track's order key among its siblings, renumber the notes of
 * copied content, build devices and look up automation targets. Failures come back as an EditError
 * inside a base::Result or EditOutcome. Among these helpers, only assign_if_changed appends to
 * context.operations.
 */
#include "commands/shared_steps.hpp"

#include <algorithm>
#include <set>

#include "model/device.hpp"
#include "model/project.hpp"
#include "commands/storable_values.hpp"

namespace morvalet::command {

// The allocator gives an empty optional when it has no id left, which becomes
// identities_exhausted.
base::Result<ObjectId, EditError> draw_id(EditContext& context) {
    auto const id = context.ids.allocate();
    if (!id) return base::fail(EditError::identities_exhausted());
    return *id;
}

namespace {

// Picks the error for a field that could not be read. Song fields have no object to name, so they
// give out_of_range. A device parameter names its device, a note field names the note id, and
// anything else names the object.
EditError missing_object(const Field& field) {
    if (is_song_field(field.kind)) return EditError::out_of_range();
    if (field.kind == FieldKind::device_parameter) return EditError::no_such_parameter(field.object);
    if (is_note_field(field.kind)) return EditError::missing(field.note);
    return EditError::missing(field.object);
}

}  // namespace

EditOutcome assign_if_changed(EditContext& context, const Field& field, FieldValue value) {
    // An empty read means the field's object or note is absent. The value read is kept in the
    // Assign as the old value beside the new one.
    auto current = read_field(context.project, field);
    if (!current) return base::fail(missing_object(field));
    auto stored = storable_value(std::move(value));
    if (!stored) return base::fail(EditError::out_of_range());
    // The comparison uses the converted value, so a name that differs only in whitespace that
    // trimming removes records nothing.
    if (field_values_equal(*current, *stored)) return {};
    context.operations.emplace_back(operation::Assign{field, std::move(*current), std::move(*stored)});
    return {};
}

// seen.insert reports whether an id is new, so only its first occurrence is kept; for {3, 1, 3}
// the result is {3, 1}.
std::vector<ObjectId> unique_ids(std::span<const ObjectId> ids) {
    std::vector<ObjectId> unique;
    std::set<ObjectId> seen;
    for (auto const& id : ids)
        if (seen.insert(id).second) unique.push_back(id);
    return unique;
}

base::Result<model::OrderKey, EditError> track_order_key(const model::ProjectRecord& project, ObjectId parent,
                                                         const Placement& placement,
                                                         std::optional<ObjectId> leave_out) {
    auto siblings = model::child_tracks(project, parent);
    // Removing the moving track first means first and last ignore its old slot. Placing it after
    // itself finds no such sibling and fails as missing.
    if (leave_out)
        std::erase_if(siblings, [&](const model::TrackRecord* track) { return track->id == *leave_out; });
    using Key = std::optional<model::OrderKey>;

    switch (placement.kind) {
        case Placement::Kind::first:
            // With no siblings both neighbours are open, so the key is taken between nothing and
            // nothing.
            return order_key::between(std::nullopt, siblings.empty() ? Key{} : Key{siblings.front()->order});
        case Placement::Kind::last:
            return order_key::between(siblings.empty() ? Key{} : Key{siblings.back()->order}, std::nullopt);
        case Placement::Kind::after: {
            auto const at = std::find_if(siblings.begin(), siblings.end(), [&](const model::TrackRecord* track) {
                return track->id == placement.sibling;
            });
            if (at == siblings.end()) return base::fail(EditError::missing(placement.sibling));
            auto const next = std::next(at);
            // The key lies between the named sibling and the next one in siblings, or simply after
            // the named sibling when it is last.
            return order_key::between((*at)->order, next == siblings.end() ? Key{} : Key{(*next)->order});
        }
    }
    // Reached only for a kind value outside the three handled cases.
    return base::fail(EditError::out_of_range());
}

base::Result<model::ContentRecord, EditError> renumber_content(model::IdAllocator& ids,
                                                               const model::ContentRecord& content) {
    auto const* notes = content.notes();
    // Content without a note map is returned as an unchanged copy.
    if (!notes) return content;
    model::NoteMap renumbered;
    for (auto const& [_, note] : *notes) {  // the map walks the old ids in ascending order
        // An id is drawn for each note before that note is checked, in ascending order of the old
        // ids.
        auto const id = ids.allocate();
        if (!id) return base::fail(EditError::identities_exhausted());
        // A length numerator of zero or below, a negative start numerator, or a pitch above 12700
        // on any note refuses the whole content.
        if (note.length.numerator() <= 0 || note.start.numerator() < 0 || note.pitch > 12700)
            return base::fail(EditError::out_of_range());
        auto copy = note;
        copy.id = *id;
        renumbered.emplace(*id, copy);
    }
    return model::ContentRecord{std::move(renumbered)};
}

std::optional<model::DeviceRecord> new_device_with_settings(ObjectId id, ObjectId track, model::OrderKey order,
                                                            model::DeviceKind kind,
                                                            std::span<const edit::Setting> settings) {
    auto device = device::new_builtin(id, track, std::move(order), kind);
    // Each setting is checked against the device as the earlier settings left it. A later setting
    // of the same parameter overwrites an earlier one, and the first setting that does not fit
    // discards the device.
    for (auto const& setting : settings) {
        if (!device::parameter_value_fits(device, setting.parameter, setting.value)) return std::nullopt;
        device::set_parameter(device, setting.parameter, setting.value);
    }
    return device;
}

bool is_instrument_kind(model::DeviceKind kind) {
    return kind == model::DeviceKind::synth || kind == model::DeviceKind::drums ||
           kind == model::DeviceKind::sampler;
}

base::Result<const devices::catalogue::ParameterDescription*, EditError> check_automation_target(
    const model::ProjectRecord& project, const model::AutomationTarget& target) {
    // The target's device field may name either a device or a track; the object counts as missing
    // only when it is neither.
    if (!model::find_device(project, target.device) && !model::find_track(project, target.device))
        return base::fail(EditError::missing(target.device));
    auto const* description = model::target_parameter_description(project, target);
    // The object exists but has no parameter the target names.
    if (!description) return base::fail(EditError::no_such_parameter(target.device));
    return description;
}

}  // namespace morvalet::command
