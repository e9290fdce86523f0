/*
 * Collects the sampled-instrument numbers named by each track's instrument. The set drops repeats
 * and keeps the numbers in rising order.
 */
#include "playback/plan/instrument_numbers.hpp"

#include <variant>

#include "model/device.hpp"

namespace morvalet::plan {

std::set<std::uint32_t> instrument_numbers(const model::ProjectRecord& song) {
    std::set<std::uint32_t> numbers;
    for (const auto& [id, track] : song.tracks) {
        const model::DeviceRecord* instrument = model::track_instrument(song, id);
        // Tracks without an instrument, or whose settings cannot be read, are skipped; settings
        // other than Sampled add nothing.
        if (instrument == nullptr) continue;
        const auto settings = device::instrument_settings(*instrument);
        if (!settings) continue;
        if (const auto* sampled = std::get_if<model::InstrumentSettings::Sampled>(&settings->value))
            numbers.insert(sampled->instrument);
    }
    return numbers;
}

}  // namespace morvalet::plan
