// The dynamics effects and the equaliser on the audio thread: once built,
// nothing they do may allocate or free.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "base/allocation_counter_for_tests.hpp"

#include "devices/blueprint.hpp"
#include "devices/compressor.hpp"
#include "devices/ducker.hpp"
#include "devices/equaliser.hpp"
#include "devices/gate.hpp"
#include "devices/limiter.hpp"

namespace morvalet::devices {
namespace {

using base::testing::AllocationScope;
using base::testing::no_allocations;

// One effect under test: its blueprint and the parameter changes made while the audio path runs.
struct Case {
    const char* name;
    SharedBlueprint blueprint;
    std::vector<ParameterSetting> changes;
};

TEST(DynamicsAllocations, ProcessingChangingAndTakingOverAllocateNothing) {
    const Case cases[] = {
        {"compressor",
         make_effect_blueprint<compressor::CompressorKernel>(),
         {{KernelValue::of_number(-40.0), 501},
          {KernelValue::of_number(150.0), 507},
          {KernelValue::of_number(0.5), 506},
          {KernelValue::of_number(6.0), 505}}},
        {"gate", make_effect_blueprint<gate::GateKernel>(), {{KernelValue::of_number(-3.0), 1101}}},
        {"ducker",
         make_effect_blueprint<ducker::DuckerKernel>(),
         {{KernelValue::of_number(30.0), 601}}},
        {"equaliser",
         make_effect_blueprint<equalizer::EqualizerKernel>(),
         {{KernelValue::of_number(6.0), 404},
          {KernelValue::of_toggle(true), 401},
          {KernelValue::of_choice(4), 412},
          {KernelValue::of_number(-3.0), 424},
          {KernelValue::of_toggle(false), 431}}},
        {"limiter",
         make_effect_blueprint<limiter::LimiterKernel>(),
         {{KernelValue::of_number(24.0), 701}, {KernelValue::of_number(-6.0), 702}}},
    };
    for (const Case& c : cases) {
        // All kernels are built before the allocation scope opens, so construction is not counted.
        // The gate kernel serves as a possibly foreign kernel for take_over.
        std::unique_ptr<Kernel> old_kernel = c.blueprint->build(48000, 256);
        std::unique_ptr<Kernel> kernel = c.blueprint->build(48000, 256);
        const SharedBlueprint other_blueprint = make_effect_blueprint<gate::GateKernel>();
        std::unique_ptr<Kernel> other = other_blueprint->build(48000, 256);
        std::vector<float> left(256, 0.5f), right(256, -0.9f), side(256, 0.7f);
        EventContext context;

        // Every allocation and free from here to the count below must be zero: setting parameters,
        // processing, metering, take_over and reset.
        AllocationScope scope;
        for (Kernel* k : {old_kernel.get(), kernel.get()}) {
            for (const ParameterSetting& change : c.changes)
                (void)k->set_parameter(change.number, change.value);
            // Each block size runs with a sidechain and then without one, so both the sidechain
            // path and the no-sidechain path are exercised.
            for (std::size_t size : {1u, 17u, 32u, 256u}) {
                ProcessContext with_side{std::span(left).first(size),
                                         std::span(right).first(size),
                                         {},
                                         context,
                                         Sidechain{side, side}};
                k->process(with_side);
                ProcessContext alone{std::span(left).first(size),
                                     std::span(right).first(size),
                                     {},
                                     context,
                                     std::nullopt};
                k->process(alone);
            }
            (void)k->meter();
            (void)k->latency();
        }
        EXPECT_TRUE(kernel->take_over(*old_kernel)) << c.name;
        // Only the gate case builds the same type as the other kernel, so only there is take_over
        // expected to succeed.
        EXPECT_EQ(kernel->take_over(*other), c.blueprint->same_type(*other_blueprint));
        kernel->reset();
        EXPECT_EQ(scope.count(), no_allocations) << c.name;
    }
    // The counter does see allocations.
    AllocationScope scope;
    // Building a limiter inside a fresh scope must register allocations; this shows the counter is
    // not blind.
    std::unique_ptr<Kernel> built =
        make_effect_blueprint<limiter::LimiterKernel>()->build(48000, 256);
    EXPECT_GT(scope.allocations(), 0);
}

}  // namespace
}  // namespace morvalet::devices
