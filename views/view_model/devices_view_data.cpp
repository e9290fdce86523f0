/*
 * Copies the engine's spectrum levels, in order, into a Spectrum spanning 20 to 20000 Hz.
 */
#include "views/view_model/devices_view_data.hpp"

#include <vector>

namespace morvalet::studio {

Spectrum spectrum_of(const engine::SpectrumLevels& levels) {
    return Spectrum{std::vector<float>(levels.begin(), levels.end()), 20.0, 20000.0};
}

}  // namespace morvalet::studio
