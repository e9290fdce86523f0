#pragma once
// The six-band parametric equaliser. Each band is a bell, a shelf or a cut
// that can be switched on and off. Every change glides: frequency, gain and
// width ramp while the band is redesigned every 8 samples, and a change of
// shape, or switching a band on or off, crossfades between the band's output
// and its input.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/effect_kernel.hpp"
#include "devices/equaliser_design.hpp"
#include "dsp/ramp.hpp"

namespace morvalet::devices::equalizer {

// In the order of the parameter's choice list.
enum class Shape : std::uint32_t {
    bell = 0,
    low_shelf = 1,
    high_shelf = 2,
    low_cut = 3,
    high_cut = 4
};

struct EqualizerBandSettings {
    double frequency = 1000.0;  // Hz, 20..20000 and at most 0.49 · rate
    double width = 1.5;         // octaves, 0.1..4
    std::uint32_t shape = 0;    // a Shape
    float gain = 0.0f;          // dB, −24..24
    bool on = true;
};

inline constexpr std::size_t band_count = 6;

struct EqualizerSettings {
    std::array<EqualizerBandSettings, band_count> bands{{
        {30.0, 1.5, static_cast<std::uint32_t>(Shape::low_cut), 0.0f, false},
        {120.0, 1.5, static_cast<std::uint32_t>(Shape::low_shelf), 0.0f, true},
        {400.0, 1.5, static_cast<std::uint32_t>(Shape::bell), 0.0f, true},
        {1500.0, 1.5, static_cast<std::uint32_t>(Shape::bell), 0.0f, true},
        {5000.0, 1.5, static_cast<std::uint32_t>(Shape::bell), 0.0f, true},
        {10000.0, 1.5, static_cast<std::uint32_t>(Shape::high_shelf), 0.0f, true},
    }};
};

// What a band is asked to become; kind kind_off switches it off.
struct BandRequest {
    double frequency = 1000.0;
    double q = 0.7071067811865476;
    float gain = 0.0f;
    std::uint8_t kind = kind_off;
    std::uint8_t order = 0;
};

struct BandSlot {
    BandRequest requested;
    BandRequest pending;  // installed once the slot has faded out; kind_off for none
    Design design;
    // [channel][section]: the two states of each section.
    std::array<std::array<std::array<double, 2>, max_sections>, 2> memories{};
    dsp::Ramp log2_frequency, gain, q;
    dsp::Ramp mix;  // the band's share of the slot's output
    std::uint8_t design_kind = kind_off;
    std::uint8_t design_order = 0;
    bool ramping = false;  // while any of the three parameter ramps runs
};

inline constexpr std::size_t slot_count = 8;

class EqualizerEngine {
public:
    explicit EqualizerEngine(std::uint32_t rate);

    // Checks every band (on or off) against `rate`: a known shape, a
    // frequency at most 0.49 · rate, and for bells and shelves a width whose
    // Q lies in 0.1..40.
    static bool valid(const EqualizerSettings& settings, double rate);

    // Gives each band of valid settings its request.
    void apply(const EqualizerSettings& settings);

    // Asks slot `index` to become `request`; false when refused (a
    // frequency outside 10 Hz..0.49 · rate or a gain beyond ±30 dB).
    bool set_band(std::size_t index, const BandRequest& request);

    // Every slot at its requested state at once: no glide, no memories.
    void reset();

    void process(std::span<float> left, std::span<float> right);

    // The response of slot `index` in dB at `frequency`.
    double slot_response_db(std::size_t index, double frequency) const;
    // Adds the response of every slot in dB at each of `frequencies` to the
    // total at its index; each slot is designed once for all of them.
    void add_response_db(std::span<const double> frequencies, std::span<double> totals) const;

    const BandSlot& slot(std::size_t index) const { return slots_[index]; }
    std::uint32_t rate() const { return rate_; }

private:
    void install(BandSlot& slot, const BandRequest& request);
    bool idle() const;

    std::array<BandSlot, slot_count> slots_;
    std::uint32_t rate_;
    std::uint64_t counter_ = 0;  // samples processed, for the 8-sample redesign grid
};

// The equaliser's response in dB at `frequency` for `settings` at `rate`:
// what the studio draws as the curve.
float response_db(const EqualizerSettings& settings, std::uint32_t rate, double frequency);
// The same at each of `frequencies`, into `out` (as long): a whole curve.
void response_db(const EqualizerSettings& settings, std::uint32_t rate, std::span<const double> frequencies,
                 std::span<float> out);

// The settings with the rate the band frequencies are checked against,
// which is not a parameter but limits what a parameter may be.
struct EqualizerKernelSettings {
    EqualizerSettings equalizer;
    std::uint32_t rate = 0;
};

class EqualizerKernel final
    : public EffectKernel<EqualizerKernel, EqualizerKernelSettings, EqualizerEngine> {
public:
    static constexpr EffectKind effect = EffectKind::equalizer;

    EqualizerKernel(std::uint32_t rate, std::size_t max_block);

    static std::span<const EffectParameter<EqualizerKernelSettings>> parameters();
    static bool valid(const EqualizerKernelSettings& settings);

    void apply(const EqualizerKernelSettings& settings) { state_.apply(settings.equalizer); }
    void silence() { state_.reset(); }

    void process(ProcessContext& context) override;
};

}  // namespace morvalet::devices::equalizer
