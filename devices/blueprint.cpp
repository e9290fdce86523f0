#include "devices/blueprint.hpp"

#include "base/panic.hpp"

namespace morvalet::devices {

std::string debug_text(const Blueprint& blueprint) {
    std::string out;
    blueprint.fmt(out);
    return out;
}

std::unique_ptr<Kernel> instantiate(const PlannedDevice& device, std::uint32_t sample_rate,
                                    std::size_t max_block) {
    if (!device.blueprint) base::panic("planned device without a blueprint");
    std::unique_ptr<Kernel> kernel = device.blueprint->build(sample_rate, max_block);
    for (const ParameterSetting& setting : device.settings) {
        // Refusals are ignored on purpose: the plan checked the values, and a
        // kernel that still refuses one keeps its default.
        (void)kernel->set_parameter(setting.number, setting.value);
    }
    return kernel;
}

}  // namespace morvalet::devices
