#include <filesystem>
#include <string>
#include <utility>

#include "application/studio/record/studio.hpp"
#include "application/studio/transport/take_finishing.hpp"
#include "document/home/known_projects.hpp"
#include "document/project/project_garbage.hpp"
#include "playback/take_file.hpp"
#include "playback/take_store.hpp"

namespace morvalet::studio {

// After a project became the open one: its place is noted among the known
// projects and its store tidied on one job, and each take an earlier run
// left unsaved in its takes folder is stored on a job of its own.
void HomeServices::on_project_opened(Studio& studio) {
    if (!studio.project.open) return;
    const document::OpenProject& open = *studio.project.open;
    const std::filesystem::path folder = open.folder();
    const std::string identity = open.identity();

    std::optional<std::filesystem::path> known_projects;
    if (studio.home) known_projects = studio.home->local / "known-projects.json";
    studio.start_file_job(
        FileJobStart{{"process-tidying-store", {}}, {true, true, false, true}, std::nullopt, false},
        [folder, identity, known_projects](processes::Process&) {
            if (known_projects) {
                auto [places, notice] = document::read_project_places(*known_projects);
                // A list a newer program wrote is left as it is.
                if (!notice) {
                    document::note_project_place(places, identity, folder);
                    (void)document::write_project_places(places, *known_projects);
                }
            }
            if (auto tidied = document::collect_project_garbage(folder); !tidied)
                return FileJobResult::failure(std::move(tidied.error()));
            return FileJobResult{job_result::Tidied{}};
        });

    const model::ProjectRecord* song = studio.song();
    if (!song) return;
    for (takes::TakeFile& file : takes::find_unsaved_takes(folder / "takes", identity)) {
        // Not cancellable, like saving a take: its files go once it is stored.
        FileJobStart start{{"process-recovering-take", {}}, {true, false, false, true}, identity, false};
        studio.start_file_job(std::move(start), [take = takes::TakeToStore{std::move(file)},
                                                 store_folder = folder / "objects", song = *song](processes::Process&) {
            FileJobResult saved = save_take(take, store_folder, song, std::nullopt);
            if (auto* stored = std::get_if<job_result::TakeSaved>(&saved.value))
                return FileJobResult{job_result::TakeRecovered{std::move(*stored)}};
            return saved;
        });
    }
}

}  // namespace morvalet::studio
