#pragma once
// The values a benchmark is made of: what it was asked to do, the songs it
// builds, and what one timed run found.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/records.hpp"

namespace morvalet::benchmark {

using Duration = std::chrono::nanoseconds;

inline constexpr std::uint32_t rate = 48000;

struct Settings {
    std::vector<std::uint64_t> block_sizes{64, 128, 256};  // frames, in command-line order
    double seconds = 10;
    std::optional<std::string> plugin_id;
};

struct TestSong {
    std::uint32_t tracks = 0;
    std::uint32_t playing = 0;  // the first this many tracks get notes
    bool moving_fader = false;
    std::optional<model::PluginIdentity> plugin;
};

// The average time per block that all devices of one name used together.
struct DeviceKindTime {
    std::string name;
    Duration time{};
    std::uint32_t count = 0;
    friend bool operator==(const DeviceKindTime&, const DeviceKindTime&) = default;
};

struct CpuSnapshot {
    std::chrono::steady_clock::time_point instant{};
    std::optional<Duration> own;       // this process's processor time so far
    std::optional<Duration> children;  // its child processes', summed; present exactly with `own`
};

struct RunRecord {
    std::string label;
    std::uint64_t block = 0;
    Duration deadline{};
    Duration median{};
    Duration one_in_100{};
    Duration longest{};
    std::uint64_t blocks = 0;
    std::uint64_t late = 0;
    std::vector<DeviceKindTime> device_kinds;  // largest time first
    CpuSnapshot before;
    CpuSnapshot after;
};

}  // namespace morvalet::benchmark
