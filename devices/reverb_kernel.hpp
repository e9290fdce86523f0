#pragma once
// The stereo algorithmic reverb: a pre-delay per channel feeding twelve early
// reflections and an eight-line feedback delay network (Householder mixing,
// per-line damping so highs die sooner, two slowly modulated lines), then
// four allpass diffusers per side and a 120 Hz high-pass on the wet signal.
// Once its input has been silent long enough for the tail to reach exact
// zeros it stops computing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "devices/kernel.hpp"
#include "dsp/ramp.hpp"

namespace morvalet::devices {

inline constexpr std::size_t reverb_line_count = 8;
inline constexpr std::size_t reverb_taps_per_side = 6;
inline constexpr std::size_t reverb_diffuser_sections = 4;

// Memories of one second-order allpass section: its input and output one
// and two frames back.
struct ReverbAllpassMemory {
    double in1 = 0.0, in2 = 0.0, out1 = 0.0, out2 = 0.0;
};

// Everything a replacing reverb takes over: the buffers with the rate they
// were sized for, positions, memories, the modulation and the mix ramp. The
// coefficients live here too but are recomputed from the settings.
struct ReverbState {
    std::array<std::vector<float>, reverb_line_count> lines;
    std::array<std::vector<float>, 2> pre_delay;  // left, right
    double rate = 48000.0;
    std::array<std::size_t, reverb_line_count> line_write{};
    std::array<double, reverb_line_count> line_delay{};  // samples, fractional
    std::array<double, reverb_line_count> line_gain{};
    std::array<double, reverb_line_count> damping{};
    std::array<double, reverb_line_count> damping_memory{};
    std::array<double, reverb_line_count> line_output{};
    std::array<std::array<ReverbAllpassMemory, reverb_diffuser_sections>, 2> diffusers{};
    double held_left = 0.0;  // the left diffuser chain's output of the previous frame
    std::size_t pre_delay_write = 0;
    std::size_t pre_delay_samples = 0;
    std::array<std::size_t, 2 * reverb_taps_per_side> tap_offsets{};  // six left, six right
    double modulation_phase = 0.0;  // 0 to 1
    double modulation_step = 0.0;
    std::array<double, 2> high_pass_input{};
    std::array<double, 2> high_pass_output{};
    double high_pass_coefficient = 0.0;
    std::uint64_t silence = UINT64_MAX;  // frames since a non-zero value entered the network
    dsp::Ramp mix;
    bool active = false;  // the network has run since it was last cleared
};

class ReverbKernel final : public Kernel {
public:
    // Allocates every buffer for `sample_rate`; on the feeder thread only.
    explicit ReverbKernel(std::uint32_t sample_rate);

    // Numbers: 301 mix 0 to 1, 302 decay 0.1 to 8 s, 303 pre-delay 0 to
    // 0.2 s, 304 brightness 0 to 1.
    bool set_parameter(std::uint32_t number, KernelValue value) override;
    void process(ProcessContext& context) override;
    void reset() override;
    bool take_over(Kernel& old) override;
    TypeIdentity as_any() const override;

    double decay() const { return decay_; }
    double pre_delay() const { return pre_delay_; }
    double brightness() const { return brightness_; }
    const ReverbState& state() const { return state_; }

    // True when the network holds exact silence and would skip a silent
    // call.
    bool resting() const;

private:
    void compute_coefficients();
    void clear();

    ReverbState state_;
    double decay_ = 1.8;
    double pre_delay_ = 0.02;
    double brightness_ = 0.5;
};

}  // namespace morvalet::devices
