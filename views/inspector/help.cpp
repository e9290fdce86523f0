// What the tooltip says about the thing under the pointer in the inspector,
// and the pointer's shape there.
#include <variant>

#include "devices/catalogue/catalogue.hpp"
#include "localization/localizer.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "views/inspector/controls.hpp"
#include "views/inspector/layout.hpp"
#include "views/inspector/values.hpp"
#include "views/inspector/view.hpp"
#include "views/transport.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::inspector {
namespace help_parts {

namespace catalogue = devices::catalogue;
using views::HoverHelp;
using views::PointerShape;

// An empty anchor leaves manual_anchor unset. The rect becomes the region the help is tied to.
HoverHelp help(std::string title, std::optional<std::string> description, std::string_view anchor, Rect rect,
               PointerShape pointer) {
    HoverHelp result;
    result.title = std::move(title);
    result.description = std::move(description);
    if (!anchor.empty()) result.manual_anchor = std::string(anchor);
    result.anchor = rect;
    result.pointer = pointer;
    return result;
}

bool inside(const Rect& rect, float x, float y) { return Rect::contains(rect, x, y); }

// Gives nothing when the readings hold no load for this device, so callers can skip the load
// sentence.
std::optional<std::string> load_of(const views::ViewModel& model, const InspectorReadings& readings, ObjectId device) {
    const auto found = readings.devices.device_loads.find(device);
    if (found == readings.devices.device_loads.end()) return std::nullopt;
    return views::load_text(*model.localizer, found->second);
}

std::string load_sentence(const views::ViewModel& model, const std::string& load) {
    return localization::format_message(*model.localizer, "device-load-description", {{"load", std::string_view(load)}});
}

// Every plugin shares one anchor. A built-in kind takes its catalogue help. A kind with no
// description gives an empty view, which help() treats as no manual anchor.
std::string_view kind_anchor(const model::DeviceRecord& device) {
    if (device.kind == model::DeviceKind::plugin) return "devices#devices";
    const catalogue::DeviceDescription* description = catalogue::description(catalogue_kind(device.kind));
    return description ? description->help : std::string_view{};
}

// The title is "label: value". The value stays empty when the state holds no control for the
// target.
HoverHelp knob_help(const InspectorState& state, const views::ViewModel& model, const KnobCell& cell, ObjectId track) {
    const localization::Localizer& localizer = *model.localizer;
    const model::ProjectRecord& song = *model.project;
    const ControlTarget& target = cell.target;
    std::string value;
    if (const auto found = state.controls.find(target); found != state.controls.end())
        value = value_text(target, model.knob_texts, found->second.control.value);
    const std::string title = control_label(target, song, localizer) + ": " + value;

    std::string_view description_id;
    std::string_view anchor;
    // By default the automation curve is looked up on the control's own object and parameter.
    // Volume and pan instead look up the track's built-in parameters.
    model::AutomationTarget automation{target.object, target.parameter};
    switch (target.kind) {
    case ControlTarget::Kind::Volume:
        description_id = device::track_volume_description().description_id;
        anchor = "tracks#volume";
        automation = {track, ParameterName::builtin("volume")};
        break;
    case ControlTarget::Kind::Pan:
        description_id = device::track_pan_description().description_id;
        anchor = "tracks#pan";
        automation = {track, ParameterName::builtin("pan")};
        break;
    case ControlTarget::Kind::Send:
        description_id = "send-level-description";
        anchor = "mixer#sends";
        break;
    case ControlTarget::Kind::Parameter:
        // Plugin parameters share one generic description. Built-in parameters missing from the
        // catalogue keep an empty description id and anchor.
        if (target.device_kind == model::DeviceKind::plugin) {
            description_id = "device-plugin-description";
            anchor = "devices#devices";
        } else if (const auto* parameter = catalogue::parameter(catalogue_kind(target.device_kind), target.parameter.text())) {
            description_id = parameter->description_id;
            anchor = parameter->help;
        }
        break;
    }
    // The text is built in order: the control's description (if any), then the Ctrl gesture hint,
    // then the automation hint. The automation hint is added only when a curve exists, and never
    // for sends.
    std::string description = description_id.empty() ? std::string{} : localization::format_message(localizer, description_id);
    if (!description.empty()) description += " ";
    description += localization::format_message(localizer, "control-gesture-hint", {{"key", std::string_view("Ctrl")}});
    if (target.kind != ControlTarget::Kind::Send && model::curve_description(song, automation))
        description += " " + localization::format_message(localizer, "knob-automation-hint");
    return help(title, description, anchor, cell.rect, PointerShape::ResizeVertical);
}

}  // namespace help_parts

// Rebuilds the layout from the same state and rect, and tests the hit areas in a fixed order:
// knobs, meters, parameter rows, plugin rows, instrument heading, device cards, more buttons, add
// effect, colour, name, segmented rows, then group tabs. The first hit returns. A default
// HoverHelp comes back when no track is inspected or nothing is hit.
views::HoverHelp inspector_hover_help(const InspectorState& state, const views::ViewModel& model,
                                      const InspectorReadings& readings, Rect rect, float x, float y) {
    using namespace help_parts;
    namespace catalogue = devices::catalogue;
    const model::TrackRecord* track = inspected_track(model);
    if (!track) return {};
    const model::ProjectRecord& song = *model.project;
    const localization::Localizer& localizer = *model.localizer;
    auto words = [&](std::string_view id) { return localization::format_message(localizer, id); };
    const InspectorLayout layout = inspector::layout(state, song, track->id, rect);

    for (const KnobCell& cell : layout.knobs)
        if (inside(cell.rect, x, y)) return knob_help(state, model, cell, track->id);
    for (const DisplayArea& area : layout.displays) {
        // Displays without a meter give no help here, and the search goes on to later areas.
        if (!inside(area.rect, x, y) || !area.meter) continue;
        const model::DeviceRecord* device = model::find_device(song, area.device);
        const std::string title = device ? device_title(*device, localizer) : std::string{};
        // Each meter alternative supplies its own description id and help anchor. The title is
        // empty if the device has gone.
        return std::visit(
            [&](const auto& meter) {
                return help(title, words(meter.description_id), meter.help, area.rect, PointerShape::Hand);
            },
            *area.meter);
    }
    // Drop-down rows are searched before toggle rows.
    for (const auto* rows : {&layout.drop_down_rows, &layout.toggle_rows})
        for (const ParameterRow& row : *rows) {
            if (!inside(row.rect, x, y)) continue;
            const model::DeviceRecord* device = model::find_device(song, row.device);
            const catalogue::ParameterDescription* description =
                device ? device::parameter_description(*device, row.parameter) : nullptr;
            // A row with no known parameter still shows the hand, but with no text.
            if (!description) {
                views::HoverHelp none;
                none.pointer = PointerShape::Hand;
                return none;
            }
            std::string_view text = description->description_id;
            // For a track-source parameter, an absent value or an empty track id switches to the
            // "no source" description.
            if (std::holds_alternative<catalogue::TrackSourceRange>(description->range)) {
                const model::ParameterValue* stored = device::parameter(*device, row.parameter);
                const auto* source = stored ? stored->as_track() : nullptr;
                if (!source || !*source) text = "device-source-none-description";
            }
            return help(words(description->label_id), words(text), description->help, row.rect, PointerShape::Hand);
        }
    for (const PluginRow& row : layout.plugin_rows) {
        if (inside(row.window, x, y))
            return help(words("plugin-window"), words("plugin-window-description"), "plugins#plugins-window", row.window,
                        PointerShape::Hand);
        if (inside(row.knobs, x, y))
            return help(words("plugin-knobs"), words("plugin-knobs-description"), "plugins#plugins-knobs", row.knobs,
                        PointerShape::Hand);
        if (row.restart_shown && inside(row.restart, x, y))
            return help(words("plugin-restart"), words("plugin-restart-description"), "plugins#plugins-restart",
                        row.restart, PointerShape::Hand);
    }
    // The instrument heading only gets help when the instrument has a load reading. Otherwise the
    // search falls through to the device cards.
    if (layout.instrument_heading && inside(*layout.instrument_heading, x, y))
        if (const model::DeviceRecord* instrument = model::track_instrument(song, track->id))
            if (const auto load = load_of(model, readings, instrument->id))
                return help(device_title(*instrument, localizer), load_sentence(model, *load), "devices#devices-load",
                            *layout.instrument_heading, PointerShape::Arrow);
    // Cards whose device is gone are skipped. The buttons are tested before the heading, so if one
    // overlaps the heading, the button's help wins.
    for (const DeviceCard& card : layout.device_cards) {
        const model::DeviceRecord* device = model::find_device(song, card.device);
        if (!device) continue;
        if (card.has_presets && inside(card.presets, x, y))
            return help(words("device-presets"), words("device-presets-description"), kind_anchor(*device), card.presets,
                        PointerShape::Hand);
        if (inside(card.bypass, x, y))
            return help(words(device->enabled ? "device-bypass" : "device-turn-on"), std::nullopt,
                        "devices#devices-bypass", card.bypass, PointerShape::Hand);
        if (inside(card.remove, x, y))
            return help(words("device-remove"), std::nullopt, "devices#devices-remove", card.remove, PointerShape::Hand);
        if (inside(card.heading, x, y))
            return help(device_title(*device, localizer), device_heading_help(*device, model, readings),
                        kind_anchor(*device), card.heading, PointerShape::Arrow);
    }
    for (const MoreButton& more : layout.more_buttons)
        if (inside(more.rect, x, y)) {
            // The label and description flip depending on whether this kind is already unfolded.
            const bool open = state.unfolded_kinds.contains(more.kind_id);
            return help(words(open ? "inspector-fewer" : "inspector-more"),
                        words(open ? "inspector-fewer-description" : "inspector-more-description"),
                        "devices#devices-more", more.rect, PointerShape::Hand);
        }
    if (inside(layout.add_effect, x, y))
        return help(words("inspector-add-effect"), words("inspector-add-effect-description"), "devices#devices-add",
                    layout.add_effect, PointerShape::Hand);
    if (inside(layout.color_button, x, y))
        return help(words("track-color"), std::nullopt, "tracks#color", layout.color_button, PointerShape::Hand);
    if (layout.palette_swatches)
        for (const ColourSwatch& swatch : *layout.palette_swatches)
            if (inside(swatch.rect, x, y))
                return help(words("track-color"), std::nullopt, "tracks#color", swatch.rect, PointerShape::Hand);
    // The full name appears as the description only when the field showed it shortened.
    if (inside(layout.name_field, x, y))
        return help(words("track-rename"), state.name_shortened ? std::optional(track->name) : std::nullopt,
                    "tracks#rename", layout.name_field, PointerShape::Text);
    // A segment whose label was shown shortened names it whole.
    const auto segment_help = [&](const widgets::Segmented& segmented, Rect rect) {
        views::HoverHelp shown;
        shown.pointer = PointerShape::Hand;
        const auto index = widgets::segment_at(segmented, rect, x, y);
        if (!index || !widgets::segment_label_shortened(segmented, rect, *index)) return shown;
        shown.title = segmented.segments[*index];
        shown.anchor = widgets::segment_rects(segmented, rect)[*index];
        return shown;
    };
    for (const ParameterRow& row : layout.segmented_rows) {
        if (!inside(row.rect, x, y)) continue;
        // With no stored segments for this row, the hand is shown and no text.
        const auto found = state.choice_segments.find({row.device, row.parameter});
        if (found != state.choice_segments.end()) return segment_help(found->second, row.rect);
        views::HoverHelp none;
        none.pointer = PointerShape::Hand;
        return none;
    }
    for (const GroupTabs& tabs : layout.group_tabs) {
        if (!inside(tabs.rect, x, y)) continue;
        // Tabs with no stored state are passed over, and the loop moves on to the next tabs.
        if (const auto found = state.group_tabs.find(tabs.device); found != state.group_tabs.end()) {
            views::HoverHelp shown = segment_help(found->second, tabs.rect);
            // The tabs kept their arrow; only the named help is new.
            if (!shown.title) return {};
            shown.pointer = PointerShape::Arrow;
            return shown;
        }
    }
    return {};
}

// Joins the kind's description, the move hint, and the load sentence when a reading exists.
std::string device_heading_help(const model::DeviceRecord& device, const views::ViewModel& model,
                                const InspectorReadings& readings) {
    const localization::Localizer& localizer = *model.localizer;
    std::string text;
    if (device.kind == model::DeviceKind::plugin) {
        text = localization::format_message(localizer, "device-plugin-description");
    } else if (const auto* description = devices::catalogue::description(catalogue_kind(device.kind))) {
        text = localization::format_message(localizer, description->description_id);
    }
    text += " " + localization::format_message(localizer, "device-move-hint");
    if (const auto load = help_parts::load_of(model, readings, device.id))
        text += " " + help_parts::load_sentence(model, *load);
    return text;
}

// Takes its anchor from the catalogue description of the kind, and leaves it empty when the kind
// has none.
views::HoverHelp presets_help(model::DeviceKind kind, Rect rect, const localization::Localizer& localizer) {
    const auto* description = devices::catalogue::description(catalogue_kind(kind));
    return help_parts::help(localization::format_message(localizer, "device-presets"),
                            localization::format_message(localizer, "device-presets-description"),
                            description ? description->help : std::string_view{}, rect, views::PointerShape::Hand);
}

}  // namespace morvalet::inspector
