// Opening a project folder whose history is a year's work (the long history
// of versioning/long_history_for_benchmarks.hpp): the project file, the lock,
// the store and the whole history, as the studio opens a project.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "document/errors.hpp"
#include "document/project/opened_project.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "versioning/long_history_for_benchmarks.hpp"

namespace morvalet::document {
namespace open_project_bench {

namespace fs = std::filesystem;

struct MadeProject {
    fs::path root;
    fs::path folder;
    // Removes the project when the program ends: its store holds some
    // 200,000 files, in memory where /dev/shm is used.
    ~MadeProject() {
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
};

// Made once: writing 100000 objects takes longer than any measurement.
const MadeProject& made_project() {
    static const MadeProject made = [] {
        MadeProject project;
        std::string pattern =
            (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) / "open-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        project.root = pattern;
        ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
        project.folder = project.root / "Long";
        auto created = create_project(
            std::make_unique<VersionedHistory>(versioning::long_history::long_history()), new_identity_text(),
            versioning::long_history::creator, project.folder);
        if (!created) std::abort();
        return project;
    }();
    return made;
}

void BM_OpenProject(benchmark::State& state) {
    const MadeProject& project = made_project();
    for (auto _ : state) {
        auto opened = open_project(project.folder, versioning::long_history::creator,
                                   project.root / "known-projects.json", load_project_history);
        if (!opened) {
            state.SkipWithError(describe_error(opened.error()).c_str());
            break;
        }
        benchmark::DoNotOptimize(opened);
    }
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace open_project_bench
}  // namespace morvalet::document
