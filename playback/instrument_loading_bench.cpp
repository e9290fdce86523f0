// Loading a generated instrument of 3 layers and 200 FLAC files of 2 s with
// 1 and 8 workers, beside the system's decoder doing the same work on the
// same files in the same run:
// `find DIR -name '*.flac' | xargs -P 8 -n 1 flac -d -s -c > /dev/null`.
// `playable_ms` is when the first instrument reached the playback.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "base/benchmark_measures.hpp"
#include "playback/instrument_loading.hpp"

namespace {

using namespace morvalet;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The fixture's manifest splits velocity into thirds, and loading_order starts with layer 1, the
// middle one.
constexpr int layers = 3;
constexpr int pitches = 67;  // 201 notes; the last file of the top layer is left out
constexpr int file_count = 200;

// Appends value's lowest bytes, low byte first, the little-endian order WAV uses.
void put_le(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// Two seconds of a stereo 16-bit tone with a little noise, so that FLAC has
// work to do.
std::string tone_wav(int seed) {
    // 96000 frames of stereo 16-bit audio at 4 bytes each give 384000 data bytes. The RIFF size
    // field counts those plus the 36 header bytes that follow it.
    constexpr std::uint32_t rate = 48000, frames = 2 * rate;
    std::string out = "RIFF";
    put_le(out, 36 + frames * 4, 4);
    out += "WAVEfmt ";
    put_le(out, 16, 4);
    put_le(out, 1, 2);
    put_le(out, 2, 2);
    put_le(out, rate, 4);
    put_le(out, rate * 4, 4);
    put_le(out, 4, 2);
    put_le(out, 16, 2);
    out += "data";
    put_le(out, frames * 4, 4);
    // Seeded per file, so each file's noise differs while every run writes the same bytes.
    std::uint32_t noise = 12345u + static_cast<std::uint32_t>(seed);
    // Pitches step in twelfths of an octave from 110 Hz across 48 values. Seed 12 gives 220 Hz,
    // and seed 48 repeats seed 0.
    const double frequency = 110.0 * std::pow(2.0, seed % 48 / 12.0);
    for (std::uint32_t i = 0; i < frames; ++i) {
        noise = noise * 1664525u + 1013904223u;
        // noise >> 24 lies in 0..255, so the noise adds -128..127 around a sine of amplitude 9000,
        // well within 16 bits.
        const double value = 9000.0 * std::sin(2 * M_PI * frequency * i / rate) + static_cast<int>(noise >> 24) - 128;
        // Passing through int16 writes negative values as two's complement. Both channels get the
        // same sample.
        const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
        put_le(out, sample, 2);
        put_le(out, sample, 2);
    }
    return out;
}

struct Fixture {
    // The process id keeps concurrent runs apart, and the destructor removes the whole tree.
    fs::path root = fs::temp_directory_path() / ("morvalet-loading-bench-" + std::to_string(::getpid()));
    fs::path folder = root / "grand-piano";

    Fixture() {
        fs::create_directories(folder);
        std::string layer_list, notes;
        for (int layer = 0; layer < layers; ++layer) {
            // Layer 0 covers 0 to 1/3, and each later layer starts 0.01 above the previous top.
            // std::to_string prints six decimals.
            layer_list += (layer ? ", " : "") + std::string("{\"lowestVelocity\": ") + std::to_string(layer == 0 ? 0.0 : layer / 3.0 + 0.01) +
                          ", \"highestVelocity\": " + std::to_string((layer + 1) / 3.0) + ", \"gain\": 1}";
        }
        int written = 0;
        for (int layer = 0; layer < layers; ++layer)
            for (int p = 0; p < pitches; ++p) {
                // Every pitch needs a file in every layer: the one left out
                // shares its neighbour's file.
                const int file = std::min(written, file_count - 1);
                ++written;
                // A WAV is written only when the file number equals the note's position, so f199
                // is written once.
                if (file == written - 1) std::ofstream(folder / ("f" + std::to_string(file) + ".wav"), std::ios::binary) << tone_wav(file);
                // The manifest names .flac files, which exist only after the encoding step below.
                notes += (notes.empty() ? "" : ", ") + std::string("{\"file\": \"f") + std::to_string(file) +
                         ".flac\", \"pitch\": " + std::to_string(30 + p) + ", \"layer\": " + std::to_string(layer) + "}";
            }
        // The flac tool encodes each WAV in place and deletes it, with eight processes in
        // parallel. Any failure aborts the benchmark binary.
        const std::string encode = "cd '" + folder.string() + "' && ls *.wav | xargs -P 8 -n 16 flac -s -f --delete-input-file";
        if (std::system(encode.c_str()) != 0) std::abort();
        std::ofstream(folder / "manifest.json")
            << R"({"id": "grand-piano", "name": "Grand piano", "category": "keys", "description": "d",
  "source": "s", "license": "l", "licenseUrl": "https://example.org/l", "sourceUrl": "https://example.org/s",
  "sampleRate": 48000, "pitchMapping": "nearest", "articulation": {"kind": "one-shot"},
  "lowestPitch": 21, "highestPitch": 108, "gain": 1, "layers": [)"
            << layer_list << "], \"notes\": [" << notes << "]}";
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Fixture& fixture() {
    // Built once on first use and shared by both benchmarks. Its destructor runs at program exit.
    static Fixture made;
    return made;
}

void BM_LoadInstrument(benchmark::State& state) {
    Fixture& f = fixture();
    double playable_ms = 0;
    for (auto _ : state) {
        auto [playback, playback_end] = ring::make_channel<feeder::FeederMessage>();
        auto [library, library_end] = ring::make_channel<instruments::InstrumentLoadProgress>();
        auto [result, result_end] = ring::make_channel<instruments::LoadResult>();
        auto process = std::make_shared<processes::Process>(processes::ProcessLabel{"process-loading-instrument", {}},
                                                            processes::ProcessFlags{});
        const Clock::time_point start = Clock::now();
        // load_job runs on its own thread while this one drains the playback, so the first
        // Instrument's arrival is timed as it happens.
        std::thread job(instruments::load_job,
                        instruments::LoadRequest{.instruments_folder = f.root,
                                                 .folder = "grand-piano",
                                                 .instrument = 1,
                                                 .playback = std::move(playback),
                                                 .library = std::move(library),
                                                 .workers = static_cast<unsigned>(state.range(0))},
                        std::move(result), process);
        bool playable = false;
        // Runs until receive yields nothing, after the job has released its playback sender.
        while (auto message = playback_end.receive()) {
            if (!playable && std::holds_alternative<feeder::message::Instrument>(*message)) {
                playable = true;
                // Only the last iteration's time reaches the counter.
                playable_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
        }
        job.join();
        // After join, any result is already queued. A missing result, a failure or a file note all
        // mark the run as an error.
        auto ended = result_end.try_receive();
        if (!ended) {
            state.SkipWithError("the load ended without a result");
        } else if (!ended->has_value()) {
            state.SkipWithError(ended->error().c_str());
        } else if (ended->value().has_value()) {
            state.SkipWithError(ended->value()->c_str());
        }
    }
    state.counters["playable_ms"] = playable_ms;
}
// The arguments are worker counts. Real time is measured because the work runs on other threads.
BENCHMARK(BM_LoadInstrument)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlacWithXargsOnTheSameFiles(benchmark::State& state) {
    Fixture& f = fixture();
    // The same files decoded to /dev/null by eight parallel flac processes, as the baseline.
    const std::string command =
        "find '" + f.folder.string() + "' -name '*.flac' | xargs -P 8 -n 1 flac -d -s -c > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("flac failed");
    state.SetLabel(bench::outside_label("find | xargs -P 8 flac -d", "BM_LoadInstrument/8"));
}
BENCHMARK(BM_FlacWithXargsOnTheSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
