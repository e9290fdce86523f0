// morvalet-cli convert of an earlier packed project holding recordings,
// beside the same work done by zstd and tar on the same file in the same run
// (unpack, then pack again with zstd -1 on one thread). Both report bytes
// per second of recordings; the conversion's peak resident memory is
// reported too: it is bounded by the manifest cap and the buffers, not by
// the recordings.
//
// The size of the recordings is MORVALET_CONVERT_BENCH_BYTES, 64 MiB unless
// given; the figure to compare is taken with 1 GiB:
//   MORVALET_CONVERT_BENCH_BYTES=1073741824 build/release/cli/cli_bench --benchmark_filter=convert
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "document/packed/pack_project.hpp"
#include "document/project/project_fixture_for_tests.hpp"
#include "units/content_hash.hpp"

namespace morvalet::cli {
namespace {

namespace fs = std::filesystem;

std::size_t recording_bytes() { return bench::bytes_setting("MORVALET_CONVERT_BENCH_BYTES", std::size_t{64} << 20); }


// The program of the same build tree.
fs::path program() { return MORVALET_CLI; }

bool shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// An earlier packed file: the stored files the history needs, whole under
// their hashes, after the manifest, in one zstd stream.
struct EarlierFile {
    base::testing::TemporaryFolder folder;
    fs::path file = folder.path() / "old.pack";
    std::size_t bytes = 0;
    bool made = false;

    EarlierFile() {
        fs::create_directories(folder.path() / "run");
        ::setenv("XDG_RUNTIME_DIR", (folder.path() / "run").c_str(), 1);
        const fs::path song = folder.path() / "Song";
        auto store = *store::Store::open(song / "objects");
        const std::size_t each = std::size_t{64} << 20;
        std::vector<units::ContentHash> recordings;
        for (unsigned i = 0; bytes < recording_bytes(); ++i) {
            const auto take = bench::noise_bytes(std::min(each, recording_bytes() - bytes), i);
            recordings.push_back(*store.write_bytes(take));
            bytes += take.size();
        }
        const auto project = document::testing::make_project_over(song, std::move(recordings), 3);
        const fs::path current = folder.path() / "current.morvalet";
        if (!document::write_packed_project(store, project.head, current)) return;
        const fs::path members = folder.path() / "members";
        fs::create_directories(members);
        std::ofstream(members / "morvalet.json")
            << "{\"format\": \"morvalet-project\", \"version\": 2, \"head\": \""
            << units::content_hash_to_hex(project.head) << "\"}";
        made = shell("zstd -q -dc '" + current.string() + "' | tar -xf - -C '" + members.string() + "' && tar -cf - -C '" +
                     members.string() + "' morvalet.json objects | zstd -q -1 -T1 > '" + file.string() + "'");
        fs::remove(current);
        fs::remove_all(members);
    }
};

EarlierFile& earlier() {
    static EarlierFile e;
    return e;
}

void BM_convert(benchmark::State& state) {
    auto& e = earlier();
    if (!e.made) {
        state.SkipWithError("the earlier file could not be made");
        return;
    }
    const fs::path target = e.folder.path() / "new.morvalet";
    long peak = 0;
    for (auto _ : state) {
        fs::remove(target);
        const auto run = bench::run_program({program().string(), "convert", e.file.string(), target.string()},
                                            "/dev/null");
        if (!run.succeeded) state.SkipWithError("the conversion failed");
        peak = std::max(peak, run.peak_kb);
    }
    fs::remove(target);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * e.bytes));
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024;
}

void BM_zstd_tar_one_thread(benchmark::State& state) {
    auto& e = earlier();
    if (!e.made) {
        state.SkipWithError("the earlier file could not be made");
        return;
    }
    const fs::path unpacked = e.folder.path() / "x";
    const std::string pipeline = "zstd -q -dc '" + e.file.string() + "' | tar -xf - -C '" + unpacked.string() +
                                 "' && tar -cf - -C '" + unpacked.string() + "' . | zstd -q -1 -T1 > /dev/null";
    for (auto _ : state) {
        fs::remove_all(unpacked);
        fs::create_directories(unpacked);
        if (!bench::run_program({"sh", "-c", pipeline}).succeeded) state.SkipWithError("the pipeline failed");
    }
    fs::remove_all(unpacked);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * e.bytes));
    state.SetLabel(bench::outside_label("zstd -dc | tar -x, tar -c | zstd -1 -T1", "BM_convert", "1.0"));
}

BENCHMARK(BM_convert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_zstd_tar_one_thread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace morvalet::cli
