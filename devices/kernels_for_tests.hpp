/*
 * Provides test kernels. GainKernel plugs its settings, its state and a static parameter table
 * into EffectKernel; it scales both channels by a smoothed gain, follows the left output's level,
 * and feeds the left output through a three-sample delay into scratch. BareInstrument and
 * BareBlueprint implement only the required overrides.
 */
#pragma once
// For tests: a small effect built on the shared effect frame (a smoothed gain
// with a dry delay), and a bare instrument that keeps only the defaults, so
// the frame's rules can be checked without any real effect.
#include <cstdint>
#include <span>
#include <vector>

#include "devices/effect_kernel.hpp"
#include "dsp/delay_line.hpp"
#include "dsp/ramp.hpp"
#include "dsp/sample.hpp"

namespace morvalet::devices::testing {

struct GainSettings {
    double gain = 1.0;         // 0 to 4
    bool invert = false;
    std::uint32_t curve = 0;   // 0 to 2
    // Checked after narrowing to float, so 1.00000001 counts as 1.
    double mix = 1.0;          // 0 to 1, as a 32-bit float
};

struct GainState {
    dsp::Ramp gain;
    dsp::DelayLine dry;
    std::vector<float> scratch;
    double envelope = 0.0;
    std::uint32_t rate = 0;

    // Exchanges all five fields, rate included; any field left out here would stay with its kernel
    // when states are swapped.
    friend void swap(GainState& a, GainState& b) noexcept {
        using std::swap;
        swap(a.gain, b.gain);
        swap(a.dry, b.dry);
        swap(a.scratch, b.scratch);
        swap(a.envelope, b.envelope);
        swap(a.rate, b.rate);
    }
};

class GainKernel final : public EffectKernel<GainKernel, GainSettings, GainState> {
public:
    static constexpr EffectKind effect = EffectKind::utility;

    // The ramp is built at 0 with a 0.01 s length in frames (10 at 1000 Hz), and scratch holds
    // max_block frames. start() runs last, once the state exists; the tests see the ramp resting
    // on the default gain 1 after it.
    GainKernel(std::uint32_t rate, std::size_t max_block)
        : EffectKernel({}, GainState{dsp::Ramp(0.0f, dsp::ramp_length(0.01, rate)), dsp::DelayLine(3),
                                     std::vector<float>(max_block, 0.0f), 0.0, rate}) {
        start();
    }

    // Each entry pairs a catalogue number and its expected kind with a setter. The array is
    // static, so the returned span stays valid.
    static std::span<const EffectParameter<GainSettings>> parameters() {
        static constexpr EffectParameter<GainSettings> table[] = {
            {1, KernelValueKind::number, [](GainSettings& s, const KernelValue& v) { s.gain = v.number; }},
            {2, KernelValueKind::toggle, [](GainSettings& s, const KernelValue& v) { s.invert = v.toggle; }},
            {3, KernelValueKind::choice, [](GainSettings& s, const KernelValue& v) { s.curve = v.choice; }},
            {4, KernelValueKind::number, [](GainSettings& s, const KernelValue& v) { s.mix = v.number; }},
        };
        return table;
    }

    static bool valid(const GainSettings& s) {
        return within(s.gain, 0.0, 4.0) && s.curve <= 2 && within_as_float(s.mix, 0.0f, 1.0f);
    }

    void apply(const GainSettings& s) {
        // Invert flips the sign of the target; curve and mix never reach the signal.
        state_.gain.set_target(static_cast<float>(s.invert ? -s.gain : s.gain));
    }

    // Settles the ramp on its target instead of returning it to 0, so a reset keeps the set gain.
    void silence() {
        state_.gain.settle();
        state_.dry.clear();
        state_.envelope = 0.0;
    }

    std::int64_t latency() const override { return 3; }
    std::optional<float> meter() const override { return meter_reading(state_.envelope); }

    void process(ProcessContext& context) override {
        // Frames beyond the scratch size are left as they were.
        const std::size_t n = std::min(context.frames(), state_.scratch.size());
        const double coefficient = dsp::time_coefficient(0.005, state_.rate);
        for (std::size_t i = 0; i < n; ++i) {
            const double g = state_.gain.next();
            const double l = dsp::read_sample(context.left[i]) * g;
            const double r = dsp::read_sample(context.right[i]) * g;
            // The envelope follows only the left output's magnitude, with a 5 ms time, and tiny
            // values are flushed to 0.
            state_.envelope = dsp::flush_tiny(dsp::follow(state_.envelope, std::fabs(l), coefficient));
            context.left[i] = dsp::write_sample(l);
            context.right[i] = dsp::write_sample(r);
        }
        // The processed left block enters the dry line, and the samples leaving it land in
        // scratch; the output buffers are not touched.
        state_.dry.push_block(std::span<const float>(context.left.data(), n),
                              std::span<float>(state_.scratch.data(), n));
    }
};

// Only what no kernel can do without; everything else is the default.
class BareInstrument final : public Kernel {
public:
    void process(ProcessContext& context) override { processed += context.left.size(); }
    void reset() override { processed = 0; }
    // Copies the counter only from another BareInstrument.
    bool take_over(Kernel& old) override {
        BareInstrument* previous = same_type_as<BareInstrument>(old);
        if (previous == nullptr) return false;
        processed = previous->processed;
        return true;
    }
    TypeIdentity as_any() const override { return typeid(BareInstrument); }

    std::size_t processed = 0;
};

class BareBlueprint final : public Blueprint {
public:
    void fmt(std::string& out) const override { out += "BareBlueprint"; }
    std::unique_ptr<Kernel> build(std::uint32_t, std::size_t) const override {
        return std::make_unique<BareInstrument>();
    }
    TypeIdentity as_any() const override { return typeid(BareBlueprint); }
};

}  // namespace morvalet::devices::testing
