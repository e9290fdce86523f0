// A block through a real host serving the test gain. The round trip times
// one block from the studio raising word 4 to the host's word 5 reaching
// it, blocks back to back. The studio and host rows pace the blocks as live
// playback does, so that the host falls asleep between them, and give each
// side's own cost per block; the idle row gives what a loaded host that is
// sent nothing costs.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <linux/futex.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "platform/process/process.hpp"
#include "plugins/protocol/protocol.hpp"
#include "plugins/protocol/region.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::plugin_host {
namespace {

namespace words = bridge::region_words;
using Clock = std::chrono::steady_clock;

bool read_line(int fd) {
    char c = 0;
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 20'000) <= 0 || ::read(fd, &c, 1) != 1) return false;
        if (c == '\n') return true;
    }
}

// The processor time of every thread of a process, in nanoseconds, from
// the scheduler's own account (finer than the ticks of /proc/<pid>/stat).
double process_cpu_ns(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = ::opendir(tasks.c_str());
    if (folder == nullptr) return 0;
    double total = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        const std::string path = tasks + "/" + entry->d_name + "/schedstat";
        if (std::FILE* file = std::fopen(path.c_str(), "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(file, "%llu", &ns) == 1) total += static_cast<double>(ns);
            std::fclose(file);
        }
    }
    ::closedir(folder);
    return total;
}

// The scheduler's account of one thread of the host, found by its name.
class ThreadClock {
public:
    ThreadClock(pid_t pid, std::string_view name) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* folder = ::opendir(tasks.c_str());
        if (folder == nullptr) return;
        while (const dirent* entry = ::readdir(folder)) {
            if (entry->d_name[0] == '.') continue;
            const std::string task = tasks + "/" + entry->d_name;
            char comm[64] = {};
            if (std::FILE* file = std::fopen((task + "/comm").c_str(), "r")) {
                if (std::fgets(comm, sizeof comm, file) == nullptr) comm[0] = '\0';
                std::fclose(file);
            }
            if (std::string_view(comm).substr(0, name.size()) == name)
                fd_ = ::open((task + "/schedstat").c_str(), O_RDONLY | O_CLOEXEC);
        }
        ::closedir(folder);
    }
    ~ThreadClock() {
        if (fd_ >= 0) ::close(fd_);
    }
    ThreadClock(const ThreadClock&) = delete;
    ThreadClock& operator=(const ThreadClock&) = delete;
    bool found() const { return fd_ >= 0; }
    double ns() const {
        char text[128] = {};
        if (::pread(fd_, text, sizeof text - 1, 0) <= 0) return 0;
        return std::strtod(text, nullptr);
    }

private:
    int fd_ = -1;
};

double thread_cpu_ns() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// With two processors or more to run on, the studio's thread keeps the
// first and the host the second, as an audio thread and a host would sit
// on a machine with cores to spare; the studio's own mask comes back after.
struct SplitCores {
    cpu_set_t before{};
    bool split = false;
    int host_core = -1;

    SplitCores() {
        if (::sched_getaffinity(0, sizeof before, &before) != 0 || CPU_COUNT(&before) < 2) return;
        int first = -1;
        for (int cpu = 0; cpu < CPU_SETSIZE && host_core < 0; ++cpu) {
            if (!CPU_ISSET(cpu, &before)) continue;
            if (first < 0) first = cpu; else host_core = cpu;
        }
        cpu_set_t studio{};
        CPU_SET(first, &studio);
        split = ::sched_setaffinity(0, sizeof studio, &studio) == 0;
    }
    void place_host(pid_t pid) const {
        if (!split) return;
        cpu_set_t host{};
        CPU_SET(host_core, &host);
        (void)::sched_setaffinity(pid, sizeof host, &host);
    }
    ~SplitCores() {
        if (split) (void)::sched_setaffinity(0, sizeof before, &before);
    }
};

// The host started and serving the gain over a region of `n`-frame blocks.
struct ServingHost {
    std::optional<bridge::Region> region;
    process::Child child;
    base::UniqueFd input, output;

    bool start(std::uint32_t n, const SplitCores* cores = nullptr) {
        auto made = bridge::Region::create(n, n);
        auto started = process::Child::start({MORVALET_PLUGIN_HOST_PROGRAM, {"run"}, process::Input::piped, true, false});
        if (!made || !started) return false;
        region.emplace(std::move(*made));
        child = std::move(*started);
        input = child.take_input();
        output = child.take_output();
        // Before the load, so that the audio thread starts on the same core.
        if (cores != nullptr) cores->place_host(child.pid());
        const protocol::Request load{protocol::Request::Load{
            protocol::PluginFormat::clap, std::string(MORVALET_TEST_CLAP_FOLDER) + "/test-plugins.clap",
            "org.morvalet.test.gain", 48000.0, n, region->path()}};
        (void)process::write_all(input.get(), protocol::write_request(load).value());
        if (!read_line(output.get())) return false;
        while (words::load(region->words(), words::state) != words::serving)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        return true;
    }
    ~ServingHost() {
        if (!input) return;
        (void)process::write_all(input.get(), "\"quit\"\n");
        input = base::UniqueFd();
        (void)child.wait();
    }
    std::uint64_t word(words::Word which) const { return words::load(region->words(), which); }
    void wait_for_host() const {
        const std::uint64_t sent = word(words::studio_position);
        while (word(words::host_position) < sent) {
        }
    }
};

double median(std::vector<double>& values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What reading this thread's processor clock twice costs.
double thread_clock_cost() {
    std::vector<double> costs;
    for (int i = 0; i < 101; ++i) {
        const double a = thread_cpu_ns();
        costs.push_back(thread_cpu_ns() - a);
    }
    return median(costs);
}

void round_trip(benchmark::State& state) {
    const auto n = static_cast<std::uint32_t>(state.range(0));
    ServingHost host;
    if (!host.start(n)) {
        state.SkipWithError("the host did not load the gain");
        return;
    }
    std::vector<float> left(n, 0.25f), right(n, -0.25f);
    std::vector<double> trips;
    std::uint64_t chunks = 0;
    const std::uint64_t host_time_before = host.word(words::host_time);
    for (auto _ : state) {
        const auto start = Clock::now();
        auto outcome = host.region->exchange_block(left, right, std::nullopt, std::chrono::seconds(1), false, false);
        benchmark::DoNotOptimize(outcome);
        host.wait_for_host();
        trips.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        ++chunks;
    }
    if (!trips.empty()) {
        state.counters["p99_us"] = (std::sort(trips.begin(), trips.end()),
                                    trips[std::min(trips.size() - 1, trips.size() * 99 / 100)]);
        state.counters["median_us"] = median(trips);
        state.counters["plugin_us"] = static_cast<double>(host.word(words::host_time) - host_time_before) / 1000.0 /
                                      static_cast<double>(chunks);
        state.counters["bridge_us"] = state.counters["median_us"] - state.counters["plugin_us"];
    }
    state.counters["late"] = static_cast<double>(host.word(words::late_blocks));
}
BENCHMARK(round_trip)->Arg(64)->Arg(128)->Arg(256)->Iterations(20000);

// Blocks as an offline render sends them: back to back, each handed over
// once the host is done with the one before, with `work` microseconds of
// the studio's own rendering between them. What a block costs beyond the
// plug-in's own work and the studio's is the bridge's: its waits and wakes.
void offline_blocks(benchmark::State& state) {
    constexpr std::uint32_t n = 1024;
    const auto work = std::chrono::microseconds(state.range(0));
    const SplitCores cores;
    ServingHost host;
    if (!host.start(n, &cores)) return state.SkipWithError("the host did not load the gain");
    std::vector<float> left(n, 0.25f), right(n, -0.25f);
    const std::uint64_t host_time_before = host.word(words::host_time);
    std::uint64_t blocks = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        const auto busy_until = Clock::now() + work;
        while (Clock::now() < busy_until) {
        }
        auto outcome = host.region->exchange_block(left, right, std::nullopt, std::chrono::seconds(10), false, false);
        benchmark::DoNotOptimize(outcome);
        ++blocks;
    }
    const double wall_us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (blocks == 0) return;
    const double per_block = wall_us / static_cast<double>(blocks);
    const double plugin_us =
        static_cast<double>(host.word(words::host_time) - host_time_before) / 1000.0 / static_cast<double>(blocks);
    state.counters["block_us"] = per_block;
    state.counters["plugin_us"] = plugin_us;
    state.counters["bridge_us"] = per_block - std::max(plugin_us, static_cast<double>(work.count()));
    state.counters["late"] = static_cast<double>(host.word(words::late_blocks));
    state.SetLabel(bench::goal_label("bridge_us", "<=", "10"));
}
BENCHMARK(offline_blocks)->Arg(0)->Arg(20)->Arg(100)->Iterations(5000);

// Blocks paced as live playback sends them: after each one comes back the
// studio rests long enough for the host to go to sleep, so every block pays
// the wake-up. The studio's cost is its thread's processor time in
// exchange_block (less what reading the clock costs) when the output it
// needs is already there, so that it waits for nothing. The host's is the
// processor time of its audio thread from one block to the next (woken,
// serving, sleeping again) less the plug-in's own, and beside it the whole
// process's time per block, its other threads included. Medians, so that
// a block another program's work on the core slowed does not count.
struct PacedCosts {
    double studio_us = 0, host_us = 0, plugin_us = 0, process_us = 0;
};

std::optional<PacedCosts> paced_blocks(benchmark::State& state) {
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const SplitCores cores;
    ServingHost host;
    if (!host.start(n, &cores)) return std::nullopt;
    std::vector<float> left(n, 0.25f), right(n, -0.25f);
    const double clock_cost = thread_clock_cost();
    const ThreadClock audio(host.child.pid(), "plugin audio");
    if (!audio.found()) return std::nullopt;
    std::vector<double> studio, served, plugin;
    studio.reserve(static_cast<std::size_t>(state.max_iterations));
    served.reserve(static_cast<std::size_t>(state.max_iterations));
    plugin.reserve(static_cast<std::size_t>(state.max_iterations));
    const std::uint64_t host_time_before = host.word(words::host_time);
    const double cpu_before = process_cpu_ns(host.child.pid());
    std::uint64_t blocks = 0;
    double audio_last = -1, plugin_last = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double audio_now = audio.ns();
        const auto plugin_now = static_cast<double>(host.word(words::host_time));
        if (audio_last >= 0) {
            served.push_back((audio_now - audio_last) / 1000.0);
            plugin.push_back((plugin_now - plugin_last) / 1000.0);
        }
        audio_last = audio_now;
        plugin_last = plugin_now;
        const double start = thread_cpu_ns();
        auto outcome = host.region->exchange_block(left, right, std::nullopt, std::chrono::seconds(1), false, false);
        studio.push_back((thread_cpu_ns() - start - clock_cost) / 1000.0);
        benchmark::DoNotOptimize(outcome);
        host.wait_for_host();
        ++blocks;
    }
    if (blocks == 0) return std::nullopt;
    PacedCosts costs;
    costs.studio_us = median(studio);
    const double per_block = static_cast<double>(blocks) * 1000.0;
    const double plugin_mean = static_cast<double>(host.word(words::host_time) - host_time_before) / per_block;
    costs.process_us = (process_cpu_ns(host.child.pid()) - cpu_before) / per_block - plugin_mean;
    std::vector<double> beyond(served.size());
    for (std::size_t i = 0; i < served.size(); ++i) beyond[i] = served[i] - plugin[i];
    costs.host_us = median(beyond);
    costs.plugin_us = median(plugin);
    state.counters["late"] = static_cast<double>(host.word(words::late_blocks));
    return costs;
}

void studio_side(benchmark::State& state) {
    const auto costs = paced_blocks(state);
    if (!costs) return state.SkipWithError("the host did not load the gain");
    state.counters["studio_us"] = costs->studio_us;
    state.SetLabel(bench::goal_label("studio_us", "<=", "5"));
}
BENCHMARK(studio_side)->Arg(64)->Arg(256)->Iterations(5000);

void host_side(benchmark::State& state) {
    const auto costs = paced_blocks(state);
    if (!costs) return state.SkipWithError("the host did not load the gain");
    state.counters["host_us"] = costs->host_us;
    state.counters["plugin_us"] = costs->plugin_us;
    state.counters["process_us"] = costs->process_us;
    state.SetLabel(bench::goal_label("host_us", "<=", "10"));
}
BENCHMARK(host_side)->Arg(64)->Arg(256)->Iterations(5000);

// A loaded host that is sent no block: its share of one core over a few
// seconds of wall time.
void idle_instance(benchmark::State& state) {
    const SplitCores cores;
    ServingHost host;
    if (!host.start(256, &cores)) return state.SkipWithError("the host did not load the gain");
    double share = 0;
    for (auto _ : state) {
        const double before = process_cpu_ns(host.child.pid());
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double wall = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        share = (process_cpu_ns(host.child.pid()) - before) / wall * 100.0;
    }
    state.counters["idle_percent"] = share;
    state.SetLabel(bench::goal_label("idle_percent", "<=", "0.05"));
}
BENCHMARK(idle_instance)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor under the paced rows: what the kernel alone costs to hand a
// word to another process asleep on a shared futex, as the studio hands a
// block to a sleeping host. `wake_us` is the waker's processor time in the
// wake, `sleeper_us` the sleeper's time per round (woken, back to sleep);
// the paced rows' figures less these are the bridge's own work.
void futex_floor(benchmark::State& state) {
    const SplitCores cores;
    void* shared = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return state.SkipWithError("no shared page");
    auto* word = static_cast<std::uint32_t*>(shared);        // raised by the waker
    auto* seen = static_cast<std::uint32_t*>(shared) + 16;   // raised by the sleeper
    const auto load = [](std::uint32_t* at) { return std::atomic_ref<std::uint32_t>(*at).load(); };
    const pid_t sleeper = ::fork();
    if (sleeper == 0) {
        for (std::uint32_t last = 0;;) {
            while (load(word) == last) ::syscall(SYS_futex, word, FUTEX_WAIT, last, nullptr, nullptr, 0);
            last = load(word);
            std::atomic_ref<std::uint32_t>(*seen).store(last);
            if (last == ~std::uint32_t{0}) ::_exit(0);
        }
    }
    cores.place_host(sleeper);
    const ThreadClock sleeping(sleeper, "plugins_host_be");
    const double clock_cost = thread_clock_cost();
    std::vector<double> wakes, rounds;
    std::uint32_t sent = 0;
    double sleeper_last = -1;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double sleeper_now = sleeping.found() ? sleeping.ns() : 0;
        if (sleeper_last >= 0) rounds.push_back((sleeper_now - sleeper_last) / 1000.0);
        sleeper_last = sleeper_now;
        const double start = thread_cpu_ns();
        std::atomic_ref<std::uint32_t>(*word).store(++sent);
        ::syscall(SYS_futex, word, FUTEX_WAKE, 1, nullptr, nullptr, 0);
        wakes.push_back((thread_cpu_ns() - start - clock_cost) / 1000.0);
        while (load(seen) != sent) {
        }
    }
    std::atomic_ref<std::uint32_t>(*word).store(~std::uint32_t{0});
    ::syscall(SYS_futex, word, FUTEX_WAKE, 1, nullptr, nullptr, 0);
    ::waitpid(sleeper, nullptr, 0);
    ::munmap(shared, 4096);
    state.counters["wake_us"] = median(wakes);
    state.counters["sleeper_us"] = median(rounds);
}
BENCHMARK(futex_floor)->Iterations(5000);

}  // namespace
}  // namespace morvalet::plugin_host
