// What a person made survives the studio being killed and the display going
// away: the real program, edited through its keys, then ended the hard way,
// and its project read back from the disk.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "document/project/opened_project.hpp"
#include "document/project/project_history.hpp"
#include "studio/testing/scripted_studio.hpp"

namespace survival_test {

using namespace std::chrono_literals;
using morvalet::scripted::ScriptedStudio;

// The number of tracks of the project as it is on disk; none when it cannot
// be read. Reading takes no lock, so the running studio keeps its own.
std::optional<std::size_t> tracks_on_disk(const std::filesystem::path& project) {
    auto read = morvalet::document::read_project(project, 9, morvalet::document::load_project_history);
    if (!read) return std::nullopt;
    return read->history->current_song().tracks.size();
}

// The key that adds a synth track: one edit each time.
constexpr const char* add_track = "shift+t";

}  // namespace survival_test

TEST(StudioSurvival, SteadyEditingReachesTheDiskWhileItGoesOnAndOutlivesAKill) {
    using namespace survival_test;
    auto studio = ScriptedStudio::start();
    ASSERT_TRUE(studio) << studio.error();
    ASSERT_TRUE((*studio)->wait_for_quiet()) << "the first frames did not settle";
    const auto before = tracks_on_disk((*studio)->project());
    ASSERT_TRUE(before);

    // An edit every 1.5 s leaves no two quiet seconds: only the bound on how
    // long an edit may wait unsaved brings the first ones to the disk. (A
    // studio that a busy machine holds up may see a longer pause between two
    // edits and save then; never sooner than two quiet seconds after the
    // first.)
    std::optional<std::size_t> saved;
    std::optional<std::chrono::steady_clock::duration> saved_after;
    const auto first_edit = std::chrono::steady_clock::now();
    int edits = 0;
    for (; edits < 30 && !saved_after; ++edits) {
        (*studio)->key(add_track);
        const auto next_edit = std::chrono::steady_clock::now() + 1500ms;
        while (!saved_after && std::chrono::steady_clock::now() < next_edit) {
            std::this_thread::sleep_for(250ms);
            saved = tracks_on_disk((*studio)->project());
            if (saved && *saved > *before) saved_after = std::chrono::steady_clock::now() - first_edit;
        }
    }
    ASSERT_TRUE(saved_after) << "nothing was saved during " << edits << " edits";
    EXPECT_GE(*saved_after, 2s) << "the first save came with the burst still going";

    (*studio)->key(add_track);
    EXPECT_EQ((*studio)->kill(SIGKILL), 128 + SIGKILL);
    const auto after = tracks_on_disk((*studio)->project());
    ASSERT_TRUE(after) << "the project can still be read";
    EXPECT_GE(*after, *saved) << "the edits saved before the kill stay";
}

TEST(StudioSurvival, ALostDisplayLeavesTheProjectSavedWithEveryEdit) {
    using namespace survival_test;
    auto studio = ScriptedStudio::start();
    ASSERT_TRUE(studio) << studio.error();
    auto shown = (*studio)->wait_for_quiet();
    ASSERT_TRUE(shown) << "the first frames did not settle";
    const auto before = tracks_on_disk((*studio)->project());
    ASSERT_TRUE(before);

    // Two edits, each seen on screen, then the display goes at once, before
    // two quiet seconds would have saved them.
    for (int i = 0; i < 2; ++i) {
        (*studio)->key(add_track);
        shown = (*studio)->wait_for_change(*shown);
        ASSERT_TRUE(shown) << "the new track did not show";
    }
    EXPECT_EQ((*studio)->end_display(), 1) << "the lost display ends the run as failed";
    const auto after = tracks_on_disk((*studio)->project());
    ASSERT_TRUE(after) << "the project can still be read";
    EXPECT_EQ(*after, *before + 2) << (*studio)->journal();
    EXPECT_NE((*studio)->journal().find("display was lost"), std::string::npos) << (*studio)->journal();
}
