/*
 * Converts a linear peak to decibels and runs one channel's ballistics on each update. The level
 * drops 26 dB for every second since the previous update, and the peak stays put until one second
 * has passed since it last rose.
 */
#include "views/mixer/meter.hpp"

#include <algorithm>
#include <cmath>

namespace morvalet::mixer {

float amplitude_db(float peak) {
    if (!std::isnormal(peak) || peak < 0) return meter_floor_db;
    return std::max(20 * std::log10(peak), meter_floor_db);
}

void ChannelMeter::update(float peak, double now) {
    const float d = amplitude_db(peak);
    // Negative elapsed time counts as zero, so a clock that goes back freezes the fall.
    const float fall = has_time ? static_cast<float>(26 * std::max(now - last_time, 0.0)) : 0.0f;
    has_time = true;
    last_time = now;
    const float fallen = level_db - fall;
    // A NaN on the fallen side gives the new reading.
    level_db = std::max(fallen > d ? fallen : d, meter_floor_db);
    if (d >= peak_db) {
        peak_db = d;
        hold_time = now;
    } else if (now - hold_time > 1.0) {
        peak_db = std::max(peak_db - fall, level_db);
    }
    if (d > 0) over = true;
}

}  // namespace morvalet::mixer
