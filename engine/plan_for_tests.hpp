/*
 * Each helper hands a kernel-making function to MadeBlueprint, and device_of pairs that blueprint
 * with parameter settings as a plan::DeviceSpec. track_plan puts such specs into a plan::TrackPlan
 * as its instrument and chain. The test kernels' fields set how they sound and what they report,
 * so a test can tell from the output which devices the signal passed through.
 */
#pragma once
// For tests: blueprints of small kernels whose output shows the signal path
// a built engine state takes, and a plan device for each.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>

#include "devices/blueprint.hpp"
#include "devices/kernel.hpp"
#include "engine/engine_for_tests.hpp"
#include "playback/plan/plan.hpp"

namespace morvalet::engine::testing {

// Builds whatever its function makes.
class MadeBlueprint final : public devices::Blueprint {
public:
    explicit MadeBlueprint(std::function<KernelPointer()> make) : make_(std::move(make)) {}
    void fmt(std::string& out) const override { out += "MadeBlueprint"; }
    // Ignores the sample rate and block size. Each call runs the function again, so each build
    // yields a fresh kernel.
    KernelPointer build(std::uint32_t, std::size_t) const override { return make_(); }
    devices::TypeIdentity as_any() const override { return typeid(MadeBlueprint); }

private:
    std::function<KernelPointer()> make_;
};

// The blueprint is shared as const, and the settings are empty unless given.
inline plan::DeviceSpec device_of(std::function<KernelPointer()> make,
                                  std::vector<devices::ParameterSetting> settings = {}) {
    return {std::move(settings), std::make_shared<const MadeBlueprint>(std::move(make))};
}

// An instrument writing one level to both channels.
inline plan::DeviceSpec level_instrument(float level) {
    // The level is captured by value, so every kernel built writes the same level.
    return device_of([level] {
        auto kernel = std::make_unique<RecordingInstrument>();
        kernel->level = level;
        return kernel;
    });
}

// An effect that multiplies by parameter 1, reports `latency` frames,
// optionally adds its sidechain's left channel to both channels, offers
// `meter` and reports `reported` processing time of its own at each ask.
class TestEffect final : public devices::Kernel {
public:
    std::int64_t latency() const override { return latency_frames; }
    // Only parameter 1 is accepted. Any other number returns false and leaves the factor as it
    // was.
    bool set_parameter(std::uint32_t number, devices::KernelValue value) override {
        if (number != 1) return false;
        factor = static_cast<float>(value.number);
        return true;
    }
    std::optional<float> meter() const override { return meter_value; }
    std::chrono::nanoseconds reported_time() override { return reported; }
    // With factor 0.5, input 0.4 and a sidechain left sample of 0.1, both channels become 0.3.
    // Frames past the sidechain's length add nothing.
    void process(devices::ProcessContext& context) override {
        for (std::size_t i = 0; i < context.frames(); ++i) {
            const float side = context.sidechain && i < context.sidechain->left.size()
                                   ? context.sidechain->left[i]
                                   : 0.0f;
            context.left[i] = context.left[i] * factor + side;
            context.right[i] = context.right[i] * factor + side;
        }
    }
    void reset() override {}
    bool take_over(devices::Kernel&) override { return false; }
    devices::TypeIdentity as_any() const override { return typeid(TestEffect); }

    float factor = 1.0f;
    std::int64_t latency_frames = 0;
    std::optional<float> meter_value;
    std::chrono::nanoseconds reported{0};
};

// The defaults give an effect at unity gain with no latency, no meter and no reported time.
struct TestEffectSetup {
    float factor = 1.0f;
    std::int64_t latency = 0;
    std::optional<float> meter;
    std::chrono::nanoseconds reported{0};
};

// The factor goes in as parameter 1, so that the builder's settings show.
inline plan::DeviceSpec test_effect(TestEffectSetup setup = {}) {
    // Latency, meter and reported time are set on the kernel directly. The factor reaches the
    // kernel only through the setting, since the kernel starts at 1.
    return device_of(
        [setup] {
            auto kernel = std::make_unique<TestEffect>();
            kernel->latency_frames = setup.latency;
            kernel->meter_value = setup.meter;
            kernel->reported = setup.reported;
            return kernel;
        },
        {{devices::KernelValue::of_number(setup.factor), 1}});
}

// A sine on both channels.
class SineInstrument final : public devices::Kernel {
public:
    // The step is cycles per frame: 480 Hz at 48000 gives 0.01, so one cycle every 100 frames.
    SineInstrument(double frequency, float amplitude, std::uint32_t rate)
        : step(frequency / rate), amplitude(amplitude) {}
    void process(devices::ProcessContext& context) override {
        for (std::size_t i = 0; i < context.frames(); ++i) {
            const float s =
                amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
            context.left[i] = s;
            context.right[i] = s;
            phase += step;
            // Wrapping keeps the phase in [0, 1), so the sine's argument stays small over long
            // renders.
            if (phase >= 1.0) phase -= 1.0;
        }
    }
    // After a reset the sine starts again from zero.
    void reset() override { phase = 0.0; }
    bool take_over(devices::Kernel&) override { return false; }
    devices::TypeIdentity as_any() const override { return typeid(SineInstrument); }

    double phase = 0.0;
    double step;
    float amplitude;
};

inline plan::DeviceSpec sine_instrument(double frequency, float amplitude, std::uint32_t rate) {
    return device_of([=] { return std::make_unique<SineInstrument>(frequency, amplitude, rate); });
}

// By default the track has no instrument and an empty chain.
inline plan::TrackPlan track_plan(std::uint64_t key,
                                  std::optional<plan::DeviceSpec> instrument = {},
                                  std::vector<plan::DeviceSpec> chain = {}) {
    plan::TrackPlan track;
    track.key = key;
    track.instrument = std::move(instrument);
    track.chain = std::move(chain);
    return track;
}

}  // namespace morvalet::engine::testing
