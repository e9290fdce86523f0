// Storing a finished take streams its WAV file into the content store: it
// should run at least half as fast as b3sum hashing the same file on one
// thread, whatever the take's length, with memory held to the store's one
// cutting window. Beside it, dd writing and syncing the same bytes shows
// what the disk alone takes; `cpu_ms` is the processor time of each, on all
// its threads, for the part the processor plays. All run on the same file in
// the same run:
//   build/<release tree>/playback/playback_bench --benchmark_filter=take
// MORVALET_TAKE_BENCH_BYTES sets the take's size (1 GiB when unset).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "base/benchmark_measures.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "commands/song_fixture.hpp"
#include "playback/take_record.hpp"
#include "playback/take_store.hpp"

namespace {

using namespace morvalet;
namespace fs = std::filesystem;

std::size_t take_bytes() {
    return morvalet::bench::bytes_setting("MORVALET_TAKE_BENCH_BYTES", std::size_t{1} << 30) / 8 * 8;
}

struct TakeFolder {
    base::testing::TemporaryFolder folder;
    fs::path wav = folder / "takes" / "song-1.wav";

    // A stereo 48 kHz take of noise, written in pieces so that the bench
    // itself never holds the file.
    takes::TakeToStore write() const {
        fs::create_directories(wav.parent_path());
        const std::size_t data = take_bytes() - takes::wav_header_bytes;
        const std::uint64_t frames = data / 8;
        const auto header = takes::wav_header(2, 48000, frames * 8);
        std::ofstream out(wav, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        std::vector<float> piece(1 << 20);
        std::uint32_t seed = 1;
        for (std::uint64_t left = frames * 2; left > 0;) {
            const std::size_t n = left < piece.size() ? static_cast<std::size_t>(left) : piece.size();
            morvalet::bench::fill_noise(std::span<float>(piece.data(), n), seed++);
            out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(n * 4));
            left -= n;
        }
        out.close();
        std::ofstream(takes::record_path(wav))
            << takes::write_take_record({"song", command::testing::track_e, {0, 1}, 48000, 2});
        takes::TakeToStore take;
        take.file = takes::TakeFile{wav, "song", command::testing::track_e, units::Rational(), 48000, 2, {}, frames};
        return take;
    }
};

double processor_seconds() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto in_seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return in_seconds(usage.ru_utime) + in_seconds(usage.ru_stime);
}

void store_take(benchmark::State& state) {
    const TakeFolder folder;
    const auto song = command::testing::song();
    long peak_kb = 0;
    double processor_s = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each run has a store of its own, kept until the end: the file
        // system is slow to hand out again the inodes of many files it has
        // just removed, and storing a take rarely follows such a removal.
        const fs::path objects = folder.folder / ("objects-" + std::to_string(run++));
        const auto take = folder.write();
        auto store = store::Store::open(objects);
        if (!store) {
            state.SkipWithError("the store could not be opened");
            break;
        }
        ::sync();  // each run starts with nothing left to write back, as dd's do
        morvalet::bench::take_peak_kb();  // resets the peak to what is resident now
        const long resident_kb = morvalet::bench::status_kb("VmRSS:");
        state.ResumeTiming();
        const double processor_started = processor_seconds();
        const auto started = std::chrono::steady_clock::now();
        const auto stored = takes::read_take_into_store(take, *store, song, std::nullopt);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        processor_s += processor_seconds() - processor_started;
        if (!stored) {
            state.SkipWithError(stored.error().c_str());
            break;
        }
        const long grown_kb = morvalet::bench::take_peak_kb() - resident_kb;
        if (grown_kb > peak_kb) peak_kb = grown_kb;
    }
    state.counters["peak_growth_mib"] = static_cast<double>(peak_kb) / 1024.0;
    state.counters["cpu_ms"] = processor_s * 1000 / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(take_bytes()));
}

void b3sum_take(benchmark::State& state) {
    const TakeFolder folder;
    const auto take = folder.write();
    const std::vector<std::string> arguments = {"b3sum", "--num-threads", "1", "--no-mmap", "--no-names",
                                                take.file.path.string()};
    double processor_s = 0;
    for (auto _ : state) {
        const auto run = morvalet::bench::run_program(arguments, "/dev/null");
        if (!run.succeeded) {
            state.SkipWithError("b3sum could not be run");
            break;
        }
        state.SetIterationTime(run.seconds);
        processor_s += run.cpu_seconds;
    }
    state.counters["cpu_ms"] = processor_s * 1000 / static_cast<double>(state.iterations());
    state.SetLabel(morvalet::bench::outside_label("b3sum --no-mmap", "store_take"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(take_bytes()));
}

// The disk's part: the same bytes copied from the page cache, as the store
// reads them, into one file synced once.
void dd_take(benchmark::State& state) {
    const TakeFolder folder;
    const auto take = folder.write();
    const fs::path copy = folder.folder / "copy";
    const std::vector<std::string> arguments = {"dd", "if=" + take.file.path.string(), "of=" + copy.string(),
                                                "bs=4M", "conv=fsync", "status=none"};
    for (auto _ : state) {
        fs::remove(copy);
        ::sync();
        const auto run = morvalet::bench::run_program(arguments);
        if (!run.succeeded) {
            state.SkipWithError("dd could not be run");
            break;
        }
        state.SetIterationTime(run.seconds);
    }
    state.SetLabel(morvalet::bench::outside_label("dd bs=4M conv=fsync", "store_take"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(take_bytes()));
}

}  // namespace

BENCHMARK(store_take)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(b3sum_take)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(dd_take)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
