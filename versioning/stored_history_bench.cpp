// Loading a long stored history, and saving it again after one edit.
//
// The project: the long history of long_history_for_benchmarks.hpp. Loading
// reads every transaction and
// replays only those after the checkpoint; a save after one edit writes one
// transaction, the segments, the head and the reference.
//
// The store is made in memory (/dev/shm) and copied to the disk (the
// temporary folder), and loading is timed from each on one core and on up to
// four; `cat` reading every file of the store in the same run is the floor
// the store's reading is set beside.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "model/project.hpp"
#include "storage/store.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/load_history.hpp"
#include "versioning/long_history_for_benchmarks.hpp"
#include "versioning/materialize.hpp"
#include "versioning/write_history.hpp"

namespace morvalet::versioning {
namespace {

namespace fs = std::filesystem;

using long_history::creator;
using long_history::journal_length;
using long_history::rename;
using long_history::stamp_of;

struct StoredProject {
    fs::path root;
    std::optional<store::Store> store;
    ContentHash head;
};

// Removes the benchmark's stores when the program ends: each holds some
// 200,000 files, in memory where /dev/shm is used.
struct RemovedAtExit {
    fs::path root;
    ~RemovedAtExit() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

fs::path made_folder(const fs::path& under) {
    std::string pattern = under / "history-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// Made once: writing 100000 objects takes longer than any measurement.
StoredProject& stored_project() {
    static StoredProject project = [] {
        StoredProject made;
        made.root = made_folder(fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path());
        ::setenv("XDG_RUNTIME_DIR", made.root.c_str(), 1);
        made.store.emplace(*store::Store::open(made.root / "store"));

        const History history = long_history::long_history();
        made.head = *write_whole_history(history, *made.store, "project");
        return made;
    }();
    static const RemovedAtExit removed{project.root};
    return project;
}

// The same store copied file by file into the temporary folder, which is on
// the disk here; its files are then in the page cache, as a project's are
// when it was just saved or opened before.
StoredProject& stored_project_on_disk() {
    static StoredProject project = [] {
        const StoredProject& in_memory = stored_project();
        StoredProject made;
        made.root = made_folder(fs::temp_directory_path());
        fs::copy(in_memory.root / "store", made.root / "store", fs::copy_options::recursive);
        made.store.emplace(*store::Store::open(made.root / "store"));
        made.head = in_memory.head;
        return made;
    }();
    static const RemovedAtExit removed{project.root};
    return project;
}

StoredProject& stored_project(const benchmark::State& state) {
    return state.range(0) == 0 ? stored_project() : stored_project_on_disk();
}

using morvalet::bench::OnCores;

std::int64_t machine_cores() { return static_cast<std::int64_t>(std::thread::hardware_concurrency()); }

// Rows: where the store is (0 memory, 1 disk), how many cores may be used:
// one, four, and every core of the machine where it has more.
void store_rows(benchmark::internal::Benchmark* b) {
    b->ArgNames({"disk", "cores"});
    std::vector<std::int64_t> core_counts = {1, 4};
    const std::int64_t all = machine_cores();
    if (all > 4) core_counts.push_back(all);
    for (int disk : {0, 1})
        for (const std::int64_t cores : core_counts) b->Args({disk, cores});
}

// Loading is held to a goal on one core and on every core of a machine with
// more than four: the row's mean wall seconds per load, beside the goal.
void hold_to_goal(benchmark::State& state, double seconds) {
    const std::int64_t cores = state.range(1);
    const char* goal = cores == 1 ? "0.5" : cores == machine_cores() && cores > 4 ? "0.15" : nullptr;
    if (!goal) return;
    const auto loads = std::max<benchmark::IterationCount>(state.iterations(), 1);
    state.counters["seconds"] = seconds / static_cast<double>(loads);
    state.SetLabel(morvalet::bench::goal_label("seconds", "<=", goal));
}

void BM_LoadHistory(benchmark::State& state) {
    StoredProject& project = stored_project(state);
    const OnCores cores(state.range(1));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            auto history = load_history(*project.store, project.head, creator);
            if (!history) state.SkipWithError(describe(history.error()).c_str());
            benchmark::DoNotOptimize(history);
        }
        // Freeing the history is timed too, as it is in the row's own figure.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    hold_to_goal(state, seconds);
}
BENCHMARK(BM_LoadHistory)->Apply(store_rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The store reading alone: head, segments, every transaction, the checkpoint.
void BM_ReadStoredParts(benchmark::State& state) {
    StoredProject& project = stored_project(state);
    const OnCores cores(state.range(1));
    for (auto _ : state) {
        auto parts = load_stored_parts(*project.store, project.head);
        if (!parts) state.SkipWithError(describe(parts.error()).c_str());
        benchmark::DoNotOptimize(parts);
    }
}
BENCHMARK(BM_ReadStoredParts)->Apply(store_rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The part of loading that runs on one thread whatever the cores: the
// stored parts, read beforehand, assembled into the history (the song
// rebuilt from the checkpoint, the line's own copy of the journal, its
// divergences), then freed, as the load's own figure frees it.
void BM_AssembleReadParts(benchmark::State& state) {
    StoredProject& project = stored_project();
    const auto read = load_stored_parts(*project.store, project.head);
    if (!read) {
        state.SkipWithError(describe(read.error()).c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        LoadedParts parts = *read;
        state.ResumeTiming();
        auto history = assemble_history(std::move(parts.stored), creator, std::move(parts.head.main),
                                        std::move(parts.head.idea_events), std::move(parts.head.joined_ideas),
                                        std::move(parts.head.version_events));
        if (!history) state.SkipWithError("the history does not hold together");
        benchmark::DoNotOptimize(history);
    }
}
BENCHMARK(BM_AssembleReadParts)->Unit(benchmark::kMillisecond)->Iterations(3);

// The file calls alone, the floor under reading the journal: for every
// transaction the open, read and close of its chunk list and of its chunk,
// made one at a time on each of `cores` threads, with nothing parsed,
// hashed or kept. What loading costs above this is its own.
void BM_FileCallsAlone(benchmark::State& state) {
    StoredProject& project = stored_project(state);
    const std::int64_t cores = state.range(1);
    const OnCores on(cores);
    auto head = read_head(*project.store, project.head);
    if (!head) {
        state.SkipWithError(describe(head.error()).c_str());
        return;
    }
    std::vector<std::string> names;
    names.reserve(head->transactions.size());
    for (const auto& hash : head->transactions) {
        const std::string digits = units::content_hash_to_hex(hash);
        names.push_back(digits.substr(0, 2) + "/" + digits);
    }
    const int lists = ::open((project.store->root() / "chunk-lists").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int chunks = ::open((project.store->root() / "chunks").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::atomic<bool> failed{false};
    const auto read_share = [&](std::size_t from, std::size_t to) {
        std::vector<char> room(1 << 16);
        for (std::size_t i = from; i < to; ++i) {
            for (const int folder : {lists, chunks}) {
                const int fd = ::openat(folder, names[i].c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0 || ::read(fd, room.data(), room.size()) <= 0) failed = true;
                if (fd >= 0) ::close(fd);
            }
        }
    };
    for (auto _ : state) {
        std::vector<std::jthread> threads;
        const std::size_t n = names.size();
        const auto share = static_cast<std::size_t>(cores);
        for (std::size_t t = 1; t < share; ++t) threads.emplace_back(read_share, n * t / share, n * (t + 1) / share);
        read_share(0, n / share);
    }
    ::close(lists);
    ::close(chunks);
    if (failed) state.SkipWithError("a transaction's file could not be read");
    state.counters["files"] = static_cast<double>(2 * names.size());
}
BENCHMARK(BM_FileCallsAlone)->Apply(store_rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// `cat` reading every file of the same store (each transaction's chunk list
// and chunk, the segments, the head, the checkpoint), one process at a time
// as xargs starts them. Once: cat maps and unmaps a buffer for every file,
// which costs it far longer than loading takes.
void BM_CatEveryObject(benchmark::State& state) {
    StoredProject& project = stored_project(state);
    const std::vector<std::string> command = {
        "sh", "-c", "find \"$1\" -type f -print0 | xargs -0 cat", "sh", project.store->root().string()};
    for (auto _ : state) {
        const auto run = morvalet::bench::run_program(command, "/dev/null");
        if (!run.succeeded) {
            state.SkipWithError("cat could not read the store");
            break;
        }
        state.SetIterationTime(run.seconds);
    }
    state.SetLabel(morvalet::bench::outside_label(
        "cat", "BM_ReadStoredParts/disk:" + std::to_string(state.range(0)) + "/cores:1"));
}
BENCHMARK(BM_CatEveryObject)
    ->ArgNames({"disk"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Counts the objects a save writes.
class CountingStore final : public HistoryStore {
public:
    explicit CountingStore(const store::Store& store) : store_(store) {}
    store::Result<ContentHash> write_bytes(std::span<const std::uint8_t> bytes) override {
        ++objects;
        return store_.write_bytes(bytes);
    }
    store::Status write_reference(const store::ReferenceName& name, const std::set<ContentHash>& hashes) override {
        return store_.write_reference(name, hashes);
    }
    std::size_t objects = 0;

private:
    const store::Store& store_;
};

void BM_SaveAfterOneEdit(benchmark::State& state) {
    StoredProject& project = stored_project();
    auto loaded = load_history(*project.store, project.head, creator);
    if (!loaded) {
        state.SkipWithError(describe(loaded.error()).c_str());
        return;
    }
    History history = std::move(*loaded);
    StoredObjects stored;
    CountingStore counting(*project.store);
    (void)write_history(prepare_write(history, stored), counting, "project", stored);
    std::size_t next = journal_length;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        commands::raise_covers(history.main.covers, stamp_of(next));
        add_to_journal(history.stored, rename(next++));
        counting.objects = 0;
        state.ResumeTiming();
        auto head = write_history(prepare_write(history, stored), counting, "project", stored);
        if (!head) state.SkipWithError(describe(head.error()).c_str());
        objects = counting.objects;
    }
    state.counters["objects_written"] = static_cast<double>(objects);
}
BENCHMARK(BM_SaveAfterOneEdit)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace morvalet::versioning
