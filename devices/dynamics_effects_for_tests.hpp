#pragma once
// For tests and benchmarks: the built dynamics effects and the equaliser,
// each with settings that start a glide and make it work on a loud signal.
#include <cstdint>
#include <vector>

#include "devices/compressor.hpp"
#include "devices/ducker.hpp"
#include "devices/equaliser.hpp"
#include "devices/gate.hpp"
#include "devices/limiter.hpp"

namespace morvalet::devices::testing {

struct DynamicsEffect {
    SharedBlueprint blueprint;
    std::int64_t latency;  // at 48 kHz
    std::vector<ParameterSetting> changes;
};

inline std::vector<DynamicsEffect> dynamics_effects() {
    auto number = [](std::uint32_t n, double value) {
        return ParameterSetting{KernelValue::of_number(value), n};
    };
    return {
        {make_effect_blueprint<compressor::CompressorKernel>(),
         0,
         {number(501, -30.0), number(505, 6.0), number(506, 0.7), number(507, 120.0)}},
        {make_effect_blueprint<gate::GateKernel>(), 0, {number(1101, -12.0), number(1103, 0.001)}},
        {make_effect_blueprint<ducker::DuckerKernel>(), 0, {number(601, 20.0), number(602, 0.02)}},
        {make_effect_blueprint<limiter::LimiterKernel>(),
         251,
         {number(701, 18.0), number(703, 0.02)}},
        {make_effect_blueprint<equalizer::EqualizerKernel>(),
         0,
         {number(434, 9.0),
          {KernelValue::of_choice(4), 412},
          {KernelValue::of_toggle(true), 401},
          number(453, 3000.0)}},
    };
}

}  // namespace morvalet::devices::testing
