// Throughput of hashing, cutting and storing over one seeded 1 GiB buffer,
// beside the outside b3sum on the same bytes (run single-threaded).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/fastcdc/fastcdc.hpp"
#include "storage/store.hpp"

namespace {

namespace fs = std::filesystem;
using namespace morvalet;

constexpr std::size_t buffer_size = std::size_t{1} << 30;

// Builds the buffer once, on the first call, as a function-local static, and then hands the same
// vector to every benchmark. The fixed seed makes every run see the same bytes. Each benchmark
// calls this before its timed loop, so the fill is never timed.
const std::vector<std::uint8_t>& recording() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> v(buffer_size);
        std::mt19937_64 rng(20261215);
        // Each step copies one 64-bit draw into eight bytes in native byte order.
        for (std::size_t i = 0; i < v.size(); i += 8) {
            const std::uint64_t r = rng();
            std::memcpy(v.data() + i, &r, 8);
        }
        return v;
    }();
    return bytes;
}

// Throughput is iterations times the whole buffer, so bytes per second in every benchmark is
// measured over the same 1 GiB. For example, 3 iterations report 3 GiB.
void set_bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(buffer_size));
}

// The form is picked by number through state.range(0), which DenseRange(0, 3) runs over. A number
// this processor cannot run is reported as skipped instead of timed.
void blake3_form(benchmark::State& state) {
    const auto& data = recording();
    const auto forms = blake3::available_forms();
    const auto form = blake3::Form(state.range(0));
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) {
        state.SkipWithError("this processor lacks the form");
        return;
    }
    state.SetLabel(std::string(blake3::form_name(form)));
    // DoNotOptimize keeps the hash's result alive, so the call is not dropped as unused.
    for (auto _ : state) benchmark::DoNotOptimize(blake3::hash(form, data.data(), data.size()));
    set_bytes(state);
}

// b3sum reading the file through a memory map is much slower here than
// reading it plainly, so both forms are timed and the project's hashing is
// set beside the faster one.
double time_b3sum(const std::vector<std::string>& arguments, int runs) {
    // best stays 0 until the first run that succeeds. The result is the shortest time over the
    // runs, or -1 as soon as any run fails; with runs at 0 the result is 0.
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        const auto run = morvalet::bench::run_program(arguments, "/dev/null");
        if (!run.succeeded) return -1;
        if (best == 0 || run.seconds < best) best = run.seconds;
    }
    return best;
}

// Writes the buffer to a file, under /dev/shm when it exists so that a disk plays less part. It
// times b3sum once with a memory map and once without, then times only the faster command in each
// iteration.
void b3sum_single_thread(benchmark::State& state) {
    const auto& data = recording();
    const char* tmp = std::getenv("TMPDIR");
    const fs::path path = fs::path(fs::exists("/dev/shm") ? "/dev/shm" : (tmp ? tmp : "/tmp")) /
                          ("store-bench-" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
    const std::vector<std::string> mapped = {"b3sum", "--num-threads", "1", "--no-names", path.string()};
    std::vector<std::string> read = mapped;
    // Inserting after element 0 keeps the path last: {"b3sum", "--no-mmap", "--num-threads", "1",
    // "--no-names", path}.
    read.insert(read.begin() + 1, "--no-mmap");
    const double mapped_s = time_b3sum(mapped, 1), read_s = time_b3sum(read, 1);
    if (mapped_s < 0 || read_s < 0) {
        fs::remove(path);
        state.SkipWithError("b3sum could not be run");
        return;
    }
    // A tie goes to the plain read.
    const bool plain_read = read_s <= mapped_s;
    const std::vector<std::string>& faster = plain_read ? read : mapped;
    for (auto _ : state) {
        const auto run = morvalet::bench::run_program(faster, "/dev/null");
        if (!run.succeeded) {
            state.SkipWithError("b3sum failed");
            break;
        }
        // The benchmark is registered with UseManualTime, so the seconds run_program reports stand
        // in for the loop's own timing.
        state.SetIterationTime(run.seconds);
    }
    fs::remove(path);
    // Both probe times are kept as counters in milliseconds, so the slower way can still be seen
    // in the report.
    state.counters["mmap_ms"] = mapped_s * 1000;
    state.counters["no_mmap_ms"] = read_s * 1000;
    // The label names the outside command next to "blake3_form/N", where N is the project's best
    // form. That is the name of the blake3_form instance to compare it with.
    state.SetLabel(morvalet::bench::outside_label(plain_read ? "b3sum --no-mmap" : "b3sum", "blake3_form/" +
                       std::to_string(static_cast<int>(blake3::best_form()))));
    set_bytes(state);
}

// Walks the buffer from cut to cut. find_cut gives the length of the next chunk starting at `at`,
// and the loop only ends because that length is positive for a nonempty span.
void fastcdc_cut(benchmark::State& state) {
    const auto& data = recording();
    std::size_t chunks = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter holds the chunk count of a single pass and not a
        // running total.
        chunks = 0;
        for (std::size_t at = 0; at < data.size(); ++chunks)
            at += fastcdc::find_cut({data.data() + at, data.size() - at});
        benchmark::DoNotOptimize(chunks);
    }
    state.counters["chunks"] = static_cast<double>(chunks);
    set_bytes(state);
}

// What storing a file costs the processor: cut, hash each chunk, hash the
// whole file along the way.
void chunk_and_hash(benchmark::State& state) {
    const auto& data = recording();
    for (auto _ : state) {
        // The whole-file hasher is fed the same spans as the chunk hashes, in order, so together
        // they cover the buffer exactly once.
        blake3::Hasher whole;
        for (std::size_t at = 0; at < data.size();) {
            const std::size_t cut = fastcdc::find_cut({data.data() + at, data.size() - at});
            benchmark::DoNotOptimize(blake3::hash(data.data() + at, cut));
            whole.update(data.data() + at, cut);
            at += cut;
        }
        benchmark::DoNotOptimize(whole.finalize());
    }
    set_bytes(state);
}

void store_write_file(benchmark::State& state) {
    const auto& data = recording();
    const char* tmp = std::getenv("TMPDIR");
    // Unlike the b3sum benchmark, the store lives under TMPDIR or /tmp, never under /dev/shm.
    const fs::path root =
        fs::path(tmp ? tmp : "/tmp") / ("store-bench-store-" + std::to_string(::getpid()));
    // Clears whatever an earlier run with the same process id left behind.
    fs::remove_all(root);
    int run = 0;
    for (auto _ : state) {
        // Opening a store is kept out of the timed part; only write_bytes is measured.
        state.PauseTiming();
        // A store of its own each run, all removed at the end: the file
        // system is slow to hand out again the inodes of many files it has
        // just removed.
        auto store = store::Store::open(root / std::to_string(run++));
        state.ResumeTiming();
        // A store that fails to open, or a write that fails, ends the benchmark with an error
        // instead of timing a partial result.
        if (!store || !store->write_bytes(data)) {
            state.SkipWithError("the store could not be written");
            break;
        }
    }
    // Removes every per-run store at once, after timing has ended.
    fs::remove_all(root);
    set_bytes(state);
}

// Four instances, forms 0 to 3. The iteration counts are kept small because each pass covers the
// whole 1 GiB.
BENCHMARK(blake3_form)->DenseRange(0, 3)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(b3sum_single_thread)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(fastcdc_cut)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(chunk_and_hash)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(store_write_file)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
