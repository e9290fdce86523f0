/*
 * Checks three kinds of record once they have been read whole: a clip's extent, offset and fades,
 * with its end worked out; a list of notes, which becomes a map keyed by id; and a device, which
 * is rebuilt from a fresh plug-in or built-in device with the stored values laid over it. Each
 * function takes its record by value and gives either the checked value or a RuleError that holds
 * the text of the first rule broken.
 */
#include "versioning/record_checks.hpp"

#include "model/device.hpp"
#include "units/rational.hpp"

namespace morvalet::versioning {

namespace text = model::rule_text;

base::Result<model::ClipRecord, model::RuleError> check_clip(model::ClipRecord clip) {
    // The default Rational is the zero bound for every comparison below.
    const units::Rational zero;
    // A start of zero is allowed, but the length must be above zero, so start 0 with length 0
    // fails with the extent rule.
    if (clip.start < zero || clip.length <= zero) return base::fail(model::RuleError{text::clip_extent});
    auto end = rational::checked_add(clip.start, clip.length);
    // A start and a length that pass on their own, but whose sum checked_add rejects, fail with
    // the same extent rule.
    if (!end) return base::fail(model::RuleError{text::clip_extent});
    if (clip.content_offset < zero) return base::fail(model::RuleError{text::clip_offset});
    if (clip.fade_in < zero || clip.fade_out < zero) return base::fail(model::RuleError{text::clip_fades});
    // The end is always worked out here and replaces whatever the record held; start 1/2 with
    // length 3/2 gives an end of 2.
    clip.end = *end;
    return clip;
}

base::Result<model::NoteMap, model::RuleError> notes_from_list(std::vector<model::NoteRecord> notes) {
    model::NoteMap map;
    for (auto& note : notes) {
        // The id is copied before the note is handed on, so the key never has to be read from a
        // moved-from note.
        const model::ObjectId id = note.id;
        // The second insert of an id fails the whole list, and the first note with that id is not
        // replaced; an empty list gives an empty map.
        if (!map.emplace(id, std::move(note)).second) return base::fail(model::RuleError{text::notes_once});
    }
    return map;
}

base::Result<model::DeviceRecord, model::RuleError> check_device(model::DeviceRecord device) {
    std::optional<model::DeviceRecord> fresh;
    if (device.kind == model::DeviceKind::plugin) {
        if (!device.plugin) return base::fail(model::RuleError{text::plugin_named});
        // A plug-in identity that new_plugin will not accept fails with the identity rule, before
        // any parameter is looked at.
        fresh = device::new_plugin(device.id, device.track, device.order, *device.plugin);
        if (!fresh) return base::fail(model::RuleError{text::plugin_identity});
    } else {
        if (device.plugin) return base::fail(model::RuleError{text::builtin_names_plugin});
        if (device.state) return base::fail(model::RuleError{text::builtin_keeps_state});
        fresh = device::new_builtin(device.id, device.track, device.order, device.kind);
    }
    // Each stored value must suit the fresh device, then takes the place of
    // its default; parameters the record does not hold keep their defaults.
    for (const auto& [name, value] : device.parameters)
        if (!device::set_parameter(*fresh, name, value)) return base::fail(model::RuleError{text::device_parameters});
    // The revision is tested after the parameters, so a record with revision 2 and a parameter the
    // device does not accept reports the parameter rule.
    if (device.revision != 1) return base::fail(model::RuleError{text::device_revision});
    fresh->enabled = device.enabled;
    // For a built-in device the state is always empty at this point, because the check above has
    // already failed any that held one.
    fresh->state = device.state;
    if (!device.face.empty()) {
        // A face is allowed only on a plug-in, and the fresh device's face must then hold as many
        // entries as the stored face.
        if (device.kind != model::DeviceKind::plugin || !device::checked_face_knobs(*fresh, device.face) ||
            fresh->face.size() != device.face.size())
            return base::fail(model::RuleError{text::device_face});
    }
    return std::move(*fresh);
}

}  // namespace morvalet::versioning
