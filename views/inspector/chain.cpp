// The inspector body's pointer handling in its fixed order (name, palette,
// colour, instrument, segments, tabs, rows, displays, Add effect, More,
// plug-in buttons, card buttons, moving a card, the link, knobs) and the
// drawing of the device cards.
#include <algorithm>
#include <cmath>
#include <variant>

#include "devices/catalogue/catalogue.hpp"
#include "localization/localizer.hpp"
#include "model/automation.hpp"
#include "model/device.hpp"
#include "model/names.hpp"
#include "model/project.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/inspector/controls.hpp"
#include "views/inspector/displays.hpp"
#include "views/inspector/layout.hpp"
#include "views/inspector/picker.hpp"
#include "views/inspector/values.hpp"
#include "views/inspector/view.hpp"
#include "views/transport.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::inspector {
namespace chain_parts {

namespace catalogue = devices::catalogue;
using studio::Action;
using views::PointerKind;

// Wraps Rect::contains, so the hit tests below read in a single call.
bool inside(const Rect& rect, float x, float y) { return Rect::contains(rect, x, y); }

bool press_in(const views::PointerEvent& event, const Rect& rect) {
    // Only presses count; moves and releases inside the rect do not.
    return event.kind == PointerKind::Press && inside(rect, event.x, event.y);
}

void push_edit(views::Actions& actions, command::EditCommand edit) {
    // Wraps an edit command in an Edit action and appends it to the actions.
    actions.push_back(Action{Action::Edit{std::move(edit)}});
}

Action menu_action(std::vector<studio::MenuEntry> entries, Rect anchor, bool right) {
    studio::PopupMenu menu;
    menu.entries = std::move(entries);
    menu.anchor = anchor;
    // When `right` is set the menu aligns its right edge to the anchor; the parameter menus use
    // this, the instrument and Add effect menus do not.
    menu.align_right = right;
    return Action{Action::Menu{std::move(menu)}};
}

studio::MenuEntry menu_entry(std::string label, std::optional<std::string> description, bool checked, Action action) {
    studio::MenuEntry entry;
    entry.label = std::move(label);
    entry.description = std::move(description);
    entry.checked = checked;
    entry.action = std::move(action);
    return entry;
}

std::optional<std::string> unless_empty(const std::string& text) {
    // An empty text gives no description line, for example a plug-in with no vendor.
    if (text.empty()) return std::nullopt;
    return text;
}


// A plug-in choice becomes the add-plugin command for the track. A synth, drum kit or sampled
// choice becomes a ChangeInstrument edit carrying matching settings. Any other choice still
// becomes ChangeInstrument, but with no settings.
Action instrument_choice_action(const document::SoundChoice& choice, ObjectId track) {
    using document::SoundChoice;
    if (const auto* plugin = std::get_if<SoundChoice::Plugin>(&choice.value)) {
        // Maps the model's format to the protocol's: vst3 stays vst3, and any other format is sent
        // as clap.
        studio::CommandArgument argument{studio::CommandArgument::PluginChoice{
            track, plugin->format == model::PluginFormat::vst3 ? protocol::PluginFormat::vst3 : protocol::PluginFormat::clap,
            plugin->identifier}};
        return Action{Action::CommandWithArgument{"device.add-plugin", std::move(argument)}};
    }
    std::optional<model::InstrumentSettings> settings;
    if (const auto* synth = std::get_if<SoundChoice::Synth>(&choice.value))
        settings = model::InstrumentSettings{synth->settings};
    else if (const auto* drums = std::get_if<SoundChoice::DrumKit>(&choice.value))
        settings = model::InstrumentSettings{model::InstrumentSettings::Drums{drums->decay, drums->tone}};
    else if (const auto* sampled = std::get_if<SoundChoice::Sampled>(&choice.value))
        settings = model::InstrumentSettings{model::InstrumentSettings::Sampled{sampled->number}};
    return Action{Action::Edit{command::edit::ChangeInstrument{track, std::move(settings)}}};
}

void open_instrument_menu(const views::ViewModel& model, const InspectorReadings& readings,
                          const model::TrackRecord& track, Rect anchor, views::Actions& actions) {
    // The track's present instrument supplies the settings and plug-in that the menu marks as
    // current. A track with no instrument marks neither.
    const model::DeviceRecord* instrument = model::track_instrument(*model.project, track.id);
    std::optional<model::InstrumentSettings> settings;
    std::optional<CurrentPlugin> plugin;
    if (instrument) {
        settings = device::instrument_settings(*instrument);
        if (instrument->plugin) plugin = CurrentPlugin{instrument->plugin->format, instrument->plugin->id};
    }
    const ObjectId id = track.id;
    actions.push_back(menu_action(instrument_menu(readings.instruments, readings.plugins, *model.localizer, settings,
                                                  plugin,
                                                  [id](const document::SoundChoice& choice) {
                                                      // The lambda captures only the track id, by value,
                                                      // so each menu choice refers to the track by id and
                                                      // not through the track record.
                                                      return instrument_choice_action(choice, id);
                                                  }),
                                  anchor, false));
}

void open_drop_down(const views::ViewModel& model, const ParameterRow& row, views::Actions& actions) {
    const model::ProjectRecord& song = *model.project;
    const localization::Localizer& localizer = *model.localizer;
    const model::DeviceRecord* device = model::find_device(song, row.device);
    // Without the row's device no menu is opened at all.
    if (!device) return;
    std::vector<studio::MenuEntry> entries;
    const catalogue::ParameterDescription* description = device::parameter_description(*device, row.parameter);
    const model::ParameterValue* stored = device::parameter(*device, row.parameter);
    // Every entry in this menu writes its value into the same device parameter.
    auto set = [&](model::ParameterValue value) {
        return Action{Action::Edit{command::edit::ChangeSetting{device->id, row.parameter, std::move(value)}}};
    };
    if (description && std::holds_alternative<catalogue::TrackSourceRange>(description->range)) {
        // No stored value, or a value that is not a track reference, leaves only the "none" entry
        // checked.
        const std::optional<ObjectId>* chosen = stored ? stored->as_track() : nullptr;
        const bool none = !chosen || !chosen->has_value();
        entries.push_back(menu_entry(localization::format_message(localizer, "device-source-none"), std::nullopt, none,
                                     set(model::ParameterValue::track(std::nullopt))));
        for (const model::TrackRecord* track : model::tracks_in_order(song)) {
            // Lists only tracks that have a parent and never the device's own track. An entry is
            // checked when the stored value names that track.
            if (!track->parent || track->id == device->track) continue;
            const bool marked = chosen && *chosen == track->id;
            entries.push_back(menu_entry(track->name, std::nullopt, marked, set(model::ParameterValue::track(track->id))));
        }
    } else if (const auto* choice = description ? std::get_if<catalogue::ChoiceRange>(&description->range) : nullptr;
               choice && choice->options) {
        const std::string* chosen = stored ? stored->as_choice() : nullptr;
        for (const catalogue::ChoiceOption& option : *choice->options) {
            // Options whose key is not a valid parameter name are left out of the menu.
            if (!ParameterName::from_text(option.key)) continue;
            entries.push_back(menu_entry(localization::format_message(localizer, option.label_id), std::nullopt,
                                         chosen && *chosen == option.key,
                                         set(model::ParameterValue::choice(std::string(option.key)))));
        }
    }
    // Pushed even when no entry was added, anchored at the row and aligned right.
    actions.push_back(menu_action(std::move(entries), row.rect, true));
}

void open_add_effect(const views::ViewModel& model, const InspectorReadings& readings, ObjectId track, Rect anchor,
                     views::Actions& actions) {
    using K = model::DeviceKind;
    // The built-in effects appear in this fixed order, eleven kinds in all.
    constexpr K order[] = {K::equalizer, K::compressor, K::ducker, K::gate,  K::limiter, K::delay,
                           K::reverb,    K::filter,     K::drive,  K::chorus, K::utility};
    std::vector<studio::MenuEntry> entries;
    for (K kind : order) {
        const catalogue::DeviceDescription* description = catalogue::description(catalogue_kind(kind));
        // A kind without a catalogue description is skipped.
        if (!description) continue;
        command::edit::AddDevice add;
        add.track = track;
        // Each effect is added at the end of the chain.
        add.placement = command::Placement::last();
        // The kind travels as its underlying byte value.
        add.device_kind = static_cast<std::uint8_t>(kind);
        entries.push_back(menu_entry(localization::format_message(*model.localizer, description->name_id),
                                     localization::format_message(*model.localizer, description->description_id),
                                     false, Action{Action::Edit{std::move(add)}}));
    }
    for (const studio::PluginChoice& plugin : readings.plugins) {
        // Instrument plug-ins are excluded; only effect plug-ins are offered, with the vendor as
        // their description.
        if (plugin.instrument) continue;
        studio::CommandArgument argument{studio::CommandArgument::PluginChoice{track, plugin.format, plugin.id}};
        entries.push_back(menu_entry(plugin.name, unless_empty(plugin.vendor), false,
                                     Action{Action::CommandWithArgument{"device.add-plugin", std::move(argument)}}));
    }
    actions.push_back(menu_action(std::move(entries), anchor, false));
}

void open_presets(const views::ViewModel& model, const model::DeviceRecord& device, Rect anchor,
                  views::Actions& actions) {
    const catalogue::DeviceDescription* description = catalogue::description(catalogue_kind(device.kind));
    // A device kind without a catalogue description opens no menu.
    if (!description) return;
    std::vector<studio::MenuEntry> entries;
    for (const catalogue::PresetDescription& preset : description->presets) {
        const auto values = device::default_parameter_values(*description, preset.settings);
        // A preset whose default values do not resolve is left out of the menu.
        if (!values) continue;
        bool current = true;
        command::edit::Settings settings;
        for (const auto& [name, value] : *values) {
            const model::ParameterValue* stored = device::parameter(device, name);
            // A preset is checked only if every value it sets matches the device's stored value. A
            // parameter the device lacks leaves it unchecked.
            if (!stored || !parameter_value::equals(*stored, value)) current = false;
            settings.push_back({name, value});
        }
        entries.push_back(menu_entry(localization::format_message(*model.localizer, preset.message_id), std::nullopt,
                                     current,
                                     Action{Action::Edit{command::edit::LoadStartingPoint{device.id, std::move(settings)}}}));
    }
    actions.push_back(menu_action(std::move(entries), anchor, true));
}

// The catalogue comes from outside: only a web address goes to the desktop,
// never a local file or program it could name.
bool web_address(std::string_view text) { return text.starts_with("https://") || text.starts_with("http://"); }

std::vector<ChainRow> chain_rows(const InspectorLayout& layout) {
    std::vector<ChainRow> rows;
    // One row per card, in layout order, spanning from the top of its heading to its bottom.
    for (const DeviceCard& card : layout.device_cards) rows.push_back({card.device, card.heading.y, card.bottom});
    return rows;
}

// Where a card dragged to `y` would go; none when it would stay.
std::optional<command::Placement> drop_placement(const InspectorLayout& layout, ObjectId dragged, float y) {
    const std::vector<ChainRow> rows = chain_rows(layout);
    std::size_t index = 0;
    // Finds the dragged card's own position in the chain.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].device == dragged) index = i;
    const std::vector<ChainRow> before = devices_before(rows, dragged, y);
    // If as many cards would come before it as do now, the card would land where it is, so no move
    // is made. Dragging the second card (index 1) to a y with one card before it gives 1 == 1 and
    // therefore none. With no cards at all the count and index are both 0, so nothing comes back.
    if (before.size() == index) return std::nullopt;
    // No cards before means the front of the chain; otherwise the card goes right after the last
    // card that would precede it.
    return before.empty() ? command::Placement::first() : command::Placement::after(before.back().device);
}

void knob_pointer(InspectorState& state, const views::ViewModel& model, const views::PointerEvent& event,
                  const model::TrackRecord& track, const InspectorLayout& layout, views::Actions& actions) {
    for (const KnobCell& cell : layout.knobs) {
        const auto found = state.controls.find(cell.target);
        // Knobs with no control state yet are skipped.
        if (found == state.controls.end()) continue;
        widgets::ValueControl& control = found->second.control;
        // The 32×32 knob square is centred across the cell at its top. A cell 80 wide at x 100
        // puts the square at x 124.
        const Rect square{cell.rect.x + (cell.rect.width - 32) / 2, cell.rect.y, 32, 32};
        // An alt-press on a knob other than a send writes automation instead of starting a drag.
        // The volume and pan knobs map to the track's built-in parameters of those names. A single
        // point at time zero, holding the knob's present value, is written only when the target
        // has a curve and no points yet. The press is consumed in every case.
        if (event.alt && press_in(event, square) && cell.target.kind != ControlTarget::Kind::Send) {
            model::AutomationTarget target{cell.target.object, cell.target.parameter};
            if (cell.target.kind == ControlTarget::Kind::Volume) target = {track.id, ParameterName::builtin("volume")};
            if (cell.target.kind == ControlTarget::Kind::Pan) target = {track.id, ParameterName::builtin("pan")};
            if (model::curve_description(*model.project, target) &&
                model::curve_points(*model.project, target).empty())
                push_edit(actions, command::edit::WriteAutomation{
                                       target, {{units::Rational{}, model::curve_value(*model.project, target, control.value)}}});
            continue;
        }
        // Gets the drag outcome and whether the pointer is over the square.
        const auto [outcome, over] = widgets::value::drag(control, event, square, true);
        // A stepped knob moves from step to step while the drag runs on.
        control.value = knob_step_value(cell.target, *model.project, control.value, control.value, false);
        control.hovered = over;
        // gesture_open marks a drag in progress: set when a drag begins and cleared when it ends
        // or is cancelled.
        if (outcome == widgets::ValueEvent::DragBegan) state.gesture_open = true;
        if (outcome == widgets::ValueEvent::DragEnded || outcome == widgets::ValueEvent::DragCancelled)
            state.gesture_open = false;
        // Turns the outcome into actions for this knob's target, using the value after stepping.
        apply_value_outcome(outcome, cell.target, track.id, control.value, actions);
    }
}

}  // namespace chain_parts

void commit_name_edit(InspectorState& state, ObjectId track, views::Actions& actions) {
    // Does nothing when no name edit is open.
    if (!state.name_edit) return;
    const std::optional<std::string> name = model::trim_name(state.name_edit->text);
    // The edit closes either way. When trimming leaves no usable name, it closes without a rename.
    state.name_edit.reset();
    if (name) chain_parts::push_edit(actions, command::edit::RenameTrack{track, *name});
}

void pointer_controls(InspectorState& state, const views::ViewModel& model, const InspectorReadings& readings,
                      const views::PointerEvent& event, const model::TrackRecord& track,
                      const InspectorLayout& layout, views::Actions& actions) {
    using namespace chain_parts;
    const model::ProjectRecord& song = *model.project;
    const bool press = event.kind == PointerKind::Press;

    // While the name is being edited, every event that is not a press, and every press inside the
    // field, moves the caret or selection and goes no further. A press outside the field commits
    // the name and then carries on, so the same press can also work another control.
    if (state.name_edit) {
        if (!press || inside(layout.name_field, event.x, event.y)) {
            widgets::text_field::caret_at_x(*state.name_edit, event, layout.name_field, state.name_stops,
                                            layout.name_field.x + 6);
            return;
        }
        commit_name_edit(state, track.id, actions);
    }

    // An open palette closes on any press outside the colour button and applies the swatch under
    // the pointer, if any. A press inside the palette ends there; a press outside it goes on to
    // the other controls. A press on the colour button is left to that button below, which toggles
    // the palette.
    if (state.palette_open && press && !inside(layout.color_button, event.x, event.y)) {
        if (layout.palette_swatches)
            for (const ColourSwatch& swatch : *layout.palette_swatches)
                if (inside(swatch.rect, event.x, event.y))
                    push_edit(actions, command::edit::SetTrackColor{track.id, swatch.colour});
        state.palette_open = false;
        if (inside(layout.palette, event.x, event.y)) return;
    }

    if (press_in(event, layout.name_field)) {
        widgets::TextField field;
        field.text = track.name;
        // Opens the edit with the caret at the end of the name and the anchor at its start. The
        // return keeps the press from reaching anything else.
        field.caret = field.text.size();
        field.anchor = 0;
        field.focused = true;
        state.name_edit = std::move(field);
        return;
    }

    // Each button_pointer call updates that button's hover and press state for every event; the
    // code acts only when it returns true.
    if (widgets::button_pointer(state.color_button, event, layout.color_button)) state.palette_open = !state.palette_open;

    if (layout.instrument_button && widgets::button_pointer(state.instrument_button, event, *layout.instrument_button))
        open_instrument_menu(model, readings, track, *layout.instrument_button, actions);

    // Hover is updated on every event. A press on another segment selects it and stores that
    // option's key. Rows without a control state or device are skipped.
    for (const ParameterRow& row : layout.segmented_rows) {
        const auto found = state.choice_segments.find({row.device, row.parameter});
        const model::DeviceRecord* device = model::find_device(song, row.device);
        if (found == state.choice_segments.end() || !device) continue;
        widgets::Segmented& segmented = found->second;
        const auto* description = device::parameter_description(*device, row.parameter);
        const auto* choice = description ? std::get_if<devices::catalogue::ChoiceRange>(&description->range) : nullptr;
        segmented.hovered = widgets::segment_at(segmented, row.rect, event.x, event.y);
        // The bound check keeps a hovered segment beyond the option list from indexing past it.
        if (press && segmented.hovered && *segmented.hovered != segmented.selected && choice && choice->options &&
            *segmented.hovered < choice->options->size()) {
            segmented.selected = *segmented.hovered;
            push_edit(actions, command::edit::ChangeSetting{
                                   device->id, row.parameter,
                                   model::ParameterValue::choice(std::string((*choice->options)[segmented.selected].key))});
        }
    }

    for (const GroupTabs& tabs : layout.group_tabs) {
        const auto found = state.group_tabs.find(tabs.device);
        if (found == state.group_tabs.end()) continue;
        widgets::Segmented& segmented = found->second;
        segmented.hovered = widgets::segment_at(segmented, tabs.rect, event.x, event.y);
        if (press && segmented.hovered && *segmented.hovered != segmented.selected) {
            segmented.selected = *segmented.hovered;
            // Switching a group tab changes only the inspector's own state: it is remembered per
            // device and sends no edit.
            state.remembered_groups[tabs.device] = segmented.selected;
        }
    }

    // Indexing with [] creates a button state the first time a row is seen; the toggles, More
    // buttons, plug-in rows and cards below do the same.
    for (const ParameterRow& row : layout.drop_down_rows)
        if (widgets::button_pointer(state.drop_downs[{row.device, row.parameter}], event, row.rect))
            open_drop_down(model, row, actions);

    for (const ParameterRow& row : layout.toggle_rows) {
        if (!widgets::button_pointer(state.toggles[{row.device, row.parameter}], event, row.rect)) continue;
        const model::DeviceRecord* device = model::find_device(song, row.device);
        const model::ParameterValue* stored = device ? device::parameter(*device, row.parameter) : nullptr;
        // Flips a stored toggle. A missing device or a value that is not a toggle pushes nothing.
        if (const bool* on = stored ? stored->as_toggle() : nullptr)
            push_edit(actions, command::edit::ChangeSetting{device->id, row.parameter, model::ParameterValue::toggle(!*on)});
    }

    // When the equalizer takes the event, nothing after it sees the event.
    if (equalizer_pointer(state, model, event, layout, actions)) return;

    if (widgets::button_pointer(state.add_effect, event, layout.add_effect))
        open_add_effect(model, readings, track.id, layout.add_effect, actions);

    // Folding is keyed by kind_id, so every More button that shares a kind_id shows the same
    // state.
    for (const MoreButton& more : layout.more_buttons)
        if (widgets::button_pointer(state.more_buttons[more.device], event, more.rect)) {
            const auto found = state.unfolded_kinds.find(more.kind_id);
            // Each click adds or removes the kind, toggling between More and Fewer.
            if (found == state.unfolded_kinds.end())
                state.unfolded_kinds.emplace(more.kind_id);
            else
                state.unfolded_kinds.erase(found);
        }

    for (const PluginRow& row : layout.plugin_rows) {
        PluginButtons& buttons = state.plugin_rows[row.device];
        // All three plug-in buttons name the row's device as their argument.
        const studio::CommandArgument device{studio::CommandArgument::Device{row.device}};
        if (widgets::button_pointer(buttons.window, event, row.window))
            actions.push_back(Action{Action::CommandWithArgument{"device.open-window", device}});
        if (widgets::button_pointer(buttons.knobs, event, row.knobs))
            actions.push_back(Action{Action::Overlay{studio::OverlayRequest{studio::OverlayKind::PluginKnobs, row.device}}});
        // Restart can only be triggered while its button is shown.
        if (row.restart_shown && widgets::button_pointer(buttons.restart, event, row.restart))
            actions.push_back(Action{Action::CommandWithArgument{"device.restart-plugin", device}});
    }

    for (const DeviceCard& card : layout.device_cards) {
        const model::DeviceRecord* device = model::find_device(song, card.device);
        if (!device) continue;
        CardButtons& buttons = state.cards[card.device];
        if (widgets::button_pointer(buttons.bypass, event, card.bypass))
            push_edit(actions, command::edit::BypassDevice{device->id, !device->enabled});
        if (widgets::button_pointer(buttons.remove, event, card.remove))
            push_edit(actions, command::edit::RemoveDevice{device->id});
        // The presets button works only on cards that have presets.
        if (card.has_presets && widgets::button_pointer(buttons.presets, event, card.presets))
            open_presets(model, *device, card.presets, actions);
    }

    // A press on a card heading, away from its bypass, remove and presets buttons and from any
    // plug-in row's window or knobs button, arms a move with the press y. It then returns, so the
    // knobs never see that press.
    if (press) {
        for (const DeviceCard& card : layout.device_cards) {
            if (!inside(card.heading, event.x, event.y)) continue;
            bool on_button = inside(card.bypass, event.x, event.y) || inside(card.remove, event.x, event.y) ||
                             (card.has_presets && inside(card.presets, event.x, event.y));
            for (const PluginRow& row : layout.plugin_rows)
                on_button = on_button || inside(row.window, event.x, event.y) || inside(row.knobs, event.x, event.y);
            if (on_button) continue;
            state.move = {true, card.device, event.y};
            return;
        }
    } else if (state.move.armed) {
        // While a move is armed, moves update the y that draw_chain uses for the drop line.
        if (event.kind == PointerKind::Move) state.move.y = event.y;
        if (event.kind == PointerKind::Release) {
            state.move.armed = false;
            // A release disarms the move and sends MoveDevice only when drop_placement finds a new
            // place.
            if (const auto placement = drop_placement(layout, state.move.device, event.y))
                push_edit(actions, command::edit::MoveDevice{state.move.device, *placement});
        }
    }

    if (state.link_shown && widgets::button_pointer(state.link_button, event, state.link)) {
        const auto settings = model::track_instrument_settings(song, track.id);
        // The link works only when the track's instrument is sampled.
        const auto* sampled = settings ? std::get_if<model::InstrumentSettings::Sampled>(&settings->value) : nullptr;
        for (const studio::InstrumentChoice& entry : readings.instruments)
            if (sampled && entry.number == sampled->instrument) {
                const std::string& target = entry.license_url.empty() ? entry.license : entry.license_url;
                if (web_address(target)) actions.push_back(Action{Action::OpenPath{target}});
            }
    }

    // Knobs are handled last and see every event that reached this point.
    knob_pointer(state, model, event, track, layout, actions);
}

// ---- drawing

void draw_section_heading(render::Painter& painter, const render::Theme& theme, Rect rect, std::string_view text) {
    using render::TextStyle;
    const float width = render::text::measure(painter, text, TextStyle::Display, theme.text_caption).width;
    painter.draw_text(text, rect, TextStyle::Display, theme.text_tertiary, theme.text_caption);
    // Draws a 1-px rule after the text, 6 px past its end and vertically centred, only while room
    // is left. Text 60 wide in a 200-wide rect gives a rule from x+66 that is 134 wide.
    if (width + 6 < rect.width)
        painter.fill_rect({rect.x + width + 6, std::round(rect.y + rect.height / 2), rect.width - width - 6, 1},
                          theme.border_subtle, 0);
}

void draw_row_caption(render::Painter& painter, const render::Theme& theme, const localization::Localizer& localizer,
                      Rect rect, std::string_view text, const InspectorReadings& readings, ObjectId device) {
    const auto found = readings.devices.device_loads.find(device);
    // With no load reading for the device the heading takes the full width.
    if (found == readings.devices.device_loads.end()) {
        draw_section_heading(painter, theme, rect, text);
        return;
    }
    const std::string load = views::load_text(localizer, found->second);
    const float width = render::text::measure(painter, load, render::TextStyle::Ui, theme.text_caption).width;
    // Narrows the heading by the load text's width plus 6, never below zero, and draws the load
    // right-aligned in the space left.
    draw_section_heading(painter, theme, {rect.x, rect.y, std::max(rect.width - width - 6, 0.0f), rect.height}, text);
    painter.draw_text(load, {rect.right() - width, rect.y, width + 1, rect.height}, render::TextStyle::Ui,
                      theme.text_tertiary, theme.text_caption);
}

void draw_plugin_row(const InspectorState& state, const render::Theme& theme, const localization::Localizer& localizer,
                     render::Painter& painter, const PluginRow& row) {
    const auto buttons = state.plugin_rows.find(row.device);
    // A row with no stored state draws with default buttons, so nothing shows as hovered.
    const PluginButtons marks = buttons == state.plugin_rows.end() ? PluginButtons{} : buttons->second;
    // Icons are 12 px and centred in their button, and turn brighter on hover.
    auto icon = [&](const render::Icon& shape, Rect rect, const widgets::ButtonState& button) {
        painter.draw_icon(shape, {rect.x + (rect.width - 12) / 2, rect.y + (rect.height - 12) / 2, 12, 12},
                          button.hovered ? theme.text_primary : theme.text_tertiary);
    };
    icon(render::icons::app_window, row.window, marks.window);
    icon(render::icons::search, row.knobs, marks.knobs);
    // The status text and the restart button are drawn only when the status is shown.
    if (!row.status_shown) return;
    const auto found = state.plugin_states.find(row.device);
    if (found != state.plugin_states.end()) {
        std::string text;
        // Warning colour is the default; only "starting" uses the quieter tertiary colour.
        // "running" leaves the text empty.
        render::Color color = theme.warning;
        switch (found->second.kind) {
        case feeder::PluginStatus::Kind::starting:
            text = localization::format_message(localizer, "plugin-status-starting");
            color = theme.text_tertiary;
            break;
        case feeder::PluginStatus::Kind::not_installed:
            text = localization::format_message(localizer, "plugin-status-missing");
            break;
        case feeder::PluginStatus::Kind::failed:
            text = localization::format_message(localizer, "plugin-status-stopped",
                                                {{"reason", std::string_view(found->second.failure)}});
            break;
        case feeder::PluginStatus::Kind::running: break;
        }
        // The status ends 6 px before the restart button when that button is shown, otherwise at
        // the status rect's right edge. Its width never goes below zero.
        const float end = row.restart_shown ? row.restart.x - 6 : row.status.right();
        painter.draw_text(text, {row.status.x, row.status.y, std::max(end - row.status.x, 0.0f), row.status.height},
                          render::TextStyle::Ui, color, theme.text_caption);
    }
    if (!row.restart_shown) return;
    if (marks.restart.hovered) painter.fill_rect(row.restart, theme.surface_hover, theme.radius_control);
    const std::string label = localization::format_message(localizer, "plugin-restart");
    const float width = render::text::measure(painter, label, render::TextStyle::Ui, theme.text_caption).width;
    // The restart label is right-aligned 6 px inside its button.
    painter.draw_text(label, {row.restart.right() - 6 - width, row.restart.y, width + 1, row.restart.height},
                      render::TextStyle::Ui, marks.restart.hovered ? theme.text_primary : theme.text_secondary,
                      theme.text_caption);
}

void draw_chain(InspectorState& state, const views::ViewModel& model, const InspectorReadings& readings,
                render::Painter& painter, const InspectorLayout& layout) {
    const render::Theme& theme = model.theme;
    const localization::Localizer& localizer = *model.localizer;
    // Separators and the drop line span the pane rect kept in the state, which may be wider than
    // the content column.
    const Rect pane = state.last_rect;
    for (const DeviceCard& card : layout.device_cards) {
        const model::DeviceRecord* device = model::find_device(*model.project, card.device);
        if (!device) continue;
        const auto marks = state.cards.find(card.device);
        // Cards with no stored button state draw as if none of their buttons were hovered.
        const CardButtons buttons = marks == state.cards.end() ? CardButtons{} : marks->second;
        // A 1-px rule runs across the pane at the top of each card's heading.
        painter.fill_rect({pane.x, card.heading.y, pane.width, 1}, theme.border_subtle, 0);
        // The caption stops 4 px before the leftmost heading button: the presets button if the
        // card has one, otherwise bypass, or the knobs button of this card's plug-in row.
        float leftmost = card.has_presets ? card.presets.x : card.bypass.x;
        for (const PluginRow& row : layout.plugin_rows)
            if (row.device == card.device) leftmost = row.knobs.x;
        draw_row_caption(painter, theme, localizer,
                         {layout.content_left, card.bypass.y, std::max(leftmost - 4 - layout.content_left, 0.0f),
                          card.bypass.height},
                         device_title(*device, localizer), readings, device->id);
        auto centred = [](Rect button, float size) {
            return Rect{button.x + (button.width - size) / 2, button.y + (button.height - size) / 2, size, size};
        };
        if (card.has_presets)
            painter.draw_icon(render::icons::sliders_horizontal, centred(card.presets, 12),
                              buttons.presets.hovered ? theme.text_primary : theme.text_tertiary);
        // The bypass mark is an 8-px dot. On hover it sits in a 14-px halo and shows accent or
        // secondary colour depending on the enabled state. Unhovered, an enabled device shows an
        // accent dot, and a bypassed one shows a tertiary dot with a 5-px panel-coloured centre,
        // drawn as a ring.
        const Rect dot = centred(card.bypass, 8);
        if (buttons.bypass.hovered) {
            painter.fill_rect({dot.x - 3, dot.y - 3, 14, 14}, theme.surface_hover, 7);
            painter.fill_rect(dot, device->enabled ? theme.accent : theme.text_secondary, 4);
        } else if (device->enabled) {
            painter.fill_rect(dot, theme.accent, 4);
        } else {
            painter.fill_rect(dot, theme.text_tertiary, 4);
            painter.fill_rect(centred(card.bypass, 5), theme.surface_panel, 2.5f);
        }
        painter.draw_icon(render::icons::close, centred(card.remove, 12),
                          buttons.remove.hovered ? theme.text_primary : theme.text_tertiary);
        for (const PluginRow& row : layout.plugin_rows)
            if (row.device == card.device) draw_plugin_row(state, theme, localizer, painter, row);
    }
    // Device controls are drawn after every card's heading.
    draw_device_controls(state, model, readings, painter, layout, false);

    // The drop line shows only while a move is armed and would actually change the order. It is 2
    // px tall, centred on the top of the first card when nothing would precede the moved card,
    // otherwise on the bottom of the last card that would.
    if (state.move.armed && chain_parts::drop_placement(layout, state.move.device, state.move.y)) {
        const std::vector<ChainRow> before =
            devices_before(chain_parts::chain_rows(layout), state.move.device, state.move.y);
        // front() always has a card here, because with no cards drop_placement gives no placement.
        const float line = before.empty() ? layout.device_cards.front().heading.y : before.back().bottom;
        painter.fill_rect({pane.x, line - 1, pane.width, 2}, theme.accent, 0);
    }
    // Closes the chain with a rule under the last card.
    if (!layout.device_cards.empty())
        painter.fill_rect({pane.x, layout.device_cards.back().bottom, pane.width, 1}, theme.border_subtle, 0);

    for (const MoreButton& more : layout.more_buttons) {
        // Indexing with [] also creates a button state during drawing, which is one reason the
        // state is passed as non-const.
        const widgets::ButtonState button = state.more_buttons[more.device];
        if (button.hovered || button.pressed) painter.fill_rect(more.rect, theme.surface_hover, theme.radius_control);
        // The label reads Fewer while the kind is unfolded and More otherwise.
        const bool open = state.unfolded_kinds.contains(more.kind_id);
        painter.draw_text(localization::format_message(localizer, open ? "inspector-fewer" : "inspector-more"),
                          {more.rect.x + 6, more.rect.y, more.rect.width - 6, more.rect.height}, render::TextStyle::Ui,
                          theme.text_secondary, theme.text_caption);
    }
    const Rect add = layout.add_effect;
    if (state.add_effect.hovered || state.add_effect.pressed)
        painter.fill_rect(add, theme.surface_hover, theme.radius_control);
    // The plus icon sits 6 px inside the button, and the label starts 24 px in, with a width never
    // below zero.
    painter.draw_icon(render::icons::plus, {add.x + 6, add.y + 6, 12, 12}, theme.text_secondary);
    painter.draw_text(localization::format_message(localizer, "inspector-add-effect"),
                      {add.x + 24, add.y, std::max(add.width - 24, 0.0f), add.height}, render::TextStyle::Ui,
                      theme.text_secondary, theme.text_caption);
}

}  // namespace morvalet::inspector
