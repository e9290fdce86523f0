/*
 * Draws the mixer each frame from the view model. MixerView::draw clamps and stores the scroll,
 * lays out the strips, drops any kept state for tracks no longer laid out, paints the meter panel
 * and then each strip. Per-strip state (meters, pan and volume controls, hover flags, whether the
 * name was cut) lives in the view's strips map, keyed by track id. strip_state creates that state
 * on first sight and refreshes its values from the track each frame. draw_strip advances both
 * channel meters of every strip with the model's clock, but paints only the strips that are
 * visible.
 */
#include "views/mixer/view.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "dsp/analysis/loudness.hpp"
#include "localization/localizer.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/helpers.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::mixer {
namespace mixer_drawing {

using render::Color;
using render::Painter;
using render::TextStyle;
using render::Theme;

// Readings under the loudness module's absolute gate count as no measurement.
constexpr auto loudness_floor_lufs = static_cast<float>(loudness::absolute_gate_lufs);

// A figure under its floor measured nothing worth reading: the filters of a
// silent input leave a residue that reads near −460, which is silence all
// the same. It shows as a missing measurement.
std::string reading_text(std::optional<float> value, float floor, std::string_view unit) {
    // A missing, non-finite or under-floor value shows as "· unit"; for example, −460 LUFS shows
    // as "· LUFS".
    if (!value || !std::isfinite(*value) || *value < floor) return fmt::format("\u00b7 {}", unit);
    return fmt::format("{:.1f} {}", *value, unit);
}

void draw_panel_line(const studio::ViewModel& model, Painter& painter, Rect line, std::string_view label,
                     const std::string& value, bool marked) {
    const Theme& theme = model.theme;
    // The value is measured first so the label can be given only the width left over, minus a 6 px
    // gap.
    const float width = render::text::measure(painter, value, TextStyle::Mono, theme.text_caption).width;
    // The label ends before the value; a long one is cut with an ellipsis.
    widgets::draw_fitted_line(painter, localization::format_message(*model.localizer, label),
                              {line.x, line.y, std::fmax(line.width - width - 6, 0.0f), line.height}, TextStyle::Ui,
                              theme.text_tertiary, theme.text_caption);
    // The value is right-aligned at the line's right edge.
    painter.draw_text(value, {line.right() - width - 1, line.y, width + 1, line.height}, TextStyle::Mono,
                      marked ? theme.warning : theme.text_secondary, theme.text_caption);
}

void draw_meter_panel(const studio::ViewModel& model, Painter& painter, const MeterPanelLayout& panel) {
    const Theme& theme = model.theme;
    painter.fill_rect(panel.panel, theme.surface_panel, 0);
    draw_panel_line(model, painter, panel.loudness_song, "mixer-loudness-song",
                    reading_text(model.loudness_song, loudness_floor_lufs, "LUFS"), false);
    draw_panel_line(model, painter, panel.loudness_now, "mixer-loudness-now",
                    reading_text(model.loudness_now, loudness_floor_lufs, "LUFS"), false);
    draw_panel_line(model, painter, panel.true_peak, "mixer-true-peak", reading_text(model.true_peak, meter_floor_db, "dB"),
                    model.true_peak && *model.true_peak > -1.0f);
    draw_panel_line(model, painter, panel.overs, "mixer-overs", std::to_string(model.overs), model.overs != 0);

    const Rect& spectrum = panel.spectrum;
    // Written as a negated comparison so that a NaN height also skips the spectrum.
    if (!(spectrum.height >= 8)) return;
    painter.fill_rect(spectrum, theme.surface_window, theme.radius_control);
    if (model.spectrum.empty()) return;
    render::ClipScope scope(painter, spectrum);
    // The bands share the width equally, and each bar is 0.5 px narrower than its step but at
    // least 1 px wide.
    const float step = spectrum.width / static_cast<float>(model.spectrum.size());
    const float bar_width = std::fmax(step - 0.5f, 1.0f);
    for (std::size_t j = 0; j < model.spectrum.size(); ++j) {
        // Maps −84…0 dB onto 0…1 of the height; −42 dB gives a bar of half height.
        const float f = std::clamp((model.spectrum[j] + 84) / 84, 0.0f, 1.0f);
        // Zero-height bars are skipped, and so is a NaN, which std::clamp passes through
        // unchanged.
        if (!(f > 0)) continue;
        painter.fill_rect({spectrum.x + static_cast<float>(j) * step, spectrum.bottom() - f * spectrum.height,
                           bar_width, f * spectrum.height},
                          theme.text_tertiary, 0);
    }
}

Color chip_color(const Theme& theme, const StripLayout& strip) {
    if (strip.kind == StripKind::Master) return theme.text_secondary;
    // A colour index past the end of the theme's track colours uses the last one.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(strip.track->color), theme.tracks.size() - 1);
    return theme.tracks[index];
}

void draw_strip(const studio::ViewModel& model, Painter& painter, const StripLayout& strip, StripState& state,
                bool visible) {
    const Theme& theme = model.theme;
    const model::TrackRecord& track = *strip.track;
    const bool master = strip.kind == StripKind::Master;
    // A track with no entry in track_levels reads as silence, which its meters show as the floor.
    std::pair<float, float> levels{0, 0};
    if (master) {
        levels = model.master_levels;
    } else if (auto found = model.track_levels.find(track.id); found != model.track_levels.end()) {
        levels = found->second;
    }
    state.left.update(levels.first, model.clock);
    state.right.update(levels.second, model.clock);
    // Meters keep falling while scrolled away; only the painting is skipped.
    if (!visible) return;
    const bool selected = !master && model.selection.tracks.contains(track.id);

    painter.fill_rect(strip.strip, selected ? theme.surface_raised : theme.surface_panel, 0);
    painter.fill_rect({strip.strip.right() - 1, strip.strip.y, 1, strip.strip.height},
                      master ? theme.border_panel : theme.border_subtle, 0);
    const Color chip = chip_color(theme, strip);
    // A 2 × 12 px chip in the track colour sits left of the name, which is why the name box starts
    // 6 px in.
    painter.fill_rect({strip.name.x, strip.name.y + 1, 2, 12}, chip, 1);
    {
        render::ClipScope scope(painter, strip.name);
        const std::string name =
            master ? localization::format_message(*model.localizer, "mixer-master") : track.name;
        // A name too long for the strip ends in "…"; its hover help shows
        // it whole.
        const Rect name_box{strip.name.x + 6, strip.name.y, strip.name.width - 6, 14};
        const std::string shown = widgets::fitted_text(painter, name, TextStyle::Ui, theme.text_caption, name_box.width);
        // Whether the name was shortened is kept in the strip's state, outside this draw.
        state.name_cut = shown != name;
        if (!shown.empty())
            painter.draw_text(shown, name_box, TextStyle::Ui,
                              track.mixer.muted ? theme.text_tertiary : theme.text_primary, theme.text_caption);
    }
    if (master) {
        draw_toggle_button(painter, theme, *strip.mono, render::icons::split,
                           model.mono ? std::optional<Color>(theme.accent) : std::nullopt, state.mono.hovered,
                           theme.text_secondary);
    } else {
        widgets::value::draw_knob(state.pan, painter, theme, *strip.pan, views::pan_text(state.pan.control.value));
        draw_toggle_button(painter, theme, *strip.mute, render::icons::volume_mute,
                           track.mixer.muted ? std::optional<Color>(theme.text_secondary) : std::nullopt,
                           state.mute.hovered, chip);
        draw_toggle_button(painter, theme, *strip.solo, render::icons::headphones,
                           track.mixer.soloed ? std::optional<Color>(theme.accent) : std::nullopt, state.solo.hovered,
                           chip);
    }
    widgets::value::draw_fader(state.volume, painter, theme, strip.fader);
    widgets::value::draw_meter({state.left.level_db, state.left.peak_db}, painter, theme, strip.left_meter, chip);
    widgets::value::draw_meter({state.right.level_db, state.right.peak_db}, painter, theme, strip.right_meter, chip);

    const Rect& label = strip.value_label;
    // While the volume is being typed, a framed text field 2 px larger on each side replaces the
    // label, and the function returns without drawing the text.
    if (state.volume.edit) {
        widgets::text_field::draw_framed(*state.volume.edit, painter, theme,
                                         {label.x - 2, label.y - 2, label.width + 4, label.height + 4},
                                         TextStyle::Mono);
        return;
    }
    // volume_text returns an empty string for values outside −60…12 dB.
    const std::string text = volume_text(state.volume.value);
    const float width = render::text::measure(painter, text, TextStyle::Mono, theme.text_caption).width;
    // The label is centred in its box but never starts left of it; with a box of 68 and a text of
    // 40, it starts at x + 14.
    painter.draw_text(text, {label.x + std::fmax((label.width - width) / 2, 0.0f), label.y, width + 1, label.height},
                      TextStyle::Mono, theme.text_tertiary, theme.text_caption);
}

}  // namespace mixer_drawing

std::string volume_text(double db) {
    // Non-finite values and those outside −60…12 dB give an empty string. The small margins let
    // values that are off by float rounding still pass.
    if (!std::isfinite(db) || db < -60.000002 || db > 12.0000005) return {};
    // Values at the floor, within 2e-6, read as minus infinity; −6.02 gives "-6.0 dB".
    if (db <= -59.999998) return "-\u221e dB";
    return fmt::format("{:.1f} dB", db);
}

StripState& strip_state(MixerView& view, const localization::Localizer& localizer, const model::TrackRecord& track) {
    // try_emplace adds default state only for an id not yet in the map, so the ranges below are
    // set once per strip.
    auto [entry, made] = view.strips.try_emplace(track.id);
    StripState& state = entry->second;
    // Formatted every frame: a language chosen while the mixer is open shows
    // on the next frame.
    state.pan.label = localization::format_message(localizer, "track-pan");
    // Pan spans −1…1 as a bipolar linear control. Volume spans volume_floor_db…volume_top_db on a
    // squared scale, and both controls default to 0.
    if (made) {
        widgets::ValueControl& pan = state.pan.control;
        pan.min = -1;
        pan.max = 1;
        pan.default_value = 0;
        pan.scale = widgets::ValueScale::Linear;
        pan.bipolar = true;
        widgets::ValueControl& volume = state.volume;
        volume.min = volume_floor_db;
        volume.max = volume_top_db;
        volume.default_value = 0;
        volume.scale = widgets::ValueScale::Squared;
    }
    // A control the person holds, drags or types into keeps its own value.
    if (state.volume.drag == widgets::DragState::Idle && !state.volume.edit) state.volume.value = track.mixer.volume;
    widgets::ValueControl& pan = state.pan.control;
    if (pan.drag == widgets::DragState::Idle && !pan.edit) pan.value = track.mixer.pan;
    return state;
}

void draw_toggle_button(render::Painter& painter, const render::Theme& theme, Rect rect, const render::Icon& icon,
                        std::optional<render::Color> on, bool hovered, render::Color hovered_icon) {
    // The 12 px icon is centred; in a 20 px button it is offset 4 px.
    const Rect icon_rect{rect.x + (rect.width - 12) / 2, rect.y + (rect.height - 12) / 2, 12, 12};
    if (on) {
        painter.fill_rect(rect, *on, theme.radius_control);
        painter.draw_icon(icon, icon_rect, theme.surface_window);
        return;
    }
    // The off state draws a 1 px border by filling the whole rect in the border colour, then
    // filling an inset with a radius one smaller.
    painter.fill_rect(rect, hovered ? theme.border_strong : theme.border_panel, theme.radius_control);
    painter.fill_rect({rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2}, theme.surface_panel,
                      theme.radius_control - 1);
    painter.draw_icon(icon, icon_rect, hovered ? hovered_icon : theme.text_tertiary);
}

void MixerView::draw(const views::ViewModel& model, render::Painter& painter, Rect rect) {
    const model::ProjectRecord& song = *model.project;
    painter.fill_rect(rect, model.theme.surface_window, 0);
    // The clamped scroll is stored back, so content or a view that shrinks pulls the stored scroll
    // into range.
    scroll_x = clamp_scroll(song, rect.width, scroll_x);
    const std::vector<StripLayout> layouts = strip_layouts(song, rect, scroll_x);
    std::set<ObjectId> shown;
    for (const StripLayout& strip : layouts) shown.insert(strip.track->id);
    // State for tracks that are no longer laid out is erased, so a track id that reappears starts
    // with new state.
    std::erase_if(strips, [&](const auto& entry) { return !shown.contains(entry.first); });

    if (const std::optional<MeterPanelLayout> panel = meter_panel_layout(layouts, rect))
        mixer_drawing::draw_meter_panel(model, painter, *panel);
    for (const StripLayout& strip : layouts) {
        // A strip is visible when any part of it overlaps the view horizontally.
        const bool visible = strip.strip.right() > rect.x && strip.strip.x < rect.right();
        mixer_drawing::draw_strip(model, painter, strip, strip_state(*this, *model.localizer, *strip.track), visible);
    }
}

}  // namespace morvalet::mixer
