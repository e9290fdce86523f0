// morvalet-cli check over a project holding recordings, beside
// `b3sum --num-threads 1` of the same recordings as plain files, in the same
// run; both report bytes per second of recordings. The check hashes every
// byte once, for its whole file, as b3sum does, and reads the history too.
// The check's peak resident memory is reported too: it must not grow with
// the recordings.
//
// The size of the recordings is MORVALET_CHECK_BENCH_BYTES, 64 MiB unless
// given; the figure to compare is taken with 1 GiB:
//   MORVALET_CHECK_BENCH_BYTES=1073741824 build/release/cli/cli_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "document/project/project_fixture_for_tests.hpp"

namespace morvalet::cli {
namespace {

namespace fs = std::filesystem;

std::size_t recording_bytes() { return bench::bytes_setting("MORVALET_CHECK_BENCH_BYTES", std::size_t{64} << 20); }


// The program of the same build tree.
fs::path program() { return MORVALET_CLI; }

struct Project {
    base::testing::TemporaryFolder folder;
    std::vector<fs::path> originals;
    std::size_t bytes = 0;

    Project() {
        fs::create_directories(folder / "run");
        ::setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
        auto store = *store::Store::open(folder / "Song" / "objects");
        // Takes of 64 MiB, one held in memory at a time.
        const std::size_t each = std::size_t{64} << 20;
        std::vector<units::ContentHash> recordings;
        for (unsigned i = 0; bytes < recording_bytes(); ++i) {
            const auto take = bench::noise_bytes(std::min(each, recording_bytes() - bytes), i);
            recordings.push_back(*store.write_bytes(take));
            originals.push_back(folder / ("take-" + std::to_string(i) + ".raw"));
            std::ofstream(originals.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(take.data()), static_cast<std::streamsize>(take.size()));
            bytes += take.size();
        }
        document::testing::make_project_over(folder / "Song", std::move(recordings), 3);
    }
};

Project& project() {
    static Project p;
    return p;
}

// Runs the command line with its output thrown away; the exit status and the
// child's peak resident memory in KiB.
std::pair<int, long> run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

void BM_check(benchmark::State& state) {
    auto& p = project();
    const std::vector<std::string> command{program().string(), "check", (p.folder / "Song").string(), "--home",
                                           (p.folder / "home").string()};
    long peak = 0;
    for (auto _ : state) {
        const auto [status, rss] = run(command);
        if (status != 0) state.SkipWithError("the check failed");
        peak = std::max(peak, rss);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.bytes));
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024;
}

// b3sum through a memory map can be much slower than reading plainly, so it
// runs in whichever form is faster here.
void BM_b3sum_one_thread(benchmark::State& state) {
    auto& p = project();
    std::vector<std::string> mapped{"b3sum", "--num-threads", "1"};
    for (const auto& file : p.originals) mapped.push_back(file.string());
    std::vector<std::string> read = mapped;
    read.insert(read.begin() + 1, "--no-mmap");
    const auto mapped_run = morvalet::bench::run_program(mapped, "/dev/null");
    const auto read_run = morvalet::bench::run_program(read, "/dev/null");
    if (!mapped_run.succeeded || !read_run.succeeded) {
        state.SkipWithError("b3sum failed");
        return;
    }
    const bool plain_read = read_run.seconds <= mapped_run.seconds;
    const std::vector<std::string>& command = plain_read ? read : mapped;
    for (auto _ : state) {
        if (run(command).first != 0) state.SkipWithError("b3sum failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.bytes));
    state.SetLabel(morvalet::bench::outside_label(plain_read ? "b3sum --no-mmap" : "b3sum", "BM_check"));
}

BENCHMARK(BM_check)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_b3sum_one_thread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace morvalet::cli
