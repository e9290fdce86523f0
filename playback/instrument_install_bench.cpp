// Installing a 200 MiB bundle of sample files from a source folder, beside
// the system's tools doing the same work on the same bundle in the same run:
// `sha256sum b && zstd -dc b | tar -xf - -C t`. The install's peak memory
// (the process's maximum resident size) is reported as a counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base/benchmark_measures.hpp"
#include "formats/instruments/instrument_bundle.hpp"
#include "playback/instrument_install.hpp"

#include <chrono>

namespace {

using namespace morvalet;
namespace fs = std::filesystem;

// Eighty files of 2.5 MiB give the 200 MiB bundle; random content keeps the compressed archive
// about as large as its contents.
constexpr int file_count = 80;
constexpr std::size_t file_bytes = std::size_t{5} << 19;  // 2.5 MiB, 200 MiB in all

// Gathers a command's printed output 255 characters at a time through fgets; an empty string when
// the pipe cannot be opened.
std::string run_output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[256];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    if (pipe != nullptr) ::pclose(pipe);
    return out;
}

// Made once: random bytes compress as little as FLAC does.
struct Fixture {
    // The process id keeps two runs at once from sharing or removing each other's folder.
    fs::path root = fs::temp_directory_path() / ("morvalet-install-bench-" + std::to_string(::getpid()));
    formats::CatalogBundle bundle;

    Fixture() {
        fs::path work = root / "work/grand-piano";
        fs::create_directories(work);
        fs::create_directories(root / "source");
        // A fixed seed gives the same bytes, so the same bundle size and digest, on every run.
        std::mt19937_64 random(7);
        std::string notes;
        for (int i = 0; i < file_count; ++i) {
            std::string bytes(file_bytes, '\0');
            // Eight bytes per draw; 2.5 MiB is a multiple of eight, so no bytes are left zero.
            for (std::size_t j = 0; j + 8 <= bytes.size(); j += 8) {
                auto value = random();
                std::memcpy(bytes.data() + j, &value, 8);
            }
            // Files n21.flac to n100.flac, each listed in the manifest under the same note number.
            std::string name = "n" + std::to_string(21 + i) + ".flac";
            std::ofstream(work / name, std::ios::binary) << bytes;
            // The comma goes before every entry but the first, giving a valid JSON array of [name,
            // pitch, 0] triples.
            notes += (i ? ", " : "") + std::string("[\"") + name + "\", " + std::to_string(21 + i) + ", 0]";
        }
        std::ofstream(work / "manifest.json")
            << R"({"id": "grand-piano", "name": "Grand piano", "category": "keys", "description": "d",
  "source": "s", "license": "l", "licenseUrl": "lu", "sourceUrl": "su", "sampleRate": 48000,
  "layers": [[0, 1, 1]], "notes": [)" << notes
            << R"(], "pitchMapping": "nearest", "articulation": {"kind": "one-shot"},
  "lowestPitch": 21, "highestPitch": 108, "gain": 1})";
        // The system's tar makes the zstd bundle; without it no benchmark can run, so a failure
        // aborts.
        std::string bundle_path = (root / "source/piano.tar.zst").string();
        if (std::system(("tar --zstd -cf '" + bundle_path + "' -C '" + (root / "work").string() + "' grand-piano")
                            .c_str()) != 0)
            std::abort();
        bundle.path = "piano.tar.zst";
        bundle.bytes = fs::file_size(bundle_path);
        // sha256sum prints 64 hex digits first; each pair becomes one of the 32 digest bytes.
        std::string hex = run_output("sha256sum '" + bundle_path + "'").substr(0, 64);
        for (std::size_t i = 0; i < 32; ++i)
            bundle.sha256[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    }
    // The error code keeps a failed removal from throwing out of the destructor.
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// The fixture is made on first use and shared by all three benchmarks, so its cost stays outside
// every timed loop.
Fixture& fixture() {
    static Fixture made;
    return made;
}

void BM_InstallFromFolder(benchmark::State& state) {
    Fixture& f = fixture();
    settings::InstrumentSource source{settings::InstrumentSource::Folder{(f.root / "source").string()}};
    fs::path instruments = f.root / "instruments";
    for (auto _ : state) {
        // Clearing the folder is inside the timed loop, so each iteration installs into an empty
        // folder and pays for the clearing too.
        fs::remove_all(instruments);
        fs::create_directories(instruments);
        instruments::TransferProgress progress{.expected = f.bundle.bytes};
        auto outcome = instruments::install_bundle(instruments, "grand-piano", f.bundle, source, progress);
        if (outcome.kind != instruments::InstallOutcome::Kind::Installed) state.SkipWithError(outcome.text.c_str());
    }
    // ru_maxrss is the peak of the whole process since it started, fixture included; on Linux it
    // is in KiB, hence the division by 1024.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // Both this and the tools benchmark count the bundle's bytes per iteration, so their rates
    // compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bundle.bytes));
}
BENCHMARK(BM_InstallFromFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SystemToolsOnTheSameBundle(benchmark::State& state) {
    Fixture& f = fixture();
    std::string bundle = (f.root / "source/piano.tar.zst").string();
    fs::path target = f.root / "tools";
    for (auto _ : state) {
        fs::remove_all(target);
        fs::create_directories(target);
        // The digest is computed and discarded, matching the install's hashing cost; && unpacks
        // only when hashing succeeded.
        std::string command = "sha256sum '" + bundle + "' > /dev/null && zstd -q -dc '" + bundle +
                              "' | tar -xf - -C '" + target.string() + "'";
        if (std::system(command.c_str()) != 0) state.SkipWithError("the system's tools failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bundle.bytes));
    state.SetLabel(morvalet::bench::outside_label("sha256sum && zstd | tar", "BM_InstallFromFolder"));
}
BENCHMARK(BM_SystemToolsOnTheSameBundle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where the install spends its time: reading the bundle, and unpacking it
// in memory; the rest is writing and syncing.
void BM_ReadAndUnpackAlone(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // The time points split one pass into reading and unpacking; nothing is written.
        auto t0 = std::chrono::steady_clock::now();
        instruments::TransferProgress progress{.expected = f.bundle.bytes};
        auto bytes = instruments::read_source_file((f.root / "source").string(), "piano.tar.zst", f.bundle.bytes, progress);
        auto t1 = std::chrono::steady_clock::now();
        auto bundle = archive::read_instrument_bundle(*bytes, "grand-piano");
        auto t2 = std::chrono::steady_clock::now();
        // Counters are overwritten each pass; with one iteration they hold that single pass.
        state.counters["read_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.counters["unpack_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
}
// A single iteration, since each pass holds the whole 200 MiB bundle in memory.
BENCHMARK(BM_ReadAndUnpackAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
