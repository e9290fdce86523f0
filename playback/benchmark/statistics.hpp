#pragma once
// The figures of a run: block counts and deadlines, the spread of block
// times, where the time went by kind of device, and processor time read from
// the process table.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/meters.hpp"
#include "playback/benchmark/records.hpp"

namespace morvalet::benchmark {

// The time one block of `block` frames lasts at 48000 Hz, to the nanosecond.
Duration deadline_of(std::uint64_t block);

// seconds × 48000 / block rounded up; a negative or absent time counts as 0.
std::uint64_t block_count(double seconds, std::uint64_t block);

struct BlockStatistics {
    Duration median{};
    Duration one_in_100{};
    Duration longest{};
    std::uint64_t late = 0;  // strictly longer than the deadline
    friend bool operator==(const BlockStatistics&, const BlockStatistics&) = default;
};

BlockStatistics block_statistics(std::vector<Duration> times, Duration deadline);

// Which kernel a load belongs to, as the engine's meter snapshot names it.
struct DeviceIdentity {
    engine::MeteredKind kind = engine::MeteredKind::track_device;
    std::uint64_t track = 0;
    std::uint64_t device = 0;
    friend bool operator==(const DeviceIdentity&, const DeviceIdentity&) = default;
};

struct NamedDevice {
    DeviceIdentity identity;
    std::string name;
};

// Shares of audio time, each multiplied by the blocks it covered.
struct DeviceSum {
    DeviceIdentity identity;
    double sum = 0;
};

std::vector<DeviceKindTime> device_kind_times(std::span<const NamedDevice> devices,
                                              std::span<const DeviceSum> sums, std::uint64_t blocks,
                                              Duration deadline);

struct ProcessStat {
    std::int64_t parent = 0;
    Duration time{};  // user and system, at 100 ticks a second
    friend bool operator==(const ProcessStat&, const ProcessStat&) = default;
};

// One /proc/{pid}/stat line; nothing when it does not have that shape.
std::optional<ProcessStat> read_process_stat(std::string_view line);

// This process's and its children's processor times, read below `proc`
// (normally "/proc"); none of them when this process's own cannot be read.
CpuSnapshot cpu_snapshot(const std::filesystem::path& proc = "/proc");

// The two CPU columns of a row: "{n}%" each, or "?" for both when a
// snapshot holds no processor times or no time passed.
struct CpuColumns {
    std::string studio;
    std::string plugins;
};
CpuColumns cpu_columns(const CpuSnapshot& before, const CpuSnapshot& after);

}  // namespace morvalet::benchmark
