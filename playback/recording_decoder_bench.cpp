// A song's recordings reach the engine through the recording decoder: with
// its analysis already kept, decoding a ten-minute stereo FLAC out of the
// store into samples and peaks should cost about what hashing the file and
// decoding it with ffmpeg do. Both yardsticks run on the same file in the
// same run:
//   taskset -c 3 build/release/playback/playback_bench --benchmark_filter=ten_minute
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "base/benchmark_measures.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "playback/recording_decoder.hpp"
#include "storage/store.hpp"

namespace {

using namespace morvalet;

struct StoredFlac {
    base::testing::TemporaryFolder folder;
    std::filesystem::path file = folder / "ten-minutes.flac";
    std::filesystem::path store = folder / "objects";
    units::ContentHash hash{};

    StoredFlac() {
        // A chord under a little noise compresses about as well as music.
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i \"aevalsrc='0.2*sin(2*PI*220*t)+0.15*sin(2*PI*277.2*t)|"
            "0.2*sin(2*PI*329.6*t)+0.1*sin(2*PI*440*t)':s=48000:d=600\" -f lavfi -i "
            "\"anoisesrc=a=0.02:r=48000:d=600\" -filter_complex amix=inputs=2:normalize=0 -ac 2 "
            "-sample_fmt s16 '" +
            file.native() + "'";
        if (std::system(command.c_str()) != 0) std::abort();
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        auto opened = store::Store::open(store);
        if (!opened) std::abort();
        auto written = opened->write_bytes(bytes);
        if (!written) std::abort();
        hash = *written;
        // The first decode keeps the analysis; the measured ones read it.
        if (!feeder::decode_recording(store, hash)) std::abort();
    }
};

const StoredFlac& stored() {
    static const StoredFlac flac;
    return flac;
}

void decode_ten_minute_flac(benchmark::State& state) {
    const StoredFlac& flac = stored();
    for (auto _ : state) {
        auto decoded = feeder::decode_recording(flac.store, flac.hash);
        if (!decoded) state.SkipWithError(decoded.error().c_str());
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(decode_ten_minute_flac)->Unit(benchmark::kMillisecond)->UseRealTime();

void b3sum_and_ffmpeg_of_ten_minute_flac(benchmark::State& state) {
    const std::string path = "'" + stored().file.native() + "'";
    const std::string command = "b3sum --num-threads 1 " + path + " > /dev/null && ffmpeg -v error -threads 1 -i " +
                                path + " -f f32le -y /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("b3sum or ffmpeg failed");
    state.SetLabel(morvalet::bench::outside_label("b3sum && ffmpeg", "decode_ten_minute_flac"));
}
BENCHMARK(b3sum_and_ffmpeg_of_ten_minute_flac)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
