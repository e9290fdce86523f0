/*
 * Works out every rectangle of the inspector for one track from the pane, the song and the view
 * state, drawing nothing. A fixed header with the colour button, name field and palette sits at
 * the top. Below it a running y, shifted by the scroll, stacks the instrument row, the mix knobs,
 * the instrument's heading and controls, room for the information block, one card per chain device
 * and the add-effect button. Each device goes through layout_device: meters, group tabs, then
 * lay_out_pass for the main parameters and, once unfolded, again for the folded ones. Every step
 * returns the y where the next part starts.
 */
#include "views/inspector/layout.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "devices/catalogue/catalogue.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "views/inspector/controls.hpp"

namespace morvalet::inspector {
namespace layout_parts {

namespace catalogue = devices::catalogue;

constexpr float knob_height = 68;

// `cell` is the width of one of the four knob columns. `width` is the content width, without the
// padding.
struct Context {
    const InspectorState& state;
    float left = 0;
    float width = 0;  // of the content
    float cell = 0;
};

Rect knob_rect(const Context& c, std::size_t j, float top, float gap) {
    return {c.left + static_cast<float>(j % 4) * (c.cell + 4), top + static_cast<float>(j / 4) * (knob_height + gap),
            c.cell, knob_height};
}

float knob_grid_height(std::size_t count, float gap) {
    // Lines round up. Example: 5 knobs with gap 10 give 2 lines, 136 + 10 = 146 px.
    const auto lines = static_cast<float>((count + 3) / 4);
    return lines * knob_height + (lines - 1) * gap;
}

struct Parameter {
    const catalogue::ParameterDescription* description = nullptr;
    std::string_view key;
};

// One pass of a device's parameters: rows first as they come, the knobs in a
// grid below them.
float lay_out_pass(const Context& c, const model::DeviceRecord& device, const std::vector<Parameter>& parameters,
                   const std::vector<ControlTarget>& extra_knobs, InspectorLayout& out, float y) {
    // Knob lines sit 4 px apart, or 10 px once a segmented row has been placed in this pass.
    float gap = 4;
    bool placed_row = false;
    std::vector<ControlTarget> knobs;
    for (const Parameter& parameter : parameters) {
        const ParameterName name = ParameterName::builtin(parameter.key);
        const Rect row{c.left, y, c.width, 24};
        // Choices with no options are skipped. Up to four options give a 34 px segmented row, and
        // more give a 30 px drop-down. Track sources are drop-downs and toggles are toggle rows.
        // Every other range becomes a knob in the grid below.
        if (const auto* choice = std::get_if<catalogue::ChoiceRange>(&parameter.description->range)) {
            const std::size_t count = choice->options ? choice->options->size() : 0;
            if (count == 0) continue;
            if (count <= 4) {
                out.segmented_rows.push_back({device.id, name, row});
                y += 34;
                gap = 10;
            } else {
                out.drop_down_rows.push_back({device.id, name, row});
                y += 30;
                placed_row = true;
            }
        } else if (std::holds_alternative<catalogue::TrackSourceRange>(parameter.description->range)) {
            out.drop_down_rows.push_back({device.id, name, row});
            y += 30;
            placed_row = true;
        } else if (std::holds_alternative<catalogue::ToggleRange>(parameter.description->range)) {
            out.toggle_rows.push_back({device.id, name, row});
            y += 30;
            placed_row = true;
        } else {
            knobs.push_back(ControlTarget::of_parameter(device.kind, device.id, name));
        }
    }
    // Plugin knobs come after the catalogue parameter knobs in the same grid.
    knobs.insert(knobs.end(), extra_knobs.begin(), extra_knobs.end());
    // With no knobs, 4 px of space follows only when a drop-down or toggle row was placed. A
    // segmented row alone leaves none.
    if (knobs.empty()) return placed_row ? y + 4 : y;
    for (std::size_t j = 0; j < knobs.size(); ++j) out.knobs.push_back({knobs[j], knob_rect(c, j, y, gap)});
    return y + knob_grid_height(knobs.size(), gap) + 10;
}

float layout_device(const Context& c, const model::DeviceRecord& device, InspectorLayout& out, float y) {
    const catalogue::DeviceDescription* description = catalogue::description(catalogue_kind(device.kind));
    // A kind with no catalogue description adds nothing and leaves y unchanged.
    if (!description) return y;
    // Plugins show no meters. Each other meter is 16 px for gain reduction or 112 px otherwise,
    // plus 10 px below.
    if (device.kind != model::DeviceKind::plugin)
        for (const catalogue::MeterDescription& meter : description->meters) {
            const float h = std::holds_alternative<catalogue::GainReductionMeter>(meter) ? 16.0f : 112.0f;
            out.displays.push_back({device.id, &meter, {c.left, y, c.width, h}});
            y += h + 10;
        }

    const std::vector<std::string_view> groups = parameter_groups(device.kind);
    std::optional<std::string_view> group;
    // Tabs appear only with two or more groups. The remembered tab index is clamped to the last
    // group, and a device with none remembered shows the first.
    if (groups.size() >= 2) {
        out.group_tabs.push_back({device.id, {c.left, y, c.width, 24}});
        y += 34;
        std::size_t selected = 0;
        if (const auto found = c.state.remembered_groups.find(device.id); found != c.state.remembered_groups.end())
            selected = std::min(found->second, groups.size() - 1);
        group = groups[selected];
    }

    std::vector<Parameter> main;
    std::vector<Parameter> extra;
    for (const catalogue::ParameterDescription& parameter : description->parameters) {
        if (parameter.presentation == catalogue::Presentation::own_chooser) continue;
        // A parameter with a non-empty group other than the selected one is skipped. Ungrouped
        // parameters show on every tab.
        if (group && parameter.group && !parameter.group->empty() && *parameter.group != *group) continue;
        (is_folded(parameter) ? extra : main).push_back({&parameter, parameter.key});
    }
    std::vector<ControlTarget> plugin_knobs;
    // A plugin with a side chain gets the source parameter at the end of its main list, so it is
    // laid out as a drop-down row above the knobs.
    if (device.plugin) {
        if (device.plugin->sidechain) {
            const catalogue::ParameterDescription& source = device::plugin_source_description();
            main.push_back({&source, source.key});
        }
        for (std::uint32_t id : plugin_knob_ids(device))
            plugin_knobs.push_back(ControlTarget::of_parameter(device.kind, device.id, device::plugin_parameter_name(id)));
    }
    y = lay_out_pass(c, device, main, plugin_knobs, out, y);
    // One More button covers all folded parameters. They are laid out only when the kind's name id
    // is unfolded, so unfolding applies to every device of that kind.
    if (!extra.empty()) {
        out.more_buttons.push_back({description->name_id, device.id, {c.left, y, c.width, 24}});
        y += 30;
        if (c.state.unfolded_kinds.contains(description->name_id)) y = lay_out_pass(c, device, extra, {}, out, y);
    }
    return y;
}

// The status line of a bridged plug-in that is not running, with its
// restart button where starting again can help.
void plugin_status(const Context& c, PluginRow& row, ObjectId device, float right, float heading_top) {
    const auto found = c.state.plugin_states.find(device);
    // No entry, or a running plugin, adds no status line.
    if (found == c.state.plugin_states.end() || found->second.kind == feeder::PluginStatus::Kind::running) return;
    row.status_shown = true;
    row.status = {c.left, heading_top + 20, c.width, 24};
    // Every status other than starting also gets a 56 px restart button at the right.
    if (found->second.kind != feeder::PluginStatus::Kind::starting) {
        row.restart_shown = true;
        row.restart = {right - 56, heading_top + 20, 56, 24};
    }
}

}  // namespace layout_parts

bool is_folded(const devices::catalogue::ParameterDescription& parameter) {
    return parameter.presentation == devices::catalogue::Presentation::lowest_means_off;
}

InspectorLayout layout(const InspectorState& state, const model::ProjectRecord& song, ObjectId track, Rect rect) {
    namespace catalogue = devices::catalogue;
    InspectorLayout out;
    const float x = rect.x;
    const float y0 = rect.y;
    const float w = rect.width;
    const float left = x + 8;
    // 8 px of padding on each side. A pane narrower than 16 px gives a content width of 0, not a
    // negative one.
    const float cw = std::max(w - 16, 0.0f);
    const float right = left + cw;
    const float hh = std::min(rect.height, 36.0f);
    // 20 px header items are centred in the header. Example: a 36 px header gives ty = y0 + 8.
    const float ty = y0 + (hh - 20) / 2;
    // Content starts under the header and moves up by the scroll.
    const float t0 = y0 + hh - state.scroll;
    // For a 300 px pane, cw = 284 and the cell is (284 - 12) / 4 = 68.
    const layout_parts::Context c{state, left, cw, (cw - 12) / 4};
    out.content_left = left;
    out.content_width = cw;

    out.color_button = {left, ty, 20, 20};
    // The name field runs from after the colour button to 8 px before the kind label, never
    // narrower than 40.
    out.name_field = {left + 28, y0 + 6, std::max(right - state.kind_label_width - 8 - (left + 28), 40.0f), 24};
    if (state.palette_open) {
        out.palette = {left, ty + 24, std::min(cw, 174.0f), 62};
        std::vector<ColourSwatch> swatches;
        // Six swatches per line, 26 px apart. Example: i = 11 gives x = x + 20 + 130 and y = ty +
        // 58.
        for (std::uint8_t i = 0; i < 12; ++i)
            swatches.push_back({i, {x + 20 + 26.0f * static_cast<float>(i % 6), ty + 32 + 26.0f * static_cast<float>(i / 6), 20, 20}});
        out.palette_swatches = std::move(swatches);
    }

    const model::DeviceRecord* instrument = model::track_instrument(song, track);
    float y = t0;
    if (instrument) {
        // The instrument button's width is the measured name width clamped between 40 and cw - 64,
        // right-aligned.
        const float b = std::max(40.0f, std::min(state.instrument_name_width, cw - 64));
        out.instrument_row = Rect{x, t0, w, 36};
        out.instrument_button = Rect{right - b, t0 + 6, b, 24};
        // The instrument row is 36 px tall with 1 px below it.
        y = t0 + 37;
    }

    std::vector<ControlTarget> mix{ControlTarget::volume(), ControlTarget::pan()};
    for (ObjectId send : sends_of_track(song, track)) mix.push_back(ControlTarget::send(send));
    // The mix knobs are volume, pan, then one per send. Their lines have no gap between them.
    for (std::size_t j = 0; j < mix.size(); ++j) out.knobs.push_back({mix[j], layout_parts::knob_rect(c, j, y + 10, 0)});
    // Example: four knobs below a 36 px header give 36 + 10 + 68 + 10 = 124.
    out.mix_end = y + 10 + static_cast<float>((mix.size() + 3) / 4) * layout_parts::knob_height + 10;

    // Without an instrument, the information block starts 11 px below the mix. With one, the
    // instrument's heading and controls come first.
    float info_top = out.mix_end + 11;
    if (instrument) {
        const float hd = out.mix_end + 11;
        out.instrument_heading = Rect{left, hd, cw, 14};
        float start = hd + 14;
        if (instrument->kind == model::DeviceKind::plugin) {
            PluginRow row{instrument->id, {right - 16, hd, 16, 14}, {right - 38, hd, 16, 14}, false, {}, false, {}};
            layout_parts::plugin_status(c, row, instrument->id, right, hd);
            // A visible plugin status line pushes the controls down 30 px.
            if (row.status_shown) start += 30;
            out.plugin_rows.push_back(row);
        }
        info_top = layout_parts::layout_device(c, *instrument, out, start + 8);
    }
    out.info_top = info_top;
    out.info_left = left;
    out.info_width = cw;
    // The information block takes its measured height only while shown.
    y = state.info_shown ? info_top + state.info_height : info_top;

    for (const model::DeviceRecord* device : model::devices_on_track(song, track)) {
        // The instrument is already placed, and devices that aren't chain devices get no card.
        if (device == instrument || !is_chain_device(*device)) continue;
        const float hd = y + 11;
        DeviceCard card;
        card.device = device->id;
        // The heading spans the full pane width from the card top to the heading line's bottom: 11
        // + 14 = 25 px tall.
        card.heading = {x, y, w, hd + 14 - y};
        card.remove = {right - 16, hd, 16, 14};
        card.bypass = {right - 36, hd, 16, 14};
        const catalogue::DeviceDescription* description = catalogue::description(catalogue_kind(device->kind));
        // Only non-plugin kinds with catalogue presets get a presets button.
        card.has_presets = device->kind != model::DeviceKind::plugin && description && !description->presets.empty();
        if (card.has_presets) card.presets = {right - 58, hd, 16, 14};
        float start = hd + 14;
        if (device->kind == model::DeviceKind::plugin) {
            // A plugin's window and knobs buttons sit left of bypass, at right - 58 and right -
            // 80.
            PluginRow row{device->id, {right - 58, hd, 16, 14}, {right - 80, hd, 16, 14}, false, {}, false, {}};
            layout_parts::plugin_status(c, row, device->id, right, hd);
            if (row.status_shown) start += 30;
            out.plugin_rows.push_back(row);
        }
        card.bottom = layout_parts::layout_device(c, *device, out, start + 8);
        // The next card starts where this one ends.
        y = card.bottom;
        out.device_cards.push_back(card);
    }
    out.add_effect = {left, y + 11, cw, 24};
    return out;
}

}  // namespace morvalet::inspector
