/*
 * Computes a run's figures. Block counts and deadlines follow from the fixed sample rate;
 * block_statistics sorts the block times and picks the median and the 1 in 100 by rounded index.
 * device_kind_times turns per-device sums of deadline shares into durations grouped by name.
 * cpu_snapshot reads stat lines below proc for this process and every process whose parent it is,
 * and cpu_columns turns two snapshots into percentages of the wall time between them, or "?" when
 * a snapshot carries only its instant.
 */
#include "playback/benchmark/statistics.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

namespace morvalet::benchmark {

namespace {

// Position fraction × (n − 1), rounded, in a sorted list of n; for n = 4 the median is round(1.5)
// = 2 and the 1 in 100 round(2.97) = 3. n must be at least 1.
std::size_t rounded_index(double fraction, std::size_t n) {
    // std::round rounds halves away from zero.
    return static_cast<std::size_t>(std::round(fraction * static_cast<double>(n - 1)));
}

// Only the whole text as an unsigned decimal counts: a sign, a trailing character or overflow
// gives nothing, so a parent of "-7" is rejected.
std::optional<std::uint64_t> decimal(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A file that cannot be opened gives nothing; one longer than 4096 bytes is cut off there.
std::optional<std::string> read_small_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    // A stat line is a few hundred bytes; more is not a stat line.
    text.resize(4096);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets failbit and eofbit, which is expected; only badbit marks
    // a failed read.
    if (in.bad()) return std::nullopt;
    // gcount is the number of bytes actually read, so the string is trimmed to the file's
    // contents.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// Negative differences show as 0%, as when the children's time drops from 500 ms to 400 ms; shares
// are rounded to a whole percent.
std::string percent(Duration part, double wall_ns) {
    const double share = std::max(0.0, static_cast<double>(part.count()) / wall_ns * 100.0);
    return fmt::format("{:.0f}%", share);
}

}  // namespace

// With the 48000 Hz rate: 128 × 1e9 / 48000 = 2'666'666.67, rounded to 2'666'667 ns.
Duration deadline_of(std::uint64_t block) {
    return Duration(std::llround(static_cast<double>(block) * 1e9 / rate));
}

std::uint64_t block_count(double seconds, std::uint64_t block) {
    // The negated comparison also gives 0 for a NaN time. Otherwise 0.02 s at 64 frames gives
    // ceil(15) = 15, and 1e-9 s still gives one block.
    if (block == 0 || !(seconds > 0)) return 0;
    return static_cast<std::uint64_t>(std::ceil(seconds * rate / static_cast<double>(block)));
}

// The times are taken by value, so sorting leaves the caller's order alone; no times give an
// all-zero result.
BlockStatistics block_statistics(std::vector<Duration> times, Duration deadline) {
    if (times.empty()) return {};
    std::sort(times.begin(), times.end());
    BlockStatistics out;
    out.median = times[rounded_index(0.5, times.size())];
    out.one_in_100 = times[rounded_index(0.99, times.size())];
    out.longest = times.back();
    out.late = static_cast<std::uint64_t>(
        std::count_if(times.begin(), times.end(), [&](Duration t) { return t > deadline; }));
    return out;
}

std::vector<DeviceKindTime> device_kind_times(std::span<const NamedDevice> devices,
                                              std::span<const DeviceSum> sums, std::uint64_t blocks,
                                              Duration deadline) {
    const double deadline_seconds = static_cast<double>(deadline.count()) / 1e9;
    // Zero blocks are divided as one, so the division never has a zero divisor.
    const double divisor = static_cast<double>(std::max<std::uint64_t>(blocks, 1));
    std::vector<DeviceKindTime> kinds;
    for (const DeviceSum& sum : sums) {
        const auto device = std::find_if(devices.begin(), devices.end(),
                                         [&](const NamedDevice& d) { return d.identity == sum.identity; });
        // A sum whose identity names no known device is dropped.
        if (device == devices.end()) continue;
        // The sum divided by the blocks is the mean share of a deadline per block: a sum of 20
        // over 10 blocks at a 1 ms deadline gives 2 ms.
        const Duration time(std::llround(sum.sum / divisor * deadline_seconds * 1e9));
        // Devices with the same name add their times into one entry and raise its count.
        auto kind = std::find_if(kinds.begin(), kinds.end(),
                                 [&](const DeviceKindTime& k) { return k.name == device->name; });
        if (kind == kinds.end()) {
            kinds.push_back({device->name, time, 1});
        } else {
            kind->time += time;
            ++kind->count;
        }
    }
    // Stable, so kinds with equal times keep the order in which they were first seen.
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const DeviceKindTime& a, const DeviceKindTime& b) { return a.time > b.time; });
    return kinds;
}

std::optional<ProcessStat> read_process_stat(std::string_view line) {
    // The command name in parentheses may itself hold ')' and blanks, so fields are read after the
    // last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::vector<std::string_view> fields;
    std::string_view rest = line.substr(close + 1);
    constexpr std::string_view blanks = " \t\n\r\v\f";
    while (true) {
        const std::size_t start = rest.find_first_not_of(blanks);
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        const std::size_t end = std::min(rest.find_first_of(blanks), rest.size());
        fields.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
        // From there field 0 is the state, 1 the parent, and 11 and 12 the user and system ticks;
        // later fields are not needed.
        if (fields.size() == 13) break;
    }
    if (fields.size() < 13) return std::nullopt;
    const auto parent = decimal(fields[1]);
    const auto user = decimal(fields[11]);
    const auto system = decimal(fields[12]);
    if (!parent || !user || !system) return std::nullopt;
    const auto ticks = static_cast<double>(*user) + static_cast<double>(*system);
    const long per_second = ::sysconf(_SC_CLK_TCK);
    // A tick rate that sysconf cannot report is taken as 100 a second.
    const double ns_per_tick = 1e9 / static_cast<double>(per_second > 0 ? per_second : 100);
    return ProcessStat{static_cast<std::int64_t>(*parent), Duration(std::llround(ticks * ns_per_tick))};
}

CpuSnapshot cpu_snapshot(const std::filesystem::path& proc) {
    CpuSnapshot snapshot;
    // The instant is taken first, so even a snapshot without processor times has a time for
    // cpu_columns.
    snapshot.instant = std::chrono::steady_clock::now();
    const auto own_line = read_small_file(proc / "self" / "stat");
    if (!own_line) return snapshot;
    const auto own = read_process_stat(*own_line);
    if (!own) return snapshot;
    std::error_code error;
    std::filesystem::directory_iterator entries(proc, error);
    if (error) return snapshot;
    const std::int64_t me = ::getpid();
    Duration children{};
    // Entries without a readable stat line, or whose line does not parse, are skipped; only direct
    // children are summed.
    for (const auto& entry : entries) {
        const auto line = read_small_file(entry.path() / "stat");
        if (!line) continue;
        const auto stat = read_process_stat(*line);
        if (stat && stat->parent == me) children += stat->time;
    }
    // Own and children are set together only here, so every early return leaves both empty.
    snapshot.own = own->time;
    snapshot.children = children;
    return snapshot;
}

CpuColumns cpu_columns(const CpuSnapshot& before, const CpuSnapshot& after) {
    const auto wall = after.instant - before.instant;
    // With the test's figures, 1000 ms of own time over 2 s of wall time shows as 50%.
    if (!before.own || !after.own || !before.children || !after.children || wall <= Duration::zero())
        return {"?", "?"};
    const double wall_ns = static_cast<double>(std::chrono::duration_cast<Duration>(wall).count());
    return {percent(*after.own - *before.own, wall_ns), percent(*after.children - *before.children, wall_ns)};
}

}  // namespace morvalet::benchmark
