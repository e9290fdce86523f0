#include "views/inspector/values.hpp"

#include "views/inspector/controls.hpp"

#include <cmath>
#include <variant>

#include <fmt/format.h>

#include "devices/catalogue/catalogue.hpp"
#include "model/device.hpp"
#include "views/helpers.hpp"
#include "views/mixer/view.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/knob_text_cache.hpp"

namespace morvalet::inspector {
namespace values_parts {

namespace catalogue = devices::catalogue;

const catalogue::ContinuousRange* continuous_range(const ControlTarget& target) {
    const catalogue::ParameterDescription* description =
        catalogue::parameter(catalogue_kind(target.device_kind), target.parameter.text());
    return description ? std::get_if<catalogue::ContinuousRange>(&description->range) : nullptr;
}

std::string unit_text(catalogue::ParameterUnit unit, double value) {
    using enum catalogue::ParameterUnit;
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

bool level_fits(double value) { return std::isfinite(value) && value >= -60 && value <= 12; }

}  // namespace values_parts

std::string value_text(const ControlTarget& target, studio::KnobTextCache* texts, double value) {
    if (!std::isfinite(value)) return {};
    switch (target.kind) {
    case ControlTarget::Kind::Volume:
    case ControlTarget::Kind::Send: return mixer::volume_text(value);
    case ControlTarget::Kind::Pan: return views::pan_text(value);
    case ControlTarget::Kind::Parameter: break;
    }
    if (target.device_kind == DeviceKind::plugin) {
        if (const std::optional<std::uint32_t> knob = device::plugin_knob_id(target.parameter.text()); knob && texts) {
            if (const std::string* text = texts->find(target.object, *knob, value)) return *text;
            texts->want(target.object, *knob, value);
        }
        return fmt::format("{:.2f}", value);
    }
    const devices::catalogue::ContinuousRange* range = values_parts::continuous_range(target);
    return range ? values_parts::unit_text(range->unit, value) : std::string{};
}

std::optional<command::EditCommand> edit_for_value(const ControlTarget& target, ObjectId track, double value) {
    switch (target.kind) {
    case ControlTarget::Kind::Volume:
        if (!values_parts::level_fits(value)) return std::nullopt;
        return command::edit::SetVolume{track, static_cast<float>(value)};
    case ControlTarget::Kind::Pan:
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
    if (range->whole_numbers) value = std::round(value);
    if (!std::isfinite(value) || value < range->hard_minimum || value > range->hard_maximum) return std::nullopt;
    return command::edit::ChangeSetting{target.object, target.parameter, model::ParameterValue::number(value)};
}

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
        gesture(GestureStep{GestureStep::Begin{}});
        step();
        break;
    case widgets::ValueEvent::Changed: step(); break;
    case widgets::ValueEvent::DragEnded: gesture(GestureStep{GestureStep::End{}}); break;
    case widgets::ValueEvent::DragCancelled: gesture(GestureStep{GestureStep::Cancel{}}); break;
    case widgets::ValueEvent::Set:
        if (auto edit = edit_for_value(target, track, value)) actions.push_back(Action{Action::Edit{std::move(*edit)}});
        break;
    }
    return actions.size() != before;
}

}  // namespace morvalet::inspector
