/*
 * Turns view-model data into words for the arrangement: localized messages, an automation lane's
 * label and full name, and a command's bound keys. For lane names, a plug-in's own knob and
 * plug-in names come first, and catalogue message ids are the fallback. model.localizer and
 * model.project are dereferenced without checks.
 */
#include "views/arrangement/model_words.hpp"

#include "devices/catalogue/catalogue.hpp"
#include "localization/localizer.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {

std::string message_text(const studio::ViewModel& model, std::string_view id) {
    return localization::format_message(*model.localizer, id);
}

std::string lane_label(const studio::ViewModel& model, const model::AutomationTarget& target,
                       const devices::catalogue::ParameterDescription& description) {
    // The knob's name is used only when the device exists and the parameter maps to one of its
    // plug-in knobs.
    if (const model::DeviceRecord* device = model::find_device(*model.project, target.device))
        if (const model::PluginKnob* knob = device::plugin_knob(*device, target.parameter)) return knob->name;
    return message_text(model, description.label_id);
}

std::string lane_name(const studio::ViewModel& model, const model::AutomationTarget& target,
                      const devices::catalogue::ParameterDescription& description) {
    std::string parameter = lane_label(model, target, description);
    const model::DeviceRecord* device = model::find_device(*model.project, target.device);
    if (!device) return parameter;
    if (device->plugin) return device->plugin->name + ": " + parameter;
    // A kind with no catalogue description gives the bare parameter, with no device prefix.
    const auto* kind = devices::catalogue::description(static_cast<devices::catalogue::DeviceKind>(device->kind));
    if (!kind) return parameter;
    return message_text(model, kind->name_id) + ": " + parameter;
}

std::vector<std::string> command_keys(const studio::ViewModel& model, std::string_view command_id) {
    // A model without shortcut labels yields no keys.
    return model.shortcut_labels ? model.shortcut_labels->keys_for(command_id) : std::vector<std::string>{};
}

}  // namespace morvalet::arrangement
