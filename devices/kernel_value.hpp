#pragma once
// The value of one parameter as it reaches a kernel: a number in the
// catalogue's unit, the index of a choice in the parameter's list, or a
// toggle.
#include <cstdint>
#include <optional>

namespace morvalet::model {
class ParameterValue;
}  // namespace morvalet::model

namespace morvalet::devices::catalogue {
struct ParameterDescription;
}  // namespace morvalet::devices::catalogue

namespace morvalet::devices {

enum class KernelValueKind : std::uint8_t { number = 0, choice = 1, toggle = 2 };

// Only the field named by `kind` means anything.
struct KernelValue {
    KernelValueKind kind = KernelValueKind::number;
    bool toggle = false;
    std::uint32_t choice = 0;
    double number = 0.0;

    static KernelValue of_number(double value) { return {KernelValueKind::number, false, 0, value}; }
    static KernelValue of_choice(std::uint32_t index) { return {KernelValueKind::choice, false, index, 0.0}; }
    static KernelValue of_toggle(bool on) { return {KernelValueKind::toggle, on, 0, 0.0}; }
};

struct ParameterSetting {
    KernelValue value;
    std::uint32_t number = 0;
};

// A stored value as its kernel receives it: a number as a number, a choice
// as its index in the parameter's listed options, a toggle as a toggle. None
// when the value's kind does not match the parameter, when the choice is not
// listed (or the parameter's options are open), and for track sources, which
// never reach a kernel.
std::optional<KernelValue> kernel_value(const catalogue::ParameterDescription& parameter,
                                        const model::ParameterValue& value);

}  // namespace morvalet::devices
