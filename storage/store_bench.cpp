// Throughput of hashing, cutting and storing over one seeded 1 GiB buffer,
// beside the outside b3sum on the same bytes (run single-threaded).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "platform/blake3/blake3.hpp"
#include "platform/fastcdc/fastcdc.hpp"
#include "storage/store.hpp"

namespace {

namespace fs = std::filesystem;
using namespace morvalet;

constexpr std::size_t buffer_size = std::size_t{1} << 30;

const std::vector<std::uint8_t>& recording() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> v(buffer_size);
        std::mt19937_64 rng(20261215);
        for (std::size_t i = 0; i < v.size(); i += 8) {
            const std::uint64_t r = rng();
            std::memcpy(v.data() + i, &r, 8);
        }
        return v;
    }();
    return bytes;
}

void set_bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(buffer_size));
}

void blake3_form(benchmark::State& state) {
    const auto& data = recording();
    const auto forms = blake3::available_forms();
    const auto form = blake3::Form(state.range(0));
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) {
        state.SkipWithError("this processor lacks the form");
        return;
    }
    state.SetLabel(std::string(blake3::form_name(form)));
    for (auto _ : state) benchmark::DoNotOptimize(blake3::hash(form, data.data(), data.size()));
    set_bytes(state);
}

void b3sum_single_thread(benchmark::State& state) {
    const auto& data = recording();
    const char* tmp = std::getenv("TMPDIR");
    const fs::path path = fs::path(fs::exists("/dev/shm") ? "/dev/shm" : (tmp ? tmp : "/tmp")) /
                          ("store-bench-" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
    const std::string command = "b3sum --num-threads 1 --no-names " + path.string();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) {
            state.SkipWithError("b3sum could not be started");
            break;
        }
        char line[128];
        benchmark::DoNotOptimize(std::fgets(line, sizeof line, p));
        if (::pclose(p) != 0) {
            state.SkipWithError("b3sum failed");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    fs::remove(path);
    set_bytes(state);
}

void fastcdc_cut(benchmark::State& state) {
    const auto& data = recording();
    std::size_t chunks = 0;
    for (auto _ : state) {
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
    const fs::path root =
        fs::path(tmp ? tmp : "/tmp") / ("store-bench-store-" + std::to_string(::getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(root);
        auto store = store::Store::open(root);
        state.ResumeTiming();
        if (!store || !store->write_bytes(data)) {
            state.SkipWithError("the store could not be written");
            break;
        }
    }
    fs::remove_all(root);
    set_bytes(state);
}

BENCHMARK(blake3_form)->DenseRange(0, 3)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(b3sum_single_thread)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(fastcdc_cut)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(chunk_and_hash)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(store_write_file)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
