// Finding plug-in files in a generated tree of 20 000 entries, beside the
// same walk by find(1) in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "base/temporary_folder_for_tests.hpp"
#include "plugins/plugin_files.hpp"

namespace morvalet::host {
namespace {

namespace fs = std::filesystem;

// 20 folders of 20 folders, each with 48 files and two plug-ins (one a
// bundle), about 20 000 entries in all.
const base::testing::TemporaryFolder& tree() {
    static base::testing::TemporaryFolder* made = [] {
        auto* folder = new base::testing::TemporaryFolder;
        for (int a = 0; a < 20; ++a)
            for (int b = 0; b < 20; ++b) {
                const fs::path leaf = folder->path() / fmt::format("vendor{}", a) / fmt::format("set{}", b);
                fs::create_directories(leaf / "Bundle.vst3" / "Contents");
                for (int f = 0; f < 48; ++f) std::ofstream(leaf / fmt::format("file{}.txt", f));
                std::ofstream(leaf / "Synth.clap");
            }
        ::setenv("HOME", (folder->path() / "no-home").c_str(), 1);
        ::unsetenv("CLAP_PATH");
        return folder;
    }();
    return *made;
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
}
BENCHMARK(find_program_in_tree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvalet::host

#include "plugins/catalogue.hpp"

namespace morvalet::catalogue {
namespace {

// A refresh over 1 000 unchanged files: no process starts (the host given
// does not exist, so a scan would show as a failed entry), only statuses.
void update_unchanged(benchmark::State& state) {
    static base::testing::TemporaryFolder folder;
    std::vector<std::string> files;
    Catalogue catalogue;
    for (int i = 0; i < 1000; ++i) {
        const std::string path = (folder.path() / fmt::format("p{:04}.clap", i)).native();
        std::ofstream(path) << "x";
        files.push_back(path);
    }
    update(catalogue, "/nonexistent/morvalet-plugin-host", files, std::chrono::seconds(1),
           [](const std::string&) { return true; });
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
