/*
 * Test data pairing each built effect kind with a shared blueprint, a latency number (32 for
 * drive, 0 for the others) and a short list of parameter changes for table-driven kernel tests.
 * Each change uses a kernel number from its kind's catalogue block, for example 1301 to 1306 for
 * utility.
 */
#pragma once
// For tests: the built effect kernels with a setting each that starts a
// glide, so table tests run every kernel through its ramps.
#include <cstdint>
#include <vector>

#include "devices/chorus.hpp"
#include "devices/delay.hpp"
#include "devices/drive.hpp"
#include "devices/filter.hpp"
#include "devices/utility.hpp"

namespace morvalet::devices::testing {

struct BuiltEffect {
    EffectKind kind;
    SharedBlueprint blueprint;
    std::int64_t latency;
    std::vector<ParameterSetting> changes;
};

inline std::vector<BuiltEffect> built_effects() {
    // Builds a numeric setting; ParameterSetting takes the value first and the kernel number
    // second, so number(1301, -6.0) sends -6 to parameter 1301.
    auto number = [](std::uint32_t n, double value) {
        return ParameterSetting{KernelValue::of_number(value), n};
    };
    // Choice and toggle changes are written out in full because the helper only makes numbers.
    return {
        {EffectKind::utility,
         make_effect_blueprint<utility::UtilityKernel>(),
         0,
         {number(1301, -6.0), number(1302, 0.3), number(1306, 150.0)}},
        {EffectKind::drive,
         make_effect_blueprint<drive::DriveKernel>(),
         32,
         {number(1001, 20.0), {KernelValue::of_choice(2), 1002}, number(1004, 0.7)}},
        {EffectKind::filter,
         make_effect_blueprint<filter::FilterKernel>(),
         0,
         {number(902, 800.0), number(903, 0.8), {KernelValue::of_choice(2), 901}}},
        {EffectKind::chorus,
         make_effect_blueprint<chorus::ChorusKernel>(),
         0,
         {number(1202, 0.9), number(1203, 0.6), number(1201, 3.0)}},
        {EffectKind::delay,
         make_effect_blueprint<delay::DelayKernel>(),
         0,
         {number(801, 0.004), number(802, 0.8), {KernelValue::of_toggle(true), 805}}},
    };
}

}  // namespace morvalet::devices::testing
