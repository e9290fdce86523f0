/*
 * Checks the command table's shape and then its behaviour end to end. The first tests read
 * command_table() directly: the row count, the id grammar and groups, the rows at fixed positions,
 * the message-id rule, that every language names every command, and which rows carry the
 * start-screen and argument flags. The rest drive commands by id, mostly through the interface's
 * run_command on a fixture with or without an open project, and compare status lines, dialogs,
 * window-service calls, history transactions and engine messages. Two tests call find_command
 * directly, to show its result without the views host's panel toggling and that studio handlers
 * run inside it.
 */
#include "application/command_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "application/command_window_for_tests.hpp"
#include "application/studio/transport/transport_fixture_for_tests.hpp"
#include "localization/language.hpp"
#include "localization/localizer.hpp"
#include "playback/audio_output.hpp"

namespace morvalet::application {
namespace command_table_test {

using studio::CommandArgument;

// The group set lists the 19 first words the table may use, so a command in a new group fails here
// until its group is added.
TEST(CommandTable, IdsAreUniqueDottedLowerCaseWordsOfTheKnownGroups) {
    const std::set<std::string_view> groups{"transport", "history", "project",  "account",    "track",
                                            "clip",      "edit",    "note",     "view",       "help",
                                            "note-input", "device", "sample",   "process",    "idea",
                                            "divergence", "settings", "marker", "mixer"};
    std::set<std::string_view> seen;
    // Pins the row count to the array's declared size. Changing the table means updating this and
    // the four positions checked at the end.
    ASSERT_EQ(command_table().size(), 110u);
    for (const CommandSpec& spec : command_table()) {
        SCOPED_TRACE(std::string(spec.id));
        // set::insert reports false for an id already seen, so a duplicate fails with that id in
        // the trace.
        EXPECT_TRUE(seen.insert(spec.id).second) << "given twice";
        EXPECT_TRUE(groups.contains(command_group(spec.id)));
        EXPECT_NE(spec.id.find('.'), std::string_view::npos);
        // Only lower-case ASCII letters, dots and dashes pass, so digits, capitals, underscores
        // and blanks are all refused.
        EXPECT_TRUE(std::all_of(spec.id.begin(), spec.id.end(),
                                [](char c) { return (c >= 'a' && c <= 'z') || c == '.' || c == '-'; }));
        // Together with the dot check above, this rules out ids like ".x", "x." and "x..y", so
        // every dot separates two non-empty words.
        EXPECT_FALSE(spec.id.starts_with('.') || spec.id.ends_with('.') || spec.id.find("..") != std::string_view::npos);
    }
    // Index 43 is the first track row and 90 the seek row, so inserting or moving any earlier row
    // shifts them.
    EXPECT_EQ(command_table().front().id, "transport.toggle");
    EXPECT_EQ(command_table()[43].id, "track.add.synth");
    EXPECT_EQ(command_table()[90].id, "transport.seek");
    EXPECT_EQ(command_table().back().id, "settings.change");
}

// The message ids follow one rule; the clip commands and four editing
// commands are its exceptions.
TEST(CommandTable, MessageIdsFollowTheRuleAndExistInEnglish) {
    // The single-bundle assertion makes front() the English bundle itself, which is searched for
    // each message id below.
    const auto english = localization::bundles_for_language("en");
    ASSERT_EQ(english.bundles.size(), 1u);
    for (const CommandSpec& spec : command_table()) {
        SCOPED_TRACE(std::string(spec.id));
        // Derives the expected message id from the id: dots become dashes and "command-" goes in
        // front, so "transport.tempo-change" expects "command-transport-tempo-change".
        std::string dashed(spec.id);
        std::replace(dashed.begin(), dashed.end(), '.', '-');
        std::string expected = "command-" + dashed;
        // Clip rows drop the prefix ("clip.split" expects "clip-split"), and the three fade rows
        // then add "-command" at the end, so "clip.fade-in" expects "clip-fade-in-command".
        if (spec.id.starts_with("clip.")) expected = dashed;
        if (spec.id == "clip.fade-in" || spec.id == "clip.fade-out" || spec.id == "clip.fades-clear")
            expected = dashed + "-command";
        // These four also drop the prefix, while their neighbours such as "edit.copy" and
        // "edit.deselect" keep it.
        if (spec.id == "edit.delete" || spec.id == "edit.select-all" || spec.id == "note.quantize" ||
            spec.id == "note.humanize")
            expected = dashed;
        EXPECT_EQ(spec.message_id, expected);
        EXPECT_NE(english.bundles.front().find(spec.message_id), nullptr) << spec.message_id;
        // command_message_id must hand back the same id the row holds, and nothing for an id
        // outside the table.
        EXPECT_EQ(command_message_id(spec.id), std::string(spec.message_id));
    }
    EXPECT_EQ(command_message_id("made.up"), std::nullopt);
}

// Each language's first bundle is taken as its own, so a command missing from one translation
// fails with that language's code.
TEST(CommandTable, EveryLanguageNamesEveryCommand) {
    for (const localization::Language& language : localization::languages()) {
        const auto localizer = localization::bundles_for_language(language.code);
        const localization::MessageBundle& own = localizer.bundles.front();
        for (const CommandSpec& spec : command_table())
            EXPECT_NE(own.find(spec.message_id), nullptr) << language.code << " " << spec.message_id;
    }
}

TEST(CommandTable, OnlyTheListedArgumentCommandsRunOnTheStartScreen) {
    // The eleven rows that both run on the start screen and take an argument.
    const std::set<std::string_view> both{"project.rename-listed", "project.export-listed", "project.delete-listed",
                                          "project.restore-listed", "project.show-listed", "account.send-code",
                                          "account.enter-code", "project.bring-from-account", "project.open-folder",
                                          "process.cancel", "settings.change"};
    std::size_t without_argument = 0;
    for (const CommandSpec& spec : command_table()) {
        // This check catches a flagged row missing from the set. The loop after it runs every
        // listed id through runs_on_start_screen and catches the other direction, so the flagged
        // rows and the set must match exactly.
        if (spec.usable_without_project && spec.takes_argument) {
            EXPECT_TRUE(both.contains(spec.id)) << spec.id;
        }
        if (!spec.takes_argument) ++without_argument;
    }
    for (const auto id : both) EXPECT_TRUE(runs_on_start_screen(id)) << id;
    // 110 rows minus the 21 that take an argument.
    EXPECT_EQ(without_argument, 89u);
    EXPECT_FALSE(runs_on_start_screen("view.palette"));
    EXPECT_FALSE(runs_on_start_screen("made.up"));
    EXPECT_TRUE(runs_on_start_screen("project.new"));
}

TEST(Commands, OnTheStartScreenOnlyThoseUsableWithoutAProjectRun) {
    // Passing false opens no project, so the interface starts on the start screen, as asserted
    // next.
    testing::CommandsFixture t{false};
    ASSERT_TRUE(t.ui->start_screen);
    const auto dialogs = [&] { return t.fixture.view_services.dialogs_made.size(); };

    // view.palette lacks the start-screen flag, so it opens no dialog here. An unknown id is then
    // dropped without any status line.
    t.ui->run_command("view.palette", std::nullopt);
    EXPECT_EQ(dialogs(), 0u);
    t.ui->run_command("made.up", std::nullopt);
    EXPECT_TRUE(t.status().empty()) << "nothing is reported on the start screen";

    // view.settings carries the flag and opens exactly one dialog.
    t.ui->run_command("view.settings", std::nullopt);
    EXPECT_EQ(dialogs(), 1u);

    // A listed, cancellable process gives process.cancel something to act on; its id travels in
    // the Process argument.
    auto started = processes::ProcessList::start(t.studio().processes, {"process-saving-copy", {}},
                                                 {.listed = true, .cancellable = true});
    t.ui->run_command("process.cancel", CommandArgument{CommandArgument::Process{started.id}});
    EXPECT_TRUE(started.process->asked_to_stop());
    started.process->finish(std::nullopt);

    // project.new is allowed on the start screen and leaves the studio with an open project.
    t.ui->run_command("project.new", std::nullopt);
    EXPECT_TRUE(t.studio().project_open);
}

TEST(Commands, ClosingTheProjectByItsCommandLeavesIt) {
    testing::CommandsFixture t;
    ASSERT_TRUE(t.studio().project_open);
    // The close goes through the studio's project leaving, which the fixture's log records as
    // "leave_project".
    t.ui->run_command("project.close", std::nullopt);
    EXPECT_FALSE(t.studio().project_open);
    const auto log = t.fixture.log->taken();
    EXPECT_NE(std::find(log.begin(), log.end(), "leave_project"), log.end());
}

TEST(Commands, AnUnknownIdOrAMissingArgumentIsReportedWithTheShownName) {
    testing::CommandsFixture t;
    const auto cursor = t.studio().cursor;
    // Inside a project an unknown id is reported by its own id. A missing argument, or one of the
    // wrong kind such as a Bookmark for seek, is reported with the command's shown name. None of
    // these moves the cursor.
    t.ui->run_command("made.up", std::nullopt);
    t.ui->run_command("transport.seek", std::nullopt);
    t.ui->run_command("transport.seek", CommandArgument{CommandArgument::Bookmark{0}});
    t.ui->run_command("process.cancel", std::nullopt);
    EXPECT_EQ(t.status(), (std::vector<std::string>{"made.up is not built yet",
                                                     "Move the cursor: nothing was given to act on",
                                                     "Move the cursor: nothing was given to act on",
                                                     "Cancel: nothing was given to act on"}));
    EXPECT_EQ(t.studio().cursor, cursor);

    // A Position of 6/1 is the kind of argument seek takes, and the cursor lands exactly there.
    t.ui->run_command("transport.seek", CommandArgument{CommandArgument::Position{rational::exact(6, 1)}});
    EXPECT_EQ(t.studio().cursor, rational::exact(6, 1));
}

TEST(Commands, ArgumentsReachTheOperationOfTheirCommandOnly) {
    testing::CommandsFixture t{false};
    auto& calls = t.fixture.window_services.calls;
    calls.clear();
    const CommandArgument folder{CommandArgument::ProjectFolder{"/music/Song"}};
    // A ProjectFolder argument reaches the window services as one "show" call with its path. A
    // Process argument is the wrong kind, so no further call happens and the status names the
    // command instead.
    t.ui->run_command("project.show-listed", folder);
    EXPECT_EQ(calls, (std::vector<std::string>{"show /music/Song"}));
    t.ui->run_command("project.show-listed", CommandArgument{CommandArgument::Process{3}});
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(t.status(), (std::vector<std::string>{"Show on disk: nothing was given to act on"}));

    // Opens a project and refreshes the overlay before exporting. The test then checks that the
    // mix export dialog was requested and that the export choices value passes unchanged into the
    // file dialog's purpose.
    t.ui->run_command("project.new", std::nullopt);
    t.ui->refresh_overlay();
    t.ui->run_command("project.export.start", CommandArgument{CommandArgument::ExportChoices{0x01020304}});
    ASSERT_EQ(t.fixture.window_services.dialogs.size(), 1u);
    EXPECT_EQ(t.fixture.window_services.dialogs.front().first, studio::FileDialogKind::ExportMix);
    ASSERT_TRUE(t.studio().file_dialog);
    EXPECT_EQ(t.studio().file_dialog->purpose, (studio::FilePurpose{studio::FilePurpose::Export{0x01020304}}));
}

TEST(Commands, AddingATrackAndUndoingItByTheirCommands) {
    testing::CommandsFixture t;
    const std::size_t tracks = t.studio().song()->tracks.size();
    // Adding a synth track is one history step: one undo removes it and one redo brings it back.
    t.ui->run_command("track.add.synth", std::nullopt);
    ASSERT_EQ(t.studio().song()->tracks.size(), tracks + 1);
    t.ui->run_command("history.undo", std::nullopt);
    EXPECT_EQ(t.studio().song()->tracks.size(), tracks);
    t.ui->run_command("history.redo", std::nullopt);
    EXPECT_EQ(t.studio().song()->tracks.size(), tracks + 1);
}

TEST(Commands, ANewTrackIsNamedWithoutTheBlanksAroundItsName) {
    testing::CommandsFixture t;
    const std::size_t tracks = t.studio().song()->tracks.size();
    const auto add = [&](std::string name) {
        t.ui->run_command("track.add", CommandArgument{CommandArgument::NewTrack{
                                           std::move(name), {studio::NewTrackInstrument::DrumKit{0.25f, 0.75f}}}});
    };
    // A name of only blanks trims to nothing, so no track is added and no status line is shown. "
    // Bass  " adds a track that is found by the trimmed name.
    add("   ");
    EXPECT_EQ(t.studio().song()->tracks.size(), tracks);
    EXPECT_TRUE(t.status().empty());
    add("  Bass  ");
    ASSERT_EQ(t.studio().song()->tracks.size(), tracks + 1);
    EXPECT_NE(studio::testing::track_named(t.studio(), "Bass"), model::ObjectId{});
}

TEST(Commands, TogglingTheLoopTwiceRestoresItInTwoSteps) {
    testing::CommandsFixture t;
    const bool loop = t.studio().song()->loop_enabled;
    const std::size_t before = t.transactions();
    // Each toggle is its own transaction, so two toggles restore the flag and add exactly two.
    t.ui->run_command("transport.loop", std::nullopt);
    EXPECT_EQ(t.studio().song()->loop_enabled, !loop);
    t.ui->run_command("transport.loop", std::nullopt);
    EXPECT_EQ(t.studio().song()->loop_enabled, loop);
    EXPECT_EQ(t.transactions(), before + 2);
}

TEST(Commands, ClearingFadesTakesOneStepPerClipAndPlayingAsRecordedOne) {
    testing::CommandsFixture t;
    studio::Studio& studio = t.studio();
    // Voice already holds one clip, and the two created at 8 and 16 make the three selected below.
    const model::ObjectId voice = studio::testing::track_named(studio, "Voice");
    model::AudioReferenceRecord audio;
    audio.recording.bytes.fill(7);
    for (int start : {8, 16})
        ASSERT_TRUE(studio.apply_edit(command::edit::CreateAudioClip{voice, rational::exact(start, 1),
                                                                     rational::exact(8, 1), "Again", audio}));
    for (const auto& [id, clip] : studio.song()->clips)
        if (clip.track == voice) t.ui->place.clips.insert(id);
    ASSERT_EQ(t.ui->place.clips.size(), 3u);
    // Fades and a following to take back, so that every edit changes the song.
    const std::vector<model::ObjectId> clips(t.ui->place.clips.begin(), t.ui->place.clips.end());
    for (const model::ObjectId clip : clips)
        studio.apply_edit(command::edit::FadeClip{clip, rational::exact(1, 1), rational::exact(1, 2)});
    studio.apply_edit(command::edit::SetRecordingSetting{clips, command::edit::recording::Following{1}});

    std::size_t before = t.transactions();
    // Clearing fades makes one transaction per selected clip, three here, while play-as-recorded
    // changes all three clips in one.
    t.ui->run_command("clip.fades-clear", std::nullopt);
    EXPECT_EQ(t.transactions(), before + 3);
    before = t.transactions();
    t.ui->run_command("clip.play-as-recorded", std::nullopt);
    EXPECT_EQ(t.transactions(), before + 1);

    // With the selection emptied, play-as-recorded has no clips to act on and records no
    // transaction.
    t.ui->run_command("edit.deselect", std::nullopt);
    EXPECT_TRUE(t.ui->place.clips.empty());
    before = t.transactions();
    t.ui->run_command("clip.play-as-recorded", std::nullopt);
    EXPECT_EQ(t.transactions(), before);
}

TEST(Commands, ABookmarkIsTriedAgainAndLeftForTheSongByCommands) {
    testing::CommandsFixture t;
    t.ui->run_command("history.bookmark", std::nullopt);
    // Bookmark{0} picks the bookmark just made. Trying again from it opens an idea, so the history
    // reports in use.
    t.ui->run_command("history.try-again-from", CommandArgument{CommandArgument::Bookmark{0}});
    ASSERT_TRUE(t.studio().history()->in_use) << "an idea is open";
    // Set by hand so the test can see back-to-song clear it.
    t.studio().redo_available = true;
    t.ui->run_command("idea.back-to-song", std::nullopt);
    EXPECT_FALSE(t.studio().history()->in_use);
    EXPECT_FALSE(t.studio().redo_available);
}

TEST(Commands, ATempoChangeNeedsAPositionAfterTheStart) {
    testing::CommandsFixture t;
    // At the fixture's starting cursor the command only reports a status line and opens no dialog.
    // Once the cursor is moved to 4, it opens one.
    t.ui->run_command("transport.tempo-change", std::nullopt);
    EXPECT_EQ(t.status(), (std::vector<std::string>{
                              "The song's own tempo is set in the transport; a tempo change goes after the start."}));
    EXPECT_TRUE(t.fixture.view_services.dialogs_made.empty());
    t.studio().cursor = rational::exact(4, 1);
    t.ui->run_command("transport.tempo-change", std::nullopt);
    EXPECT_EQ(t.fixture.view_services.dialogs_made.size(), 1u);
}

TEST(Commands, PanelsAreToggledByTheViewsHostAndNotBuiltWithoutIt) {
    testing::CommandsFixture t;
    // Through run_command the fixture's window lends the panel toggling, and view.bottom-panel
    // reaches it as "editor".
    t.ui->run_command("view.browser", std::nullopt);
    t.ui->run_command("view.bottom-panel", std::nullopt);
    EXPECT_EQ(t.window.toggled, (std::vector<std::string>{"browser", "editor"}));

    // Called directly without PanelCommands, the panel row has no toggle to wrap. The result is
    // engaged but holds no handler, and the status uses the command's shown name.
    auto found = find_command(t.studio(), "view.inspector", t.ui->place, std::nullopt);
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->interface_handler);
    EXPECT_EQ(t.status(), (std::vector<std::string>{"Show or hide the inspector is not built yet"}));
}

TEST(Commands, TransportAndMonoReachTheEngine) {
    studio::testing::StudioWithOutput t;
    // find_command with an empty selection runs studio handlers itself, so the engine's messages
    // can be read right after each call.
    const auto run = [&](std::string_view id) { return find_command(*t.studio, id, {}, std::nullopt); };
    ASSERT_TRUE(run("transport.toggle"));
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"play 0/1"}));
    // mixer.mono flips the studio's flag and tells the engine each time, first on and then off.
    run("mixer.mono");
    EXPECT_TRUE(t.studio->mono);
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"mono on"}));
    run("mixer.mono");
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"mono off"}));
    EXPECT_FALSE(t.studio->mono);
}

}  // namespace command_table_test
}  // namespace morvalet::application
