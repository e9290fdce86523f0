#pragma once
// For benchmarks: what several of them measure beside their own figures —
// the process's resident memory, an outside program run to its end on the
// same input, whether a block of audio stayed in the range real audio has,
// and the cores a measure may run on. Header only; nothing outside the
// benchmarks includes it.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace morvalet::bench {

// A figure of /proc/self/status ("VmHWM:", "VmRSS:") in kilobytes; 0 when
// the line is missing.
inline long status_kb(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key)) return std::stol(line.substr(key.size()));
    return 0;
}

// The kernel's peak resident set of this process since the last reset, in
// kilobytes; resets it for the next measure.
inline long take_peak_kb() {
    const long peak = status_kb("VmHWM:");
    std::ofstream("/proc/self/clear_refs") << "5";
    return peak;
}

// Lets this thread, and the threads it starts, run on the first `cores` of
// the processors it may use; the old set comes back at the end.
class OnCores {
public:
    explicit OnCores(std::int64_t cores) {
        ::sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t chosen;
        CPU_ZERO(&chosen);
        std::int64_t taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
            if (!CPU_ISSET(cpu, &before_)) continue;
            CPU_SET(cpu, &chosen);
            ++taken;
        }
        ::sched_setaffinity(0, sizeof chosen, &chosen);
    }
    ~OnCores() { ::sched_setaffinity(0, sizeof before_, &before_); }
    OnCores(const OnCores&) = delete;
    OnCores& operator=(const OnCores&) = delete;

private:
    cpu_set_t before_{};
};

struct ProgramRun {
    bool succeeded = false;  // started, and exited with status 0
    long peak_kb = 0;        // the child's peak resident set
    double seconds = 0;      // wall time from start to its end
    double cpu_seconds = 0;  // the child's processor time, user and system
};

// Runs an outside program (looked up on PATH, no shell between) to its end.
// Standard output goes to `output` when one is named, else where ours goes.
inline ProgramRun run_program(const std::vector<std::string>& arguments, const std::string& output = {}) {
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    ProgramRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peak_kb = usage.ru_maxrss;
    const auto in_seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    run.cpu_seconds = in_seconds(usage.ru_utime) + in_seconds(usage.ru_stime);
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The label of a row that times an outside program doing the job of the
// project's row `project_row` (its full benchmark name) on the same input:
// tools/run-benchmarks prints the two side by side with their ratio, and,
// given `most_ratio`, whether the ratio (the project's time over the
// outside program's) stays at or under it.
inline std::string outside_label(std::string_view program, std::string_view project_row,
                                 std::string_view most_ratio = {}) {
    std::string label = "outside " + std::string(program) + " beside " + std::string(project_row);
    if (!most_ratio.empty()) label += " goal ratio <= " + std::string(most_ratio);
    return label;
}

// The label of a row with no outside program to stand beside, whose counter
// `counter` is held to a goal instead: `relation` is "<=" or ">=".
inline std::string goal_label(std::string_view counter, std::string_view relation, std::string_view goal) {
    return "goal " + std::string(counter) + " " + std::string(relation) + " " + std::string(goal);
}

// True when every sample is finite and no louder than `ceiling`: a block
// that overflowed, or went to NaN, measured nothing real.
inline bool audio_in_range(std::span<const float> samples, float ceiling = 64.0f) {
    for (const float s : samples)
        if (!std::isfinite(s) || std::fabs(s) > ceiling) return false;
    return true;
}

// Seeded white noise in [-0.5, 0.5): the level of a loud but real signal.
inline void fill_noise(std::span<float> samples, std::uint32_t seed = 1) {
    std::uint32_t x = seed == 0 ? 1 : seed;
    for (float& s : samples) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s = static_cast<float>(x) / 4294967296.0f - 0.5f;
    }
}

// Seeded random bytes standing in for recordings where only their size
// matters (hashing, packing): like real recordings, they hardly compress.
inline std::vector<std::uint8_t> noise_bytes(std::size_t bytes, unsigned seed) {
    std::vector<std::uint8_t> out(bytes);
    std::mt19937_64 random(seed);
    for (std::size_t i = 0; i + 8 <= out.size(); i += 8) {
        const std::uint64_t word = random();
        for (int b = 0; b < 8; ++b) out[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
    }
    return out;
}

// A byte count from the environment variable `name`, else `fallback`.
inline std::size_t bytes_setting(const char* name, std::size_t fallback) {
    if (const char* text = std::getenv(name)) return std::strtoull(text, nullptr, 10);
    return fallback;
}

}  // namespace morvalet::bench
