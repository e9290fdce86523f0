/*
 * Turns a knob's value into its shown text and into the edit it commits, for track volume, pan,
 * sends and device parameters. Built-in parameters take their unit and limits from the device
 * catalogue. Plug-in parameters show the plug-in's own text from a knob text cache when it has
 * one, and snap to the knob's steps. apply_value_outcome turns a value control's event into
 * gesture actions, or into a single edit, through edit_for_value.
 */
#include "views/inspector/values.hpp"

#include "views/inspector/controls.hpp"

#include <charconv>
#include <cmath>
#include <system_error>
#include <variant>

#include <fmt/format.h>

#include "devices/catalogue/catalogue.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "views/helpers.hpp"
#include "views/mixer/view.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/knob_text_cache.hpp"

namespace morvalet::inspector {
namespace values_parts {

namespace catalogue = devices::catalogue;

// Null when the catalogue has no such parameter or its range is not continuous. Callers then show
// empty text and make no edit.
const catalogue::ContinuousRange* continuous_range(const ControlTarget& target) {
    const catalogue::ParameterDescription* description =
        catalogue::parameter(catalogue_kind(target.device_kind), target.parameter.text());
    return description ? std::get_if<catalogue::ContinuousRange>(&description->range) : nullptr;
}

std::string unit_text(catalogue::ParameterUnit unit, double value) {
    using enum catalogue::ParameterUnit;
    // For example, 1500 hertz reads "1.5 kHz", 0.25 seconds reads "250 ms", and a fraction of 0.5
    // reads "50 %".
    switch (unit) {
    case hertz: return value < 1000 ? fmt::format("{:.0f} Hz", value) : fmt::format("{:.1f} kHz", value / 1000);
    case seconds: return value < 1 ? fmt::format("{:.0f} ms", value * 1000) : fmt::format("{:.2f} s", value);
    case fraction: return fmt::format("{:.0f} %", value * 100);
    case octaves: return fmt::format("{:.1f} oct", value);
    case cents: return fmt::format("{:.0f} ct", value);
    case decibels: return fmt::format("{:.1f} dB", value);
    case ratio: return fmt::format("{:.1f}:1", value);
    case pan: return views::pan_text(value);
    }
    return {};
}

// The same limits hold for track volume and send levels.
bool level_fits(double value) { return std::isfinite(value) && value >= -60 && value <= 12; }

// A plug-in's own text, where it writes its value as a bare number with
// more decimals than a knob shows ("10.000000", "4.000000 ms"): that number
// with two decimals, the rest of the text as it is. Any other text is the
// plug-in's own words and stays.
std::string plugin_text(const std::string& text) {
    // Trace of "4.000000 ms": no sign, digits up to the point, six decimals, then a space, so the
    // result is "4.00 ms". "4.5 ms" keeps its text since it has two or fewer decimals, and so does
    // "4.000000ms", where a letter follows the digits.
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    const std::size_t whole = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    // At least one digit must come before the point, and the point must be present.
    if (at == whole || at >= text.size() || text[at] != '.') return text;
    const std::size_t fraction = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at - fraction <= 2 || (at < text.size() && text[at] != ' ')) return text;
    double number = 0;
    // A leading '+' is skipped before parsing, while a '-' is left for from_chars to read.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + at, number);
    // The number must parse through exactly the digits scanned, or the text is returned unchanged.
    if (error != std::errc{} || end != text.data() + at || !std::isfinite(number)) return text;
    return fmt::format("{:.2f}", number) + text.substr(at);
}

}  // namespace values_parts

std::string value_text(const ControlTarget& target, studio::KnobTextCache* texts, double value) {
    // A non-finite value shows no text at all.
    if (!std::isfinite(value)) return {};
    switch (target.kind) {
    case ControlTarget::Kind::Volume:
    case ControlTarget::Kind::Send: return mixer::volume_text(value);
    case ControlTarget::Kind::Pan: return views::pan_text(value);
    case ControlTarget::Kind::Parameter: break;
    }
    if (target.device_kind == DeviceKind::plugin) {
        // The cache is used only when the parameter name yields a plug-in knob id and a cache was
        // passed. Otherwise the bare two-decimal number is shown.
        if (const std::optional<std::uint32_t> knob = device::plugin_knob_id(target.parameter.text()); knob && texts) {
            if (const std::string* text = texts->find(target.object, *knob, value))
                return values_parts::plugin_text(*text);
            // On a miss the cache is asked for the text, and the two-decimal number is shown until
            // it arrives.
            texts->want(target.object, *knob, value);
        }
        return fmt::format("{:.2f}", value);
    }
    const devices::catalogue::ContinuousRange* range = values_parts::continuous_range(target);
    // Parameters without a continuous range show empty text.
    return range ? values_parts::unit_text(range->unit, value) : std::string{};
}

double knob_step_value(const ControlTarget& target, const model::ProjectRecord& song, double before, double value,
                       bool at_least_one_step) {
    // Only plug-in parameters with a known knob and a step count are snapped. Everything else
    // passes through unchanged.
    if (target.kind != ControlTarget::Kind::Parameter || target.device_kind != DeviceKind::plugin) return value;
    const model::DeviceRecord* device = model::find_device(song, target.object);
    const model::PluginKnob* knob = device ? device::plugin_knob(*device, target.parameter) : nullptr;
    if (!knob || !device->plugin) return value;
    const std::uint32_t steps = device::knob_steps(*device->plugin, *knob);
    if (steps == 0) return value;
    const double stepped = device::stepped_value(knob->minimum, knob->maximum, steps, value);
    const double was = device::stepped_value(knob->minimum, knob->maximum, steps, before);
    // Without at_least_one_step, or when snapping already moved to another step, the snapped value
    // is the answer.
    if (!at_least_one_step || stepped != was || value == before || !std::isfinite(value)) return stepped;
    // Otherwise the value is pushed one step from the previous snapped value toward the motion.
    // With a minimum of 0, a maximum of 1 and 4 steps, that step is 0.25.
    const double step = (knob->maximum - knob->minimum) / steps;
    return device::stepped_value(knob->minimum, knob->maximum, steps, was + (value > before ? step : -step));
}

// Returns no edit when the value is outside what its target accepts. Apply then adds no action for
// it.
std::optional<command::EditCommand> edit_for_value(const ControlTarget& target, ObjectId track, double value) {
    switch (target.kind) {
    case ControlTarget::Kind::Volume:
        if (!values_parts::level_fits(value)) return std::nullopt;
        return command::edit::SetVolume{track, static_cast<float>(value)};
    case ControlTarget::Kind::Pan:
        // Pan is limited to the range from -1 to 1.
        if (!std::isfinite(value) || std::fabs(value) > 1) return std::nullopt;
        return command::edit::SetPan{track, static_cast<float>(value)};
    case ControlTarget::Kind::Send:
        if (!values_parts::level_fits(value)) return std::nullopt;
        return command::edit::SetSendLevel{target.object, static_cast<float>(value)};
    case ControlTarget::Kind::Parameter: break;
    }
    if (target.device_kind == DeviceKind::plugin) {
        if (!std::isfinite(value)) return std::nullopt;
        return command::edit::ChangeSetting{target.object, target.parameter, model::ParameterValue::number(value)};
    }
    const devices::catalogue::ContinuousRange* range = values_parts::continuous_range(target);
    if (!range) return std::nullopt;
    // Rounding comes before the range test, so 2.6 becomes 3 and 3 is what gets checked against
    // the hard limits.
    if (range->whole_numbers) value = std::round(value);
    if (!std::isfinite(value) || value < range->hard_minimum || value > range->hard_maximum) return std::nullopt;
    return command::edit::ChangeSetting{target.object, target.parameter, model::ParameterValue::number(value)};
}

// Returns whether any action was added.
bool apply_value_outcome(widgets::ValueEvent outcome, const ControlTarget& target, ObjectId track, double value,
                         std::vector<studio::Action>& actions) {
    using studio::Action;
    using studio::GestureStep;
    const std::size_t before = actions.size();
    auto gesture = [&](GestureStep step) { actions.push_back(Action{Action::Gesture{std::move(step)}}); };
    auto step = [&] {
        if (auto edit = edit_for_value(target, track, value)) gesture(GestureStep{GestureStep::Step{std::move(*edit)}});
    };
    switch (outcome) {
    case widgets::ValueEvent::None: break;
    case widgets::ValueEvent::DragBegan:
        // Begin is pushed even when the first value yields no edit, so a later end or cancel still
        // has a gesture to close.
        gesture(GestureStep{GestureStep::Begin{}});
        step();
        break;
    // A change with a rejected value adds nothing, and the call returns false.
    case widgets::ValueEvent::Changed: step(); break;
    case widgets::ValueEvent::DragEnded: gesture(GestureStep{GestureStep::End{}}); break;
    case widgets::ValueEvent::DragCancelled: gesture(GestureStep{GestureStep::Cancel{}}); break;
    case widgets::ValueEvent::Set:
        // A set value is a single edit outside any gesture.
        if (auto edit = edit_for_value(target, track, value)) actions.push_back(Action{Action::Edit{std::move(*edit)}});
        break;
    }
    return actions.size() != before;
}

}  // namespace morvalet::inspector
