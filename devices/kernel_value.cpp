/*
 * Converts a stored parameter value into what a kernel receives, choosing the conversion by the
 * kind of range the catalogue gives the parameter.
 */
#include "devices/kernel_value.hpp"

#include <variant>

#include "devices/catalogue/description.hpp"
#include "model/parameter_value.hpp"

namespace morvalet::devices {

std::optional<KernelValue> kernel_value(const catalogue::ParameterDescription& parameter,
                                        const model::ParameterValue& value) {
    if (std::holds_alternative<catalogue::ContinuousRange>(parameter.range)) {
        if (const double* number = value.as_number()) return KernelValue::of_number(*number);
        return std::nullopt;
    }
    if (const auto* choice = std::get_if<catalogue::ChoiceRange>(&parameter.range)) {
        const std::string* key = value.as_choice();
        // A null option list yields none rather than an index.
        if (key == nullptr || !choice->options) return std::nullopt;
        const auto& options = *choice->options;
        // A linear search by key, so when keys are duplicated the first index wins.
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i].key == *key) return KernelValue::of_choice(static_cast<std::uint32_t>(i));
        }
        return std::nullopt;
    }
    if (std::holds_alternative<catalogue::ToggleRange>(parameter.range)) {
        if (const bool* on = value.as_toggle()) return KernelValue::of_toggle(*on);
        return std::nullopt;
    }
    // Any other kind of range yields none.
    return std::nullopt;
}

}  // namespace morvalet::devices
