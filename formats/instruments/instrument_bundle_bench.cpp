// Reading an instrument bundle, against the system's zstd and tar unpacking
// the same bundle into a tmpfs folder in the same run.
//
// The bundle is made once: 270 FLAC files of white noise (so that they do not
// compress away), about 200 MiB, with a manifest naming every one of them.
// Run pinned to one core: taskset -c 2 formats_instruments_bench
// Each row reports the peak resident memory of whoever read the bundle, in
// MiB (for the tools, the largest of the shell, zstd and tar).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/benchmark_measures.hpp"
#include "formats/instruments/instrument_bundle.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int layers = 3;
constexpr int pitches = 90;  // 21 to 110
constexpr double seconds_per_file = 5.4;

// The manifest of the generated instrument: one note per pitch and layer,
// files numbered in that order as the segmenter numbers them.
std::string manifest_text() {
    std::string notes;
    for (int p = 0; p < pitches; ++p)
        for (int l = 0; l < layers; ++l)
            notes += fmt::format("{}[\"noise{:03}.flac\", {}, {}]", notes.empty() ? "" : ", ", p * layers + l,
                                 21 + p, l);
    return fmt::format(R"({{"id": "noise", "name": "Noise", "category": "percussion", "description": "d",
  "source": "s", "license": "l", "licenseUrl": "lu", "sourceUrl": "su", "sampleRate": 48000,
  "layers": [[0, 0.33, 1], [0.34, 0.66, 1], [0.67, 1, 1]], "notes": [{}],
  "pitchMapping": "nearest", "articulation": {{"kind": "one-shot"}},
  "lowestPitch": 21, "highestPitch": 110, "gain": 1}})",
                       notes);
}

class Bundle {
public:
    static Bundle& get() {
        static Bundle bundle;
        return bundle;
    }
    ~Bundle() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    const std::string& bytes() const { return bytes_; }
    fs::path path() const { return folder_ / "noise.tar.zst"; }
    fs::path unpacked() const { return folder_ / "unpacked"; }

private:
    Bundle() {
        std::string pattern = "/dev/shm/morvalet-bundle-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        const fs::path instrument = folder_ / "noise";
        fs::create_directories(instrument);
        std::ofstream(instrument / "manifest.json") << manifest_text();
        const std::string make = fmt::format(
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i anoisesrc=c=white:r=48000:d={} -ac 2 -c:a flac "
            "-f segment -segment_time {} '{}/noise%03d.flac'",
            // A second more than the named files hold: a short file left
            // over is not named and is dropped.
            layers * pitches * seconds_per_file + 1, seconds_per_file, instrument.native());
        const std::string pack = fmt::format("tar -cf - -C '{}' noise | zstd -q -o '{}'", folder_.native(),
                                             path().native());
        if (std::system(make.c_str()) != 0 || std::system(pack.c_str()) != 0) return;
        fs::remove_all(instrument);
        std::ifstream in(path(), std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder_;
    std::string bytes_;
};

using morvalet::bench::status_kb;
using morvalet::bench::take_peak_kb;

void read_instrument_bundle(benchmark::State& state) {
    const std::string& bytes = Bundle::get().bytes();
    if (bytes.empty()) {
        state.SkipWithError("the bundle could not be made (ffmpeg, tar, zstd)");
        return;
    }
    long peak_kb = 0, grew_kb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        take_peak_kb();
        const long before = status_kb("VmRSS:");
        state.ResumeTiming();
        auto bundle = morvalet::archive::read_instrument_bundle(bytes, "noise");
        if (!bundle || bundle->files.size() != static_cast<std::size_t>(layers * pitches)) {
            state.SkipWithError(bundle ? "files are missing" : describe(bundle.error()).c_str());
            break;
        }
        benchmark::DoNotOptimize(bundle);
        state.PauseTiming();
        bundle = {};
        const long peak = take_peak_kb();
        peak_kb = std::max(peak_kb, peak);
        grew_kb = std::max(grew_kb, peak - before);
        state.ResumeTiming();
    }
    // The whole process's peak (the held bundle included), and how far
    // reading took it above where it started.
    state.counters["peak_MiB"] = static_cast<double>(peak_kb) / 1024;
    state.counters["grew_MiB"] = static_cast<double>(grew_kb) / 1024;
    state.counters["bundle_MiB"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(read_instrument_bundle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void zstd_and_tar(benchmark::State& state) {
    auto& bundle = Bundle::get();
    if (bundle.bytes().empty()) {
        state.SkipWithError("the bundle could not be made (ffmpeg, tar, zstd)");
        return;
    }
    const std::string command =
        fmt::format("zstd -dc '{}' | tar -xf - -C '{}'", bundle.path().native(), bundle.unpacked().native());
    long peak_kb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::create_directories(bundle.unpacked());
        state.ResumeTiming();
        const auto run = morvalet::bench::run_program({"/bin/sh", "-c", command});
        if (!run.succeeded) {
            state.SkipWithError("zstd or tar failed");
            break;
        }
        // The shell's figure covers the children it waited for.
        peak_kb = std::max(peak_kb, run.peak_kb);
        state.PauseTiming();
        fs::remove_all(bundle.unpacked());
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = static_cast<double>(peak_kb) / 1024;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bundle.bytes().size()));
    state.SetLabel(morvalet::bench::outside_label("zstd | tar", "read_instrument_bundle"));
}
BENCHMARK(zstd_and_tar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
