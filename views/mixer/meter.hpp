#pragma once
// The ballistics of one meter channel: the shown level falls at 26 dB a
// second, the peak holds for a second and then falls the same way, never
// below the level.
namespace morvalet::mixer {

inline constexpr float meter_floor_db = -60;

struct ChannelMeter {
    bool has_time = false;  // false until the first update
    double last_time = 0;   // seconds, the last update
    double hold_time = 0;   // seconds, when `peak_db` was last raised
    float level_db = meter_floor_db;
    float peak_db = meter_floor_db;
    bool over = false;  // went above 0 dB once; never cleared here

    // One drawn frame with the channel's linear peak amplitude at `now`.
    void update(float peak, double now);
};

// 20 log10 of a linear amplitude, at least the floor; the floor for zero,
// negative, subnormal or non-finite amplitudes.
float amplitude_db(float peak);

}  // namespace morvalet::mixer
