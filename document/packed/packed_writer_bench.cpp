// Packing a project holding recordings with write_packed_project, beside the
// shell pipeline `tar -cf - objects | zstd -1 -T1` over the same store
// folder in the same run; both report bytes per second of recordings.
//
// The size of the recordings is MORVALET_PACK_BENCH_BYTES, 64 MiB unless
// given; the figure to compare is taken with 1 GiB:
//   MORVALET_PACK_BENCH_BYTES=1073741824 build/release/document/document_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "document/packed/pack_project.hpp"
#include "document/project/project_fixture_for_tests.hpp"
#include "document/temporary_folder_for_tests.hpp"

namespace morvalet::document {
namespace {

std::size_t recording_bytes() {
    if (const char* text = std::getenv("MORVALET_PACK_BENCH_BYTES"))
        return std::strtoull(text, nullptr, 10);
    return std::size_t{64} << 20;
}

// 16-bit stereo that sounds like something: a few tones and some noise, so
// that it compresses about as badly as real recordings do.
std::vector<std::uint8_t> recording(std::size_t bytes, unsigned seed) {
    std::vector<std::uint8_t> out(bytes & ~std::size_t{3});
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, 600.0f);
    for (std::size_t frame = 0; frame * 4 < out.size(); ++frame) {
        float t = static_cast<float>(frame) / 48000.0f;
        float value = 8000.0f * std::sin(2.0f * 3.14159265f * 220.0f * t) +
                      3000.0f * std::sin(2.0f * 3.14159265f * 331.0f * t) + noise(random);
        auto sample = static_cast<std::int16_t>(std::clamp(value, -32768.0f, 32767.0f));
        for (int channel = 0; channel < 2; ++channel) {
            out[frame * 4 + channel * 2] = static_cast<std::uint8_t>(sample);
            out[frame * 4 + channel * 2 + 1] = static_cast<std::uint8_t>(sample >> 8);
        }
    }
    return out;
}

// A project folder whose history has one clip per recording.
struct Project {
    testing::TemporaryFolder folder;
    std::optional<store::Store> store;
    std::optional<testing::FixtureProject> made;
    std::size_t bytes = 0;

    Project() {
        std::filesystem::create_directories(folder / "run");
        ::setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
        store = *store::Store::open(folder / "Song" / "objects");
        // Recordings of 64 MiB each, as a long take would be, written one at
        // a time so that only one is held in memory.
        const std::size_t each = std::size_t{64} << 20;
        std::vector<units::ContentHash> recordings;
        for (unsigned i = 0; bytes < recording_bytes(); ++i) {
            auto take = recording(std::min(each, recording_bytes() - bytes), i);
            if (take.empty()) break;
            recordings.push_back(*store->write_bytes(take));
            bytes += take.size();
        }
        made = testing::make_project_over(folder / "Song", std::move(recordings), 3);
    }
};

Project& project() {
    static Project p;
    return p;
}

void BM_write_packed_project(benchmark::State& state) {
    auto& p = project();
    auto target = p.folder / "Song.pack";
    for (auto _ : state) {
        auto packed = write_packed_project(*p.store, p.made->head, target);
        if (!packed) state.SkipWithError(packed.error().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.bytes));
    state.counters["packed_MiB"] = static_cast<double>(std::filesystem::file_size(target)) / (1 << 20);
}

void BM_tar_and_zstd_pipeline(benchmark::State& state) {
    auto& p = project();
    auto command = "cd '" + (p.folder / "Song").native() +
                   "' && tar -cf - objects | zstd -q -1 -T1 > ../pipeline.tar.zst";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("the pipeline failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.bytes));
    state.SetLabel(morvalet::bench::outside_label("tar | zstd", "BM_write_packed_project"));
}

BENCHMARK(BM_write_packed_project)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_tar_and_zstd_pipeline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace morvalet::document
