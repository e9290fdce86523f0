/*
 * Maps the levels of a 4096-point analyser into spectrum_bands logarithmically spaced display
 * bands. band_table is computed once per analyser from its rate and gives each band a range of
 * bins. reduce_to_bands uses that table on each readout to report the loudest bin in every range,
 * or the floor.
 */
#include "engine/meters.hpp"

#include <cmath>

namespace morvalet::engine {

namespace {

constexpr std::uint64_t analyser_size = 4096;
// Band centres step by 1000^(1/95), so this half step reaches from a centre to the midpoint
// between it and each neighbour.
constexpr double half_step = 1.037025590866764;  // 1000^(1/190)

}  // namespace

// A zero rate or window returns the value-initialised table, with every band at bin 0 to 0. Centre
// i is 20 × 1000^(i/95) Hz, so i = 0 is 20 Hz, which at 48000 Hz with 4096 points falls on bin
// round(1.71) = 2.
BandTable band_table(std::uint32_t sample_rate, std::uint64_t window_size) {
    BandTable bands{};
    if (sample_rate == 0 || window_size == 0) return bands;
    const double n = static_cast<double>(window_size);
    const double rate = static_cast<double>(sample_rate);
    const double last_bin = n / 2.0;
    // The nearest bin, halves away from zero, when it lies in the spectrum.
    const auto bin = [&](double frequency) -> std::optional<std::uint32_t> {
        const double b = std::round(frequency * n / rate);
        if (!(b >= 0.0 && b <= last_bin)) return std::nullopt;
        return static_cast<std::uint32_t>(b);
    };
    for (std::size_t i = 0; i < spectrum_bands; ++i) {
        const double centre = 20.0 * std::pow(1000.0, static_cast<double>(i) / 95.0);
        std::uint32_t highest = bin(centre).value_or(0);
        const std::optional<std::uint32_t> low = bin(centre / half_step);
        // lowest never passes highest. When the lower edge is out of range or above the centre
        // bin, the band starts at the centre bin.
        const std::uint32_t lowest = low && *low <= highest ? *low : highest;
        const std::optional<std::uint32_t> high = bin(centre * half_step);
        // The upper edge can only widen the band, and a centre beyond the last bin leaves highest
        // at 0.
        if (high && *high >= highest) highest = *high;
        bands[i] = {lowest, highest};
    }
    return bands;
}

SpectrumAnalyser new_spectrum_analyser(std::uint32_t sample_rate) {
    SpectrumAnalyser made;
    made.analyser = analysis::new_window(sample_rate, analyser_size);
    if (made.analyser) made.bands = band_table(sample_rate, analyser_size);
    return made;
}

void reduce_to_bands(const std::optional<spectrum::Analyser>& analyser, const BandTable& bands,
                     SpectrumLevels& out) noexcept {
    out.fill(spectrum_floor);
    // At rest every band reads the floor.
    if (!analyser || analyser->at_floor) return;
    const std::vector<float>& levels = analyser->levels;
    for (std::size_t i = 0; i < spectrum_bands; ++i) {
        const auto [lowest, highest] = bands[i];
        // Bands whose bins lie beyond the analyser's levels, or are reversed, stay at the floor.
        if (highest >= levels.size() || lowest > highest) continue;
        float level = spectrum_floor;
        // A NaN bin fails the comparison and is passed over.
        for (std::uint32_t b = lowest; b <= highest; ++b) {
            if (levels[b] > level) level = levels[b];
        }
        out[i] = level;
    }
}

}  // namespace morvalet::engine
