#pragma once
// The delay: a stereo echo with feedback. Repeats pass a fixed 120 Hz
// high-pass and a tone low-pass in the feedback path, so each repeat is
// darker and thinner than the one before while the first is the input as it
// was. In stereo the echoes alternate sides. A new time crossfades from the
// old read position to the new one instead of resampling, so time changes
// never bend the pitch. The time arrives in seconds: the playback plan turns
// the note value into seconds at the song's tempo.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "devices/effect_kernel.hpp"
#include "dsp/ramp.hpp"

namespace morvalet::devices::delay {

// The feedback low-pass of a tone (0..1): 1 kHz to 16 kHz, from the tone as
// the kernel keeps it, a 32-bit float.
double high_cut_of(float tone);

struct EchoSettings {
    double time = 0.25;      // s
    double low_cut = 120.0;  // Hz; no parameter sets it
    double high_cut = 0.0;   // Hz, from the tone
    float tone = 0.65f;
    float feedback = 0.35f;  // 0..1
    float mix = 0.25f;       // 0..1
    bool stereo = false;
    // The longest time the kernel's lines hold, fixed when it is built.
    double longest_time = 0.0;
};

struct Echo {
    std::vector<float> left;
    std::vector<float> right;
    std::size_t write = 0;
    std::size_t current_delay = 0;  // samples
    std::size_t target_delay = 0;
    // From the current read position (0) to the target's (1).
    dsp::Ramp crossfade;
    // A time set while a crossfade runs waits here; a later one replaces it.
    std::optional<std::size_t> pending;
    std::array<double, 2> low_pass{};
    std::array<double, 2> high_pass_reference{};
    double a_lp = 0.0;
    double a_hp = 0.0;
    dsp::Ramp feedback;
    dsp::Ramp stereo;
    dsp::Ramp mix;
    std::uint32_t rate = 0;
};

class DelayKernel final : public EffectKernel<DelayKernel, EchoSettings, Echo> {
public:
    static constexpr EffectKind effect = EffectKind::delay;

    DelayKernel(std::uint32_t rate, std::size_t max_block);

    static std::span<const EffectParameter<EchoSettings>> parameters();
    static bool valid(const EchoSettings& settings);

    void apply(const EchoSettings& settings);
    void silence();

    void process(ProcessContext& context) override;
};

}  // namespace morvalet::devices::delay
