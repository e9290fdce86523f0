// Finding plug-in files in a generated tree of 20 000 entries, beside the
// same walk by find(1) in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "base/benchmark_measures.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "plugins/plugin_files.hpp"

namespace morvalet {
namespace {

// A host that answers every scan with no plug-in and exits.
const std::string& answering_host() {
    static base::testing::TemporaryFolder folder;
    static const std::string path = [] {
        const std::string made = (folder.path() / "answering-host").native();
        std::ofstream(made) << "#!/bin/sh\necho '{\"plugins\":[]}'\n";
        std::filesystem::permissions(made, std::filesystem::perms::owner_all);
        return made;
    }();
    return path;
}

}  // namespace
}  // namespace morvalet

namespace morvalet::host {
namespace {

namespace fs = std::filesystem;

// 20 folders of 20 folders, each with 48 files and two plug-ins (one a
// bundle), about 20 000 entries in all.
// Made once and removed when the program ends.
const base::testing::TemporaryFolder& tree() {
    static const base::testing::TemporaryFolder folder;
    static const bool made = [] {
        for (int a = 0; a < 20; ++a)
            for (int b = 0; b < 20; ++b) {
                const fs::path leaf = folder.path() / fmt::format("vendor{}", a) / fmt::format("set{}", b);
                fs::create_directories(leaf / "Bundle.vst3" / "Contents");
                for (int f = 0; f < 48; ++f) std::ofstream(leaf / fmt::format("file{}.txt", f));
                std::ofstream(leaf / "Synth.clap");
            }
        ::setenv("HOME", (folder.path() / "no-home").c_str(), 1);
        ::unsetenv("CLAP_PATH");
        return true;
    }();
    (void)made;
    return folder;
}

void find_plugin_files_in_tree(benchmark::State& state) {
    const std::vector<std::string> extra{tree().path()};
    for (auto _ : state) benchmark::DoNotOptimize(find_plugin_files(extra));
}
BENCHMARK(find_plugin_files_in_tree)->Unit(benchmark::kMillisecond);

void find_program_in_tree(benchmark::State& state) {
    const std::string command =
        fmt::format("find {} -maxdepth 7 \\( -iname '*.clap' -o -iname '*.vst3' \\) > /dev/null", tree().path().native());
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
    state.SetLabel(morvalet::bench::outside_label("find", "find_plugin_files_in_tree"));
}
BENCHMARK(find_program_in_tree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvalet::host

#include "plugins/catalogue.hpp"

namespace morvalet::catalogue {
namespace {

// A refresh over 1 000 unchanged files: no process starts, only statuses.
// The catalogue is filled first by a host that answers every scan with no
// plug-in, an answer about the file that is kept; a host that cannot be
// started tells nothing about the files, so filled by one, every file
// would be scanned again. The refreshes measured are given such a host, so
// that a scan among them shows as a changed catalogue.
void update_unchanged(benchmark::State& state) {
    static base::testing::TemporaryFolder folder;
    std::vector<std::string> files;
    Catalogue catalogue;
    for (int i = 0; i < 1000; ++i) {
        const std::string path = (folder.path() / fmt::format("p{:04}.clap", i)).native();
        std::ofstream(path) << "x";
        files.push_back(path);
    }
    update(catalogue, answering_host(), files, std::chrono::seconds(15), [](const std::string&) { return true; });
    const Catalogue first = catalogue;
    std::size_t scanned = 0;
    for (auto _ : state)
        scanned += update(catalogue, "/nonexistent/morvalet-plugin-host", files, std::chrono::seconds(1),
                          [](const std::string&) { return true; });
    if (scanned != 0 || catalogue != first) state.SkipWithError("an unchanged file was scanned");
}
BENCHMARK(update_unchanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvalet::catalogue

#include <unistd.h>

#include "platform/process/process.hpp"
#include "plugins/scan.hpp"

namespace morvalet::host {
namespace {

// A scan whose host answers and exits, beside starting and reaping the same
// host alone: the difference is what the scan adds after the host's exit.

void scan_answering_host(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(scan_file(answering_host(), "/p/noise.clap", std::chrono::seconds(15)));
}
BENCHMARK(scan_answering_host)->Unit(benchmark::kMillisecond);

void start_and_reap_the_same_host(benchmark::State& state) {
    for (auto _ : state) {
        auto child = process::Child::start({answering_host(), {"scan", "/p/noise.clap"}, process::Input::null_device, true, true});
        if (!child) {
            state.SkipWithError("no host");
            return;
        }
        base::UniqueFd output = child->take_output();
        char buffer[256];
        while (::read(output.get(), buffer, sizeof buffer) > 0) {
        }
        benchmark::DoNotOptimize(child->wait());
    }
}
BENCHMARK(start_and_reap_the_same_host)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvalet::host
