// The inspector's drawing: the empty state, the header, the instrument row,
// the mix knobs, the instrument's part and the information block; the
// chain is drawn by draw_chain.
#include "views/inspector/view.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include <fmt/format.h>

#include "localization/localizer.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "units/key.hpp"
#include "views/inspector/controls.hpp"
#include "views/inspector/layout.hpp"
#include "views/inspector/picker.hpp"
#include "views/inspector/values.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/text_field.hpp"
#include "widgets/value.hpp"

namespace morvalet::inspector {
namespace view_drawing {

using render::Color;
using render::Painter;
using render::TextStyle;
using render::Theme;

// The order of the checks decides overlaps. A track with no parent reads as master before anything
// else is looked at. A track with an instrument reads as instrument even when it also has child
// tracks, and only a track with neither an instrument nor children reads as audio.
std::string_view kind_message(const model::ProjectRecord& song, const model::TrackRecord& track) {
    if (!track.parent) return "inspector-kind-master";
    if (model::track_instrument(song, track.id)) return "inspector-kind-instrument";
    if (!model::child_tracks(song, track.id).empty()) return "inspector-kind-group";
    return "inspector-kind-audio";
}

// Linear search that returns the first catalogue entry with that number, or null when none
// matches.
const studio::InstrumentChoice* find_instrument(const InspectorReadings& readings, std::uint32_t number) {
    for (const studio::InstrumentChoice& instrument : readings.instruments)
        if (instrument.number == number) return &instrument;
    return nullptr;
}

// Falls back in steps. No settings gives the "none" message. A synth shows the title of the preset
// its settings match, or the custom-synth message. A sampled instrument shows its catalogue name,
// or just its number written as digits when the catalogue lacks it.
std::string instrument_label(const views::ViewModel& model, const InspectorReadings& readings,
                             const model::TrackRecord& track) {
    const localization::Localizer& localizer = *model.localizer;
    const std::optional<model::InstrumentSettings> settings =
        model::track_instrument_settings(*model.project, track.id);
    if (!settings) return localization::format_message(localizer, "instrument-none");
    if (const auto* synth = std::get_if<model::InstrumentSettings::Synth>(&settings->value)) {
        if (const model::SynthPreset* preset = matching_synth_preset(*synth)) return std::string(preset->title);
        return localization::format_message(localizer, "instrument-custom-synth");
    }
    if (std::holds_alternative<model::InstrumentSettings::Drums>(settings->value))
        return localization::format_message(localizer, "instrument-synth-drums");
    // Once Synth and Drums have been handled, the settings are read as Sampled.
    const auto& sampled = std::get<model::InstrumentSettings::Sampled>(settings->value);
    if (const studio::InstrumentChoice* found = find_instrument(readings, sampled.instrument)) return found->name;
    return std::to_string(sampled.instrument);
}

// Callers add the returned value to their y, using it as the height the wrapped text took.
float wrapped(Painter& painter, std::string_view text, Color color, float x, float y, float width,
              float line_height, const Theme& theme) {
    return widgets::draw_wrapped_text(painter, text, TextStyle::Ui, color, x, y, width, line_height,
                                      theme.text_caption);
}

}  // namespace view_drawing

// Each entry's note gives a note name index (note % 12) and an octave (note / 12 - 1). For
// example, 36 gives index 0 in octave 2, and 46 gives index 10, also in octave 2. The names come
// from the song's key, so the same note can be spelled differently in another key.
std::string drum_keys_text(const model::ProjectRecord& song, const localization::Localizer& localizer) {
    constexpr std::array<std::pair<std::int32_t, std::string_view>, 5> keys{{{36, "drums-key-kick"},
                                                                             {38, "drums-key-snare"},
                                                                             {39, "drums-key-clap"},
                                                                             {42, "drums-key-closed-hat"},
                                                                             {46, "drums-key-open-hat"}}};
    const key::NoteNames& names = key::note_names(song.key);
    std::string line;
    for (const auto& [note, message] : keys) {
        // The separator goes only between entries, never before the first.
        if (!line.empty()) line += " \u00b7 ";
        line += fmt::format("{} {}{}", localization::format_message(localizer, message), names[note % 12],
                            note / 12 - 1);
    }
    return line;
}

namespace view_drawing {

// The key name is passed in as a message argument, so translations decide where it appears.
std::string knob_hint(const views::ViewModel& model) {
    return localization::format_message(*model.localizer, "control-gesture-hint", {{"key", std::string_view("Ctrl")}});
}

// The credit line of a ready instrument, with its link at the end.
float draw_credit(InspectorState& state, Painter& painter, const Theme& theme, const studio::InstrumentChoice& entry,
                  float left, float y, float width) {
    // The trailing " ·" is wrapped together with the source, so the separator before the link
    // lands on the last line. Each line is 16 px tall, and `end` keeps the right edge of the last
    // line drawn.
    const std::vector<std::string> lines =
        render::text::wrap_lines(painter, entry.source + " \u00b7", TextStyle::Ui, theme.text_caption, width);
    float line_top = y;
    float end = left;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        line_top = y + 16.0f * static_cast<float>(i);
        painter.draw_text(lines[i], {left, line_top, width, 16}, TextStyle::Ui, theme.text_tertiary, theme.text_caption);
        end = left + render::text::measure(painter, lines[i], TextStyle::Ui, theme.text_caption).width;
    }
    float bottom = y + 16.0f * static_cast<float>(lines.size());
    if (!entry.license.empty()) {
        const float link_width = render::text::measure(painter, entry.license, TextStyle::Ui, theme.text_caption).width;
        float start = lines.empty() ? left : end + 4;
        if (start + link_width + 12 > left + width - 12 && !lines.empty()) {
            line_top = bottom;
            bottom += 16;
            start = left;
        } else if (lines.empty()) {
            bottom += 16;
        }
        const Color color = state.link_button.hovered ? theme.text_primary : theme.text_secondary;
        painter.draw_text(entry.license, {start, line_top, link_width + 1, 16}, TextStyle::Ui, color,
                          theme.text_caption);
        painter.draw_icon(render::icons::external_link, {start + link_width + 2, line_top + 3, 10, 10}, color);
        // The stored hit rectangle includes the 12 px of the icon. link_shown is set here only,
        // after draw's reset, so it stays false when there is no license.
        state.link_shown = true;
        state.link = {start, line_top, link_width + 12, 16};
    }
    // The extra 16 px leaves a gap under the credit.
    return bottom + 16;
}

// Draws the block from `top` and gives the y of its last line's bottom.
float draw_information(InspectorState& state, const views::ViewModel& model, const InspectorReadings& readings,
                       Painter& painter, const model::TrackRecord& track, const InspectorLayout& layout) {
    const Theme& theme = model.theme;
    const localization::Localizer& localizer = *model.localizer;
    const float x = layout.info_left;
    const float width = layout.info_width;
    float y = layout.info_top;
    const model::DeviceRecord* instrument = model::track_instrument(*model.project, track.id);
    if (!instrument)
        return y + wrapped(painter, localization::format_message(localizer, "inspector-audio-hint"), theme.text_tertiary,
                           x, y, width, 16, theme);
    const std::optional<model::InstrumentSettings> settings = device::instrument_settings(*instrument);
    if (!settings) return y;
    if (std::holds_alternative<model::InstrumentSettings::Drums>(settings->value)) {
        y += wrapped(painter, drum_keys_text(*model.project, *model.localizer), theme.text_tertiary, x, y, width, 16, theme);
        y += 10;
        return y + wrapped(painter, knob_hint(model), theme.text_tertiary, x, y, width, 16, theme);
    }
    if (const auto* sampled = std::get_if<model::InstrumentSettings::Sampled>(&settings->value)) {
        const studio::InstrumentChoice* entry = find_instrument(readings, sampled->instrument);
        // A sampled number that is missing from the catalogue shows a warning in place of the
        // description and credit.
        if (!entry)
            return y + wrapped(painter, localization::format_message(localizer, "instrument-not-in-catalogue"),
                               theme.warning, x, y, width, 16, theme);
        y += wrapped(painter, entry->description, theme.text_secondary, x, y, width, 14, theme);
        y += 8;
        using Code = studio::InstrumentState::Code;
        const Code code = entry->state.code;
        if (code == Code::ready) {
            y = draw_credit(state, painter, theme, *entry, x, y, width);
        } else {
            // Installing and loading fill the bar by progress, clamped to 0..1. Unreachable and
            // failed show an empty bar and warning-coloured text. Any other code that is not ready
            // draws no bar.
            const bool bar = code == Code::installing || code == Code::unreachable || code == Code::loading ||
                             code == Code::failed;
            const bool warning = code == Code::unreachable || code == Code::failed;
            const bool progress = code == Code::installing || code == Code::loading;
            if (bar) {
                painter.fill_rect({x, y, width, 4}, theme.surface_window, 2);
                const float filled = progress ? width * std::clamp(entry->state.progress, 0.0f, 1.0f) : 0.0f;
                if (filled > 0) painter.fill_rect({x, y, filled, 4}, theme.text_secondary, 2);
                y += 4 + 8;
            }
            std::string message;
            if (const auto id = studio::instrument_state_message(code)) {
                // Progress is turned into a whole percent for the message. For example, 0.456
                // becomes 46. When the code has no message id, an empty string is still wrapped.
                const double percent = std::round(static_cast<double>(entry->state.progress) * 100.0);
                message = progress ? localization::format_message(localizer, *id, {{"percent", percent}})
                                   : localization::format_message(localizer, *id);
            }
            y += wrapped(painter, message, warning ? theme.warning : theme.text_tertiary, x, y, width, 14, theme);
            y += 8;
        }
        return y + 10;
    }
    return y + wrapped(painter, knob_hint(model), theme.text_tertiary, x, y, width, 16, theme);
}

// How far each knob's drawing reaches beyond its cell on either side, so
// that a caption longer than the cell ("Verstimmung") shows whole, still
// centred under its dial: into half the 4 px gap and what the neighbour's
// shorter caption leaves free of its cell (all of an empty place's half),
// or 4 px into the pane's margin at the row's ends.
std::vector<float> caption_spreads(const InspectorState& state, const views::ViewModel& model, const Painter& painter,
                                   const InspectorLayout& layout) {
    const std::size_t count = layout.knobs.size();
    // A knob with no control entry keeps a caption width of 0, which never needs a spread.
    std::vector<float> widths(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        if (const auto found = state.controls.find(layout.knobs[i].target); found != state.controls.end())
            widths[i] = render::text::measure(painter, found->second.label, TextStyle::Ui, model.theme.text_caption).width;
    // Half of the room the caption leaves free in its cell, never negative. For example, a 40 px
    // caption in a 48 px cell leaves 4.
    const auto spare = [&](std::size_t i) { return std::max(0.0f, (layout.knobs[i].rect.width - widths[i]) / 2); };
    // A neighbour is a knob in the same row, taken from the knob's rect.y, whose centre lies
    // within 1 px of x.
    const auto beside = [&](std::size_t i, float x) -> std::optional<std::size_t> {
        for (std::size_t j = 0; j < count; ++j)
            if (j != i && layout.knobs[j].rect.y == layout.knobs[i].rect.y &&
                std::fabs(layout.knobs[j].rect.x + layout.knobs[j].rect.width / 2 - x) < 1)
                return j;
        return std::nullopt;
    };
    std::vector<float> spreads(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const Rect cell = layout.knobs[i].rect;
        // Half of the overflow, with 1 px added. For example, a 60 px caption in a 48 px cell
        // needs 6.5 px on each side. A caption that fits needs no spread.
        const float needed = (widths[i] + 1 - cell.width) / 2;
        if (needed <= 0) continue;
        // The centre of the neighbouring place is one cell width plus the 4 px gap away.
        const float step = cell.width + 4;
        const auto room = [&](float centre) {
            if (const auto neighbour = beside(i, centre)) return 2 + spare(*neighbour);
            const bool place = centre > layout.content_left && centre < layout.content_left + layout.content_width;
            // A place inside the content area with no knob in it gives half the gap plus half a
            // cell. A place beyond the content area gives the 4 px of margin.
            return place ? 2 + cell.width / 2 : 4.0f;
        };
        const float middle = cell.x + cell.width / 2;
        // The spread is the same on both sides, so the tighter side limits it. For example,
        // needing 6.5 px with a left neighbour that has 4 px spare (room 6) and the row's end on
        // the right (room 4) gives a spread of 4.
        spreads[i] = std::min({needed, room(middle - step), room(middle + step)});
    }
    return spreads;
}

// Called once for the knobs above the chain and once for the chain's knobs. Volume, pan and send
// knobs, and parameters whose device cannot be found, count as not part of the chain.
void draw_knobs(InspectorState& state, const views::ViewModel& model, Painter& painter,
                const InspectorLayout& layout, bool chain) {
    const std::vector<float> spreads = caption_spreads(state, model, painter, layout);
    for (std::size_t i = 0; i < layout.knobs.size(); ++i) {
        const KnobCell& cell = layout.knobs[i];
        const bool parameter = cell.target.kind == ControlTarget::Kind::Parameter;
        bool of_chain = false;
        if (parameter)
            if (const model::DeviceRecord* device = model::find_device(*model.project, cell.target.object))
                of_chain = is_chain_device(*device);
        if (of_chain != chain) continue;
        const auto found = state.controls.find(cell.target);
        if (found == state.controls.end()) continue;
        // The rectangle is widened by the spread on both sides, so the dial stays centred while
        // the caption gets the extra width.
        const Rect spread{cell.rect.x - spreads[i], cell.rect.y, cell.rect.width + 2 * spreads[i], cell.rect.height};
        widgets::value::draw_knob(found->second, painter, model.theme, spread,
                                  value_text(cell.target, model.knob_texts, found->second.control.value));
    }
}

// Rows whose device is no longer in the song are skipped.
void draw_segments(InspectorState& state, const views::ViewModel& model, Painter& painter,
                   const InspectorLayout& layout, bool chain) {
    for (const ParameterRow& row : layout.segmented_rows) {
        const model::DeviceRecord* device = model::find_device(*model.project, row.device);
        if (!device || is_chain_device(*device) != chain) continue;
        const auto found = state.choice_segments.find({row.device, row.parameter});
        if (found != state.choice_segments.end()) widgets::draw_segmented(found->second, painter, model.theme, row.rect);
    }
}

// Both instrument_row and instrument_button are dereferenced. The section caption and the button
// share a 36 px band with a 1 px rule under it, and the label stops 22 px short of the button's
// right edge, leaving room for the chevron at 18 px in.
void draw_instrument_row(InspectorState& state, const views::ViewModel& model, Painter& painter,
                         const InspectorLayout& layout, std::string_view label) {
    const Theme& theme = model.theme;
    const Rect row = *layout.instrument_row;
    const Rect button = *layout.instrument_button;
    painter.draw_text(localization::format_message(*model.localizer, "inspector-section-instrument"),
                      {layout.content_left, row.y, layout.content_width, 36}, TextStyle::Ui, theme.text_tertiary,
                      theme.text_caption);
    if (state.instrument_button.hovered || state.instrument_button.pressed)
        painter.fill_rect(button, theme.surface_hover, theme.radius_control);
    painter.draw_text(label, {button.x + 6, button.y, button.width - 22, 24}, TextStyle::Ui, theme.text_primary,
                      theme.text_caption);
    painter.draw_icon(render::icons::chevron_down_small, {button.right() - 18, button.y + 6, 12, 12},
                      theme.text_tertiary);
    painter.fill_rect({row.x, row.y + 36, row.width, 1}, theme.border_subtle, 0);
}

void draw_palette(const Theme& theme, Painter& painter, const InspectorLayout& layout, const model::TrackRecord& track) {
    if (!layout.palette_swatches) return;
    // One physical pixel at the painter's scale. The whole palette is filled in the border colour
    // and then overdrawn inset by that pixel, which leaves a one-pixel frame.
    const float px = 1 / painter.scale;
    painter.fill_rect(layout.palette, theme.border_strong, theme.radius_overlay);
    painter.fill_rect({layout.palette.x + px, layout.palette.y + px, layout.palette.width - 2 * px,
                       layout.palette.height - 2 * px},
                      theme.surface_raised, theme.radius_overlay - px);
    for (const ColourSwatch& swatch : *layout.palette_swatches) {
        const Rect r = swatch.rect;
        // The track's current colour gets a ring: a shape 2 px larger in the primary text colour,
        // then a shape 1 px larger in the palette's surface colour, with the swatch drawn on top.
        if (swatch.colour == static_cast<std::uint8_t>(track.color)) {
            painter.fill_rect({r.x - 2, r.y - 2, r.width + 4, r.height + 4}, theme.text_primary, 5);
            painter.fill_rect({r.x - 1, r.y - 1, r.width + 2, r.height + 2}, theme.surface_raised, 4);
        }
        painter.fill_rect(r, theme.tracks[swatch.colour % theme.tracks.size()], theme.radius_control);
    }
}

}  // namespace view_drawing

void InspectorView::draw(const views::ViewModel& model, render::Painter& painter, Rect rect) {
    using render::TextStyle;
    const render::Theme& theme = model.theme;
    // Records that the pane was drawn and the rect it was drawn in.
    state.drawn = true;
    state.last_rect = rect;
    const model::TrackRecord* track = inspected_track(model);
    painter.fill_rect(rect, theme.surface_panel, 0);
    if (!track) {
        const std::string text = localization::format_message(*model.localizer, "inspector-empty");
        const float width = render::text::measure(painter, text, TextStyle::Ui, theme.text_caption).width;
        // The x offset is clamped at 0, so text wider than the pane starts at the left edge rather
        // than before it.
        painter.draw_text(text, {rect.x + std::max((rect.width - width) / 2, 0.0f), rect.y + rect.height / 2 - 7,
                                 width + 1, 14},
                          TextStyle::Ui, theme.text_tertiary, theme.text_caption);
        return;
    }
    // The header is 36 px tall, or less when the pane is shorter, and its bottom rule is one
    // physical pixel thick.
    const float hh = std::min(rect.height, 36.0f);
    const float px = 1 / painter.scale;
    painter.fill_rect({rect.x, rect.y + hh - px, rect.width, px}, theme.border_panel, 0);
    const InspectorReadings data = readings(model);
    // Runs before the widths and the layout below are read from state.
    refresh(state, model, data, *track);

    const std::string kind = localization::format_message(*model.localizer, view_drawing::kind_message(*model.project, *track));
    // The kind of track yields to the track's name: it takes what the name
    // leaves of the header, at least half of it, and ends in "…" beyond.
    const float content = std::max(rect.width - 16, 0.0f);
    const std::string_view named = state.name_edit ? std::string_view(state.name_edit->text) : track->name;
    const float name_width = render::text::measure(painter, named, TextStyle::Ui, theme.text_body).width;
    // For example, with content 300 and a name 120 wide, the room is max(0, 132, 136) = 136. With
    // a name 250 wide, it is max(0, 132, 6) = 132, because the kind never gets less than half.
    const float kind_room = std::max({0.0f, (content - 36) / 2, content - 36 - name_width - 8});
    const std::string kind_shown = widgets::fitted_text(painter, kind, TextStyle::Ui, theme.text_caption, kind_room);
    // These widths go into state before inspector::layout, which receives that state. The
    // instrument label's width has 28 px added.
    state.kind_label_width =
        kind_shown.empty() ? 0 : render::text::measure(painter, kind_shown, TextStyle::Ui, theme.text_caption).width;
    const std::string label = view_drawing::instrument_label(model, data, *track);
    state.instrument_name_width = render::text::measure(painter, label, TextStyle::Ui, theme.text_caption).width + 28;

    InspectorLayout layout = inspector::layout(state, *model.project, track->id, rect);
    const std::size_t colour = static_cast<std::size_t>(track->color) % theme.tracks.size();
    if (state.color_button.hovered || state.palette_open)
        painter.fill_rect(layout.color_button, theme.surface_hover, theme.radius_control);
    const Rect dot{layout.color_button.x + 5, layout.color_button.y + 5, 10, 10};
    painter.fill_rect(dot, theme.tracks[colour], 5);
    if (state.name_edit) {
        widgets::text_field::draw_framed(*state.name_edit, painter, theme, layout.name_field, TextStyle::Ui);
        // While the name is being edited, the measured stops of the typed text are kept in state.
        state.name_stops =
            render::text::measure(painter, state.name_edit->text, TextStyle::Ui, theme.text_body).stops;
    } else {
        const std::string name =
            widgets::fitted_text(painter, track->name, TextStyle::Ui, theme.text_body, layout.name_field.width);
        // Records whether the shown name was cut to fit the field.
        state.name_shortened = name != track->name;
        painter.draw_text(name, layout.name_field, TextStyle::Ui, theme.text_primary, theme.text_body);
    }
    if (!kind_shown.empty())
        painter.draw_text(kind_shown,
                          {layout.content_left + layout.content_width - state.kind_label_width, rect.y,
                           state.kind_label_width + 1, hh},
                          TextStyle::Ui, theme.text_tertiary, theme.text_caption);

    {
        // Everything in the body is clipped below the header, so scrolled content never paints
        // over it.
        render::ClipScope scope(painter, {rect.x, rect.y + hh, rect.width, rect.height - hh});
        if (layout.instrument_row) view_drawing::draw_instrument_row(state, model, painter, layout, label);
        painter.fill_rect({rect.x, layout.mix_end, rect.width, 1}, theme.border_subtle, 0);
        if (layout.instrument_heading) {
            const model::DeviceRecord* instrument = model::track_instrument(*model.project, track->id);
            Rect heading = *layout.instrument_heading;
            // When the instrument has a plug-in row, the heading is narrowed to end 4 px before
            // that row's knobs.
            for (const PluginRow& row : layout.plugin_rows)
                if (instrument && row.device == instrument->id) heading.width = row.knobs.x - 4 - heading.x;
            if (instrument)
                draw_row_caption(painter, theme, *model.localizer, heading, device_title(*instrument, *model.localizer),
                                 data, instrument->id);
            for (const PluginRow& row : layout.plugin_rows)
                if (instrument && row.device == instrument->id)
                    draw_plugin_row(state, theme, *model.localizer, painter, row);
        }
        // The instrument's side is drawn first: segments and knobs outside the chain, then the
        // device controls for the instrument side.
        view_drawing::draw_segments(state, model, painter, layout, false);
        view_drawing::draw_knobs(state, model, painter, layout, false);
        draw_device_controls(state, model, data, painter, layout, true);

        // Cleared before draw_information, which sets it again only when a credit link is drawn.
        state.link_shown = false;
        const float bottom = view_drawing::draw_information(state, model, data, painter, *track, layout);
        state.info_height = std::max(bottom - layout.info_top, 0.0f);
        state.info_shown = true;
        // The information block's measured height is now in state, and the layout is computed
        // again with it before the chain is positioned and drawn.
        layout = inspector::layout(state, *model.project, track->id, rect);
        // Undoes the scroll offset to get the full scrollable height, measured from the body's top
        // to 10 px below the "Add effect" row. For example, an add_effect bottom of 500 with
        // scroll 120, rect.y 0 and header 36 gives 594.
        state.content_height = layout.add_effect.bottom() + 10 + state.scroll - (rect.y + hh);

        view_drawing::draw_segments(state, model, painter, layout, true);
        view_drawing::draw_knobs(state, model, painter, layout, true);
        draw_chain(state, model, data, painter, layout);
    }
    // Over everything, the header included.
    view_drawing::draw_palette(theme, painter, layout, *track);
}

}  // namespace morvalet::inspector
