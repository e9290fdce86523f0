/*
 * Checks, through the testing fixture's fake services, three things: when the studio lets a close
 * request go ahead, how file-dialog asks that start no export are counted, and how the music
 * folder is read from the desktop's user dirs. request_close returns whether the studio left, and
 * any refusal is told through the status list. The fake home's leave_failure and export_all_work
 * decide what leaving and exporting do. A file dialog is asked with ask_for_file, answered by
 * sending on the answering end the fake window keeps, and then taken with take_file_dialog_answer,
 * in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "views/view_model/file_dialog_request.hpp"

namespace morvalet::studio {
namespace studio_close_test {

// The status a refused close is expected to push when leaving fails with "the disk is full"; the
// failure's text appears inside the parentheses.
const std::string refused = "Not closed: the project could not be saved (the disk is full). Close again to leave "
                            "without saving.";

TEST(RequestClose, AnUnsavableProjectIsRefusedOnceUntilItSavesAgain) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    // From here the fake's leave_project logs the call and returns this text, so every attempt to
    // leave fails.
    fixture.home_services.leave_failure = "the disk is full";

    EXPECT_FALSE(studio->request_close());
    ASSERT_EQ(studio->status.size(), 1u);
    EXPECT_EQ(studio->status[0], refused);
    // A close right after a refusal is accepted, and it pushes no second status: the list still
    // holds one entry.
    EXPECT_TRUE(studio->request_close()) << "the second close leaves without saving";
    EXPECT_EQ(studio->status.size(), 1u);

    // A save that succeeds in between: the next failure is refused again.
    studio->note_save_collected();
    // A collected save arms the refusal again, so this close is refused and a second status is
    // pushed.
    EXPECT_FALSE(studio->request_close());
    EXPECT_EQ(studio->status.size(), 2u);

    // So is a failure with another project open.
    studio->project.open = document::OpenProject::create(
        std::make_unique<document::VersionedHistory>(testing::small_song()), fixture.folder / "other",
        studio->processes);
    EXPECT_FALSE(studio->request_close());
    EXPECT_EQ(studio->status.size(), 3u);
    // As with the first project, the close that follows a refusal goes through.
    EXPECT_TRUE(studio->request_close());

    fixture.home_services.leave_failure.reset();
    // With no failure to return, leaving succeeds and the close goes ahead at once.
    EXPECT_TRUE(studio->request_close());
}

TEST(RequestClose, AwaitedWorkIsNamedOnceThenCancelledAndAnnouncedByTheNextClose) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    // An export of all projects that writes one project a step until it is
    // asked to stop, and then reports what it wrote.
    auto written = std::make_shared<std::atomic<int>>(0);
    // Runs on the job's thread and only ends once the process is asked to stop, so the job is
    // still running when the first close comes. The counter is held through a shared pointer so
    // that every copy of the lambda uses the same one.
    fixture.home_services.export_all_work = [written](processes::Process& process) {
        job_result::ProjectsExported exported;
        while (!process.asked_to_stop()) {
            ++*written;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The result's list is sized by the number of steps taken; its entries stay default.
        exported.written.resize(static_cast<std::size_t>(written->load()));
        return FileJobResult{std::move(exported)};
    };
    // Answering with the ExportAllProjects purpose and one folder starts the export job, which is
    // then found by its label's message id.
    studio->handle_file_dialog_answer(FilePurpose{FilePurpose::ExportAllProjects{}}, "", {fixture.folder / "out"});
    const auto found = std::find_if(studio->jobs.entries.begin(), studio->jobs.entries.end(), [](const FileJob& job) {
        return job.label.message == "process-exporting-projects";
    });
    ASSERT_NE(found, studio->jobs.entries.end());
    const auto process = found->process;
    // taken returns every line logged since the fixture opened, so these counts are cumulative: 0,
    // then 1, then 2.
    const auto leaves = [&] {
        const auto lines = fixture.log->taken();
        return std::count(lines.begin(), lines.end(), "leave_project");
    };

    // With work running, the first close is refused and names the work by its label's text.
    EXPECT_FALSE(studio->request_close());
    ASSERT_EQ(studio->status.size(), 1u);
    EXPECT_EQ(studio->status[0],
              "Not closed: work is still running (Exporting projects). Close again to cancel it and leave.");
    EXPECT_FALSE(process->asked_to_stop()) << "a refused close cancels nothing";
    EXPECT_EQ(leaves(), 0) << "nor does it leave the project";

    // The second close asks the process to stop and waits until it ends. It then announces the
    // cancelled work and leaves the project once.
    EXPECT_TRUE(studio->request_close());
    EXPECT_TRUE(process->asked_to_stop());
    EXPECT_TRUE(process->ended()) << "the close gives the cancelled work a moment to stop";
    EXPECT_EQ(studio->status.back(), "Cancelled when the project was closed: Exporting projects");
    EXPECT_EQ(leaves(), 1);
    // The cancelled job is taken out of the entries, so its result is never collected.
    EXPECT_TRUE(std::none_of(studio->jobs.entries.begin(), studio->jobs.entries.end(),
                             [&](const FileJob& job) { return job.process == process; }))
        << "what the cancelled job sends is not taken";

    // With nothing awaited running, a close is no longer held up.
    EXPECT_TRUE(studio->request_close());
    EXPECT_EQ(leaves(), 2);
}

TEST(AskForFile, TheExportDialogLearnsOfAnAskThatStartedNoExport) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    auto& answers = fixture.window_services.answers;
    // Each ask adds one answering end to answers, so answers.back() always answers the latest
    // chooser.
    const auto ask = [&] { studio->ask_for_file(FileDialogKind::ExportMix, {FilePurpose::Export{0}}); };

    ask();
    // A failed chooser counts one unstarted ask and keeps the failure's text. The status says why
    // no chooser opened.
    answers.back().send(FileDialogAnswer::failed("no session bus is running"));
    EXPECT_TRUE(studio->take_file_dialog_answer());
    EXPECT_EQ(studio->export_asks, (ExportAsks{1, "no session bus is running"}));
    EXPECT_EQ(studio->status.back(), "No file chooser could be opened: no session bus is running");

    ask();
    // An empty answer is a chooser that was closed: it counts a second unstarted ask and clears
    // the kept reason to nullopt.
    answers.back().send(FileDialogAnswer{});
    EXPECT_TRUE(studio->take_file_dialog_answer());
    EXPECT_EQ(studio->export_asks, (ExportAsks{2, std::nullopt})) << "a closed chooser";

    // The export dialog closed while the file was chosen: nothing starts.
    ask();
    // The export dialog forgets its ask before the file arrives, so the chosen file starts no
    // export and the unstarted count stays at 2.
    studio->forget_export_answer();
    answers.back().send(FileDialogAnswer{{"/music/mix.wav"}, std::nullopt});
    EXPECT_TRUE(studio->take_file_dialog_answer());
    EXPECT_TRUE(studio->exports.empty());
    EXPECT_EQ(studio->export_asks.unstarted, 2u);

    // Other purposes' answers are no export's.
    studio->ask_for_file(FileDialogKind::SaveCopy, {FilePurpose::SaveCopy{}});
    // The empty answer to a SaveCopy ask is not counted among the export asks.
    answers.back().send(FileDialogAnswer{});
    EXPECT_TRUE(studio->take_file_dialog_answer());
    EXPECT_EQ(studio->export_asks.unstarted, 2u);

    // A second ask while a chooser is open asks nothing: the dialog that
    // made it hears so.
    ask();
    // The second ask finds a chooser already open: it counts as unstarted (3) and pushes a status.
    // The first chooser's answer then still starts one export.
    ask();
    EXPECT_EQ(studio->export_asks.unstarted, 3u);
    EXPECT_EQ(studio->status.back(), "A file dialog is already open. Answer or close it first");
    answers.back().send(FileDialogAnswer{{"/music/mix.wav"}, std::nullopt});
    EXPECT_TRUE(studio->take_file_dialog_answer());
    EXPECT_EQ(studio->exports.size(), 1u);
    EXPECT_EQ(studio->export_asks.unstarted, 3u);
}

// Per the cases, $HOME is replaced by the given home, leading spaces and comment lines are
// skipped, and an absolute folder keeps its trailing slash. A bare $HOME, an unquoted or relative
// value, or no XDG_MUSIC_DIR line gives none.
TEST(MusicFolder, ReadFromTheDesktopsUserDirs) {
    struct Case {
        const char* text;
        std::optional<std::filesystem::path> folder;
    };
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/ann/Music"},
        {"# written by the desktop\n  XDG_MUSIC_DIR=\"/srv/music/\"\n", "/srv/music/"},
        {"XDG_MUSIC_DIR=\"$HOME/\"\n", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOME\"\n", std::nullopt},
        {"XDG_MUSIC_DIR=$HOME/Music\n", std::nullopt},
        {"XDG_MUSIC_DIR=\"Music\"\n", std::nullopt},
        {"XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(music_folder_in(c.text, "/home/ann"), c.folder);
    }
}

// Sets an environment variable for one scope.
class EnvironmentValue {
public:
    // Keeps the earlier value, if any, so that the destructor can put it back.
    EnvironmentValue(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // When the variable had no value before, it is removed rather than set to an empty string.
    ~EnvironmentValue() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Held as given, not copied: the tests pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AskForFile, StartsInTheMusicFolderAndOnlyOneAtATime) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const auto config = fixture.folder / "config";
    std::filesystem::create_directories(config);
    // With HOME pointed at folder/ann below, this line makes folder/ann/Sounds the expected start
    // folder.
    std::ofstream(config / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Sounds\"\n";
    EnvironmentValue home("HOME", (fixture.folder / "ann").string());
    EnvironmentValue config_home("XDG_CONFIG_HOME", config.string());

    // Covers kinds 0 to 8. file_dialog is reset each pass so that no ask is refused as already
    // open, and each pass adds one dialog, hence kind + 1.
    for (std::uint8_t kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(int(kind));
        studio->file_dialog.reset();
        studio->ask_for_file(static_cast<FileDialogKind>(kind), FilePurpose{FilePurpose::Export{kind}});
        ASSERT_EQ(fixture.window_services.dialogs.size(), kind + 1u);
        const auto& [asked, start] = fixture.window_services.dialogs.back();
        EXPECT_EQ(asked, static_cast<FileDialogKind>(kind));
        // Kinds 0 and 6 start without a folder; every other kind starts in the music folder.
        const bool no_folder = kind == 0 || kind == 6;
        EXPECT_EQ(start, no_folder ? std::nullopt : std::optional(fixture.folder / "ann" / "Sounds"));
        // The kinds that save the song or its notes propose its name; kind 4
        // proposes a listed project's, and this purpose names none.
        const bool proposes = kind == 1 || kind == 2 || kind == 3 || kind == 8;
        EXPECT_EQ(fixture.window_services.proposed_names.back(),
                  proposes ? std::optional<std::string>("Untitled") : std::nullopt);
        // The open dialog records the identity of the project it was asked for.
        ASSERT_TRUE(studio->file_dialog.has_value());
        EXPECT_EQ(studio->file_dialog->project_identity, studio->project.open->identity());
    }

    // A second request while one is open is dropped and leaves the first.
    studio->ask_for_file(FileDialogKind::SaveCopy, FilePurpose{FilePurpose::SaveCopy{}});
    // The dropped request starts no chooser: there are still 9, and the open one still has purpose
    // Export{8}.
    EXPECT_EQ(fixture.window_services.dialogs.size(), 9u);
    EXPECT_EQ(studio->file_dialog->purpose, (FilePurpose{FilePurpose::Export{8}}));
    ASSERT_EQ(studio->status.size(), 1u);
    EXPECT_EQ(studio->status[0], "A file dialog is already open. Answer or close it first");
}

}  // namespace studio_close_test
}  // namespace morvalet::studio
