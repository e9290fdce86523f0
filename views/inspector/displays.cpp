/*
 * Draws the inspector's device displays and small device controls, and turns pointer drags on
 * equalizer band dots into edit gestures. An equalizer display layers the measured spectrum, the
 * response curve and one dot per band. Frequency is placed on a log scale from 20 Hz to 20 kHz,
 * and gain is placed so that ±range fills the display's height around a middle 0 line.
 * eq_band_values_at inverts that mapping, so a dot dragged under the pointer lands back under it.
 * equalizer_pointer shares InspectorState with the view: on press it records the selected band and
 * the active drag, moves emit Step actions, and release emits End.
 */
#include "views/inspector/displays.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include <fmt/format.h>

#include "devices/catalogue/catalogue.hpp"
#include "localization/localizer.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/inspector/controls.hpp"
#include "views/inspector/layout.hpp"
#include "views/inspector/view.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::inspector {
namespace displays_parts {

namespace catalogue = devices::catalogue;
using render::Color;
using render::Painter;
using render::TextStyle;
using render::Theme;

constexpr std::size_t band_count = catalogue::equalizer_band_count;

// Scales only the alpha, so the colour is kept and made more transparent.
Color faded(Color color, float factor) {
    color.a *= factor;
    return color;
}

// Clamps gain/range to -1…1 and maps +range to the top, 0 to the middle and -range to the bottom.
// With range 18, gain 9 and height 100, y is rect.y + 25.
float gain_y(Rect rect, double range, double gain) {
    return rect.y + static_cast<float>(1 - std::clamp(gain / range, -1.0, 1.0)) * rect.height / 2;
}

// Cut shapes have no gain of their own, so their dot is drawn at 0 and dragging one edits only its
// frequency.
bool is_cut(std::string_view shape) { return shape.ends_with("-cut"); }

// Null when the equalizer kind has no parameter with this key, or when that parameter's range is
// not continuous.
const catalogue::ContinuousRange* continuous(std::string_view key) {
    const catalogue::ParameterDescription* description = catalogue::parameter(catalogue_kind(model::DeviceKind::equalizer), key);
    return description ? std::get_if<catalogue::ContinuousRange>(&description->range) : nullptr;
}

// Whether the device is drawn with the instrument's controls.
bool on_instrument_side(const model::DeviceRecord& device) {
    // A plug-in without plug-in info counts as an effect. A kind the catalogue cannot classify
    // also counts as an effect, because value_or(true) treats it as one.
    if (device.kind == model::DeviceKind::plugin) return device.plugin && device.plugin->instrument;
    return !catalogue::is_effect(catalogue_kind(device.kind)).value_or(true);
}

// With no remembered band the first band is selected. A remembered index past the last band is
// clamped to the last band.
std::size_t chosen_band(const InspectorState& state, ObjectId device) {
    const auto found = state.remembered_groups.find(device);
    return found == state.remembered_groups.end() ? 0 : std::min(found->second, band_count - 1);
}

// Layers are painted back to front: background, grid, spectrum bars, response curve, then band
// dots. Everything is clipped to the display.
void draw_equalizer(const InspectorState& state, const views::ViewModel& model, const InspectorReadings& readings,
                    Painter& painter, const model::DeviceRecord& device, Rect rect) {
    const Theme& theme = model.theme;
    painter.fill_rect(rect, theme.surface_window, theme.radius_control);
    render::ClipScope scope(painter, rect);
    // Vertical grid lines at 100 Hz, 1 kHz and 10 kHz, with a horizontal line at 0 gain through
    // the middle.
    for (double hertz : {100.0, 1000.0, 10000.0})
        painter.fill_rect({rect.x + frequency_position(hertz) * rect.width, rect.y, 1, rect.height}, theme.border_subtle, 0);
    painter.fill_rect({rect.x, rect.y + rect.height / 2, rect.width, 1}, theme.border_subtle, 0);

    if (const auto spectrum = readings.devices.device_spectra.find(device.id);
        spectrum != readings.devices.device_spectra.end() && !spectrum->second.values.empty()) {
        const studio::Spectrum& s = spectrum->second;
        const std::size_t n = s.values.size();
        // Bins are spread only when there is more than one bin and the lowest frequency is
        // positive. Otherwise the ratio below would be undefined, so every bin is drawn at the
        // lowest frequency.
        const bool spread = n > 1 && s.lowest > 0;
        auto x_of = [&](std::size_t i) {
            if (!spread) return rect.x + frequency_position(s.lowest) * rect.width;
            // Bins are spaced geometrically. For example, lowest 20, highest 20000 and four bins
            // place them at 20, 200, 2000 and 20000.
            const double f = s.lowest * std::pow(s.highest / s.lowest, static_cast<double>(i) / static_cast<double>(n - 1));
            return rect.x + frequency_position(f) * rect.width;
        };
        for (std::size_t i = 0; i < n; ++i) {
            // Maps values from -84 to 0 onto 0 to 1 of the height; -42 fills half. The negated
            // comparison below also skips NaN.
            const float v = std::clamp((s.values[i] + 84) / 84, 0.0f, 1.0f);
            if (!(v > 0)) continue;
            const float left = x_of(i);
            // Each bar reaches the next bin's x and is at least 1 px wide; the last bin is 1 px
            // wide.
            const float width = spread && i + 1 < n ? std::max(x_of(i + 1) - left, 1.0f) : 1.0f;
            painter.fill_rect({left, rect.bottom() - v * rect.height, width, v * rect.height},
                              faded(theme.text_tertiary, 0.35f), 0);
        }
    }

    const double range = equalizer_gain_range();
    if (const auto curve = readings.devices.equalizer_curves.find(device.id);
        curve != readings.devices.equalizer_curves.end() && curve->second.size() >= 2) {
        const std::vector<float>& gains = curve->second;
        const std::size_t n = gains.size();
        float previous = 0;
        // One column per pixel, with the gain linearly interpolated between curve points. With 5
        // points and width 100, column 30 gives index 1.2, so it uses gains 1 and 2 weighted 0.8
        // and 0.2.
        for (float column = 0; column <= rect.width; column += 1) {
            const double t = rect.width > 0 ? column / rect.width : 0;
            const double index = t * static_cast<double>(n - 1);
            const auto low = std::min(static_cast<std::size_t>(index), n - 1);
            const std::size_t high = std::min(low + 1, n - 1);
            const double gain = gains[low] + (gains[high] - gains[low]) * (index - static_cast<double>(low));
            const float y = gain_y(rect, range, gain);
            // The first column has no previous point, so it is drawn as a short mark at its own y.
            if (column == 0) previous = y;
            // Each column is a bar from the previous y to this y, at least 1.5 px tall and
            // starting 0.75 px higher. Steep slopes stay joined and flat parts still show a line.
            const float top = std::min(previous, y) - 0.75f;
            painter.fill_rect({rect.x + column, top, 1, std::max(std::fabs(previous - y), 1.5f)}, theme.text_primary, 0);
            previous = y;
        }
    }

    const std::size_t selected = chosen_band(state, device.id);
    for (std::size_t band = 0; band < band_count; ++band) {
        const std::optional<BandPoint> point = eq_band_point(device, band);
        if (!point) continue;
        const float cx = rect.x + frequency_position(point->frequency) * rect.width;
        const float cy = gain_y(rect, range, point->gain);
        // The selected band gets a faint halo. Bands that are switched off are drawn as hollow
        // rings.
        if (band == selected) painter.fill_rect({cx - 6, cy - 6, 12, 12}, faded(theme.accent, 0.3f), 6);
        const Rect dot{cx - 4, cy - 4, 8, 8};
        if (point->on) {
            painter.fill_rect(dot, band == selected ? theme.accent : theme.text_secondary, 4);
        } else {
            painter.fill_rect(dot, theme.text_tertiary, 4);
            painter.fill_rect({dot.x + 1.5f, dot.y + 1.5f, 5, 5}, theme.surface_window, 2.5f);
        }
    }
}

void draw_drop_down(const InspectorState& state, const views::ViewModel& model, Painter& painter,
                    const model::DeviceRecord& device, const ParameterRow& row) {
    const Theme& theme = model.theme;
    const localization::Localizer& localizer = *model.localizer;
    const catalogue::ParameterDescription* description = device::parameter_description(device, row.parameter);
    if (description)
        painter.draw_text(localization::format_message(localizer, description->label_id), row.rect, TextStyle::Ui,
                          theme.text_tertiary, theme.text_caption);
    const RowValue shown = drop_down_value(*model.project, localizer, device, row.parameter);
    const std::string& value = shown.text;
    const Color color = shown.warning ? theme.warning : theme.text_primary;
    const float text_width = render::text::measure(painter, value, TextStyle::Ui, theme.text_caption).width;
    // The value box is right-aligned. Its text width is capped at the row width minus 80, which
    // leaves room for the label, and 28 is added for padding and the chevron. With a row width of
    // 200 and a text width of 150, the box is 148 wide.
    const float box_width = std::min(text_width, std::max(row.rect.width - 80, 0.0f)) + 28;
    const Rect box{row.rect.right() - box_width, row.rect.y, box_width, row.rect.height};
    const auto marks = state.drop_downs.find({row.device, row.parameter});
    if (marks != state.drop_downs.end() && (marks->second.hovered || marks->second.pressed))
        painter.fill_rect(box, theme.surface_hover, theme.radius_control);
    painter.draw_text(value, {box.x + 6, box.y, std::max(box.width - 6, 0.0f), box.height}, TextStyle::Ui, color,
                      theme.text_caption);
    painter.draw_icon(render::icons::chevron_down_small, {box.right() - 18, box.y + 6, 12, 12}, theme.text_tertiary);
}

void draw_toggle(const InspectorState& state, const views::ViewModel& model, Painter& painter,
                 const model::DeviceRecord& device, const ParameterRow& row) {
    const Theme& theme = model.theme;
    if (const catalogue::ParameterDescription* description = device::parameter_description(device, row.parameter))
        painter.draw_text(localization::format_message(*model.localizer, description->label_id), row.rect,
                          TextStyle::Ui, theme.text_tertiary, theme.text_caption);
    const model::ParameterValue* stored = device::parameter(device, row.parameter);
    // The toggle shows on only when a value is stored, it is a toggle, and that toggle is true. A
    // missing or differently typed value shows off.
    const bool on = stored && stored->as_toggle() && *stored->as_toggle();
    const auto marks = state.toggles.find({row.device, row.parameter});
    const bool hovered = marks != state.toggles.end() && marks->second.hovered;
    const Rect pill{row.rect.right() - 26, row.rect.y + (row.rect.height - 14) / 2, 26, 14};
    painter.fill_rect(pill, on ? theme.accent : hovered ? theme.border_strong : theme.surface_active, 7);
    painter.fill_rect({on ? pill.right() - 12 : pill.x + 2, pill.y + 2, 10, 10},
                      on ? theme.surface_window : theme.text_secondary, 5);
}

}  // namespace displays_parts

// Starts from the none text without a warning. A track source names its track, or shows the
// removed text with a warning when that track is no longer in the song. For a choice with options,
// the text is cleared and then set to the matching option's label, so an unknown key shows empty.
// Every other case keeps the none text.
RowValue drop_down_value(const model::ProjectRecord& song, const localization::Localizer& localizer,
                         const model::DeviceRecord& device, const ParameterName& parameter) {
    namespace catalogue = devices::catalogue;
    const catalogue::ParameterDescription* description = device::parameter_description(device, parameter);
    const model::ParameterValue* stored = device::parameter(device, parameter);
    RowValue value{localization::format_message(localizer, "device-source-none"), false};
    if (description && std::holds_alternative<catalogue::TrackSourceRange>(description->range)) {
        const std::optional<ObjectId>* source = stored ? stored->as_track() : nullptr;
        if (source && *source) {
            if (const model::TrackRecord* track = model::find_track(song, **source))
                value.text = track->name;
            else
                value = {localization::format_message(localizer, "device-source-removed"), true};
        }
    } else if (const auto* choice = description ? std::get_if<catalogue::ChoiceRange>(&description->range) : nullptr;
               choice && choice->options && stored) {
        value.text.clear();
        if (const std::string* chosen = stored->as_choice())
            for (const catalogue::ChoiceOption& option : *choice->options)
                if (option.key == *chosen) value.text = localization::format_message(localizer, option.label_id);
    }
    return value;
}

// Log base 1000 of hertz/20: 20 Hz maps to 0, about 632 Hz to 0.5, and 20 kHz to 1. Lower
// frequencies are clamped to 20, and a non-finite result maps to 0.
float frequency_position(double hertz) {
    const double t = std::log(std::max(hertz, 20.0) / 20.0) / std::log(1000.0);
    return static_cast<float>(std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0));
}

// Takes the larger magnitude of band 0's shown gain limits; for example, limits of -24 and +12
// give 24. Falls back to 18 when the parameter is unknown or the result is zero or not finite.
double equalizer_gain_range() {
    const auto keys = devices::catalogue::equalizer_band_keys(0);
    const devices::catalogue::ContinuousRange* range = displays_parts::continuous(keys[3]);
    if (!range) return 18;
    const double r = std::max(std::fabs(range->shown_minimum), std::fabs(range->shown_maximum));
    return r > 0 && std::isfinite(r) ? r : 18;
}

// Gives a point only when the band's on, shape, frequency and gain values are all stored with the
// expected types. A cut shape puts the point at gain 0.
std::optional<BandPoint> eq_band_point(const model::DeviceRecord& device, std::size_t band) {
    if (band >= displays_parts::band_count) return std::nullopt;
    const auto names = device::equalizer_band_parameters(band);
    const model::ParameterValue* on = device::parameter(device, names[0]);
    const model::ParameterValue* shape = device::parameter(device, names[1]);
    const model::ParameterValue* frequency = device::parameter(device, names[2]);
    const model::ParameterValue* gain = device::parameter(device, names[3]);
    if (!on || !shape || !frequency || !gain || !on->as_toggle() || !shape->as_choice() || !frequency->as_number() ||
        !gain->as_number())
        return std::nullopt;
    return BandPoint{*frequency->as_number(), displays_parts::is_cut(*shape->as_choice()) ? 0.0 : *gain->as_number(),
                     *on->as_toggle()};
}

// Inverts frequency_position and gain_y. x at the middle of the display gives t 0.5, about 632 Hz;
// y a quarter of the way down gives d 0.5, which is half the range. Both results are clamped to
// the hard limits. Cut shapes return only the frequency.
std::vector<std::pair<ParameterName, double>> eq_band_values_at(Rect display, double range,
                                                                const model::DeviceRecord& device, std::size_t band,
                                                                float x, float y) {
    std::vector<std::pair<ParameterName, double>> values;
    if (band >= displays_parts::band_count) return values;
    const auto names = device::equalizer_band_parameters(band);
    // The width floor of 1 avoids a division by zero, and the clamp pins points dragged past an
    // edge to that edge.
    const double t = std::clamp(static_cast<double>(x - display.x) / std::max(display.width, 1.0f), 0.0, 1.0);
    double frequency = 20 * std::pow(1000.0, t);
    if (const auto* limits = displays_parts::continuous(names[2].text()))
        frequency = std::clamp(frequency, limits->hard_minimum, limits->hard_maximum);
    values.emplace_back(names[2], frequency);
    const model::ParameterValue* shape = device::parameter(device, names[1]);
    if (shape && shape->as_choice() && displays_parts::is_cut(*shape->as_choice())) return values;
    const double d =
        std::clamp(1 - static_cast<double>(y - display.y) / std::max(display.height / 2, 1.0f), -1.0, 1.0);
    double gain = d * range;
    if (const auto* limits = displays_parts::continuous(names[3].text()))
        gain = std::clamp(gain, limits->hard_minimum, limits->hard_maximum);
    values.emplace_back(names[3], gain);
    return values;
}

void draw_reduction_meter(render::Painter& painter, const render::Theme& theme, Rect rect, std::optional<float> reading) {
    // The bar leaves 54 px on the right for the text. -reading is clamped to 0…24 and scaled to
    // the bar width, so a reading of -6 on a 100 px bar fills 25 px. Fills under half a pixel are
    // skipped. A reading of 0 or above is shown as 0.0 dB.
    const Rect track{rect.x, rect.y + (rect.height - 4) / 2, std::max(rect.width - 54, 0.0f), 4};
    painter.fill_rect(track, theme.surface_window, 2);
    std::string text = "\u00b7 dB";
    if (reading) {
        const float amount = std::clamp(-*reading, 0.0f, 24.0f);
        const float width = amount * track.width / 24;
        if (width >= 0.5f) painter.fill_rect({track.x, track.y, width, 4}, theme.accent, 2);
        text = fmt::format("{:.1f} dB", *reading < 0 ? *reading : 0.0f);
    }
    painter.draw_text(text, {track.right() + 6, rect.y, 48, rect.height}, render::TextStyle::Mono, theme.text_secondary,
                      theme.text_caption);
}

void draw_device_controls(const InspectorState& state, const views::ViewModel& model,
                          const InspectorReadings& readings, render::Painter& painter, const InspectorLayout& layout,
                          bool instrument_side) {
    namespace catalogue = devices::catalogue;
    // Each pass draws only devices on the requested side, so the instrument pass and the effect
    // pass never draw the same device.
    auto device_of = [&](ObjectId id) -> const model::DeviceRecord* {
        const model::DeviceRecord* device = model::find_device(*model.project, id);
        if (!device || displays_parts::on_instrument_side(*device) != instrument_side) return nullptr;
        return device;
    };
    for (const DisplayArea& area : layout.displays) {
        const model::DeviceRecord* device = device_of(area.device);
        if (!device || !area.meter) continue;
        // A gain-reduction meter is drawn as a bar. Any other meter kind is drawn as the equalizer
        // display, and areas without a meter are skipped.
        if (std::holds_alternative<catalogue::GainReductionMeter>(*area.meter)) {
            const auto found = readings.devices.device_meters.find(device->id);
            draw_reduction_meter(painter, model.theme, area.rect,
                                 found == readings.devices.device_meters.end() ? std::nullopt
                                                                                : std::optional<float>(found->second));
        } else {
            displays_parts::draw_equalizer(state, model, readings, painter, *device, area.rect);
        }
    }
    // Tabs are drawn only for devices that refresh gave a segmented record.
    for (const GroupTabs& tabs : layout.group_tabs)
        if (device_of(tabs.device))
            if (const auto found = state.group_tabs.find(tabs.device); found != state.group_tabs.end())
                widgets::draw_segmented(found->second, painter, model.theme, tabs.rect);
    for (const ParameterRow& row : layout.drop_down_rows)
        if (const model::DeviceRecord* device = device_of(row.device))
            displays_parts::draw_drop_down(state, model, painter, *device, row);
    for (const ParameterRow& row : layout.toggle_rows)
        if (const model::DeviceRecord* device = device_of(row.device))
            displays_parts::draw_toggle(state, model, painter, *device, row);
}

// Only spectrum-meter displays react. A press inside one takes the nearest band dot within 9 px,
// and on a tie the lower band wins because a later band must be strictly closer. A press that
// finds no dot falls through to the other displays.
bool equalizer_pointer(InspectorState& state, const views::ViewModel& model, const views::PointerEvent& event,
                       const InspectorLayout& layout, views::Actions& actions) {
    namespace catalogue = devices::catalogue;
    using studio::Action;
    using studio::GestureStep;
    const double range = equalizer_gain_range();
    for (const DisplayArea& area : layout.displays) {
        if (!area.meter || !std::holds_alternative<catalogue::SpectrumMeter>(*area.meter)) continue;
        const model::DeviceRecord* device = model::find_device(*model.project, area.device);
        if (!device) continue;
        const Rect rect = area.rect;
        if (event.kind == views::PointerKind::Press && Rect::contains(rect, event.x, event.y)) {
            std::optional<std::size_t> taken;
            float nearest = 9;
            for (std::size_t band = 0; band < displays_parts::band_count; ++band) {
                const std::optional<BandPoint> point = eq_band_point(*device, band);
                if (!point) continue;
                const float dx = rect.x + frequency_position(point->frequency) * rect.width - event.x;
                const float dy = displays_parts::gain_y(rect, range, point->gain) - event.y;
                const float distance = std::hypot(dx, dy);
                if (distance <= nearest && (!taken || distance < nearest)) {
                    taken = band;
                    nearest = distance;
                }
            }
            if (!taken) continue;
            // The chosen band is remembered and mirrored in the tabs, so the tabs and the
            // highlighted dot agree. The Begin gesture opens the drag.
            state.remembered_groups[device->id] = *taken;
            if (auto tabs = state.group_tabs.find(device->id); tabs != state.group_tabs.end())
                tabs->second.selected = *taken;
            state.equalizer = {true, device->id, *taken};
            state.gesture_open = true;
            actions.push_back(Action{Action::Gesture{GestureStep{GestureStep::Begin{}}}});
            return true;
        }
        // Moves and releases are handled only by the display of the device being dragged.
        if (!state.equalizer.active || state.equalizer.device != device->id) continue;
        // Each move sends one Step that sets frequency, plus gain when the shape is not a cut. The
        // pointer may leave the display, and the values then clamp to its edges.
        if (event.kind == views::PointerKind::Move && state.equalizer.band < displays_parts::band_count) {
            command::edit::Settings settings;
            for (auto& [name, value] :
                 eq_band_values_at(rect, range, *device, state.equalizer.band, event.x, event.y))
                settings.push_back({name, model::ParameterValue::number(value)});
            actions.push_back(Action{Action::Gesture{
                GestureStep{GestureStep::Step{command::edit::ChangeSettings{device->id, std::move(settings)}}}}});
            return true;
        }
        if (event.kind == views::PointerKind::Release) {
            state.equalizer.active = false;
            state.gesture_open = false;
            actions.push_back(Action{Action::Gesture{GestureStep{GestureStep::End{}}}});
            return true;
        }
    }
    // False means no display used the event, so the caller can route it elsewhere.
    return false;
}

}  // namespace morvalet::inspector
