/*
 * Checks the file dialogs from the pure helpers outward. Extension ensuring and URI decoding run
 * as tables of cases, then the shape each request kind gets is checked. run_file_dialog is then
 * tried against a fake portal chooser on a private bus and against zenity and kdialog programs
 * written into a temporary folder, and start_file_dialog is checked last for its thread, process
 * and channel. Each bus test starts its own PrivateBus and passes its address in. Only the
 * threaded test, which takes no address, points DBUS_SESSION_BUS_ADDRESS at that bus, and only for
 * its duration.
 */
#include "application/dialogs/file_dialogs.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include <sdbus-c++/sdbus-c++.h>

#include "application/dialogs/dialog_programs_for_tests.hpp"
#include "application/dialogs/fake_file_chooser_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "platform/process/private_bus_for_tests.hpp"

namespace morvalet::dialogs {

namespace file_dialogs_test {

using studio::FileDialogKind;

using dialogs::testing::FakeFileChooser;
using system_appearance::testing::PrivateBus;

using dialogs::testing::PathForTest;
using dialogs::testing::read_file;

// A chooser program that prints `output` and ends with `status`.
void write_chooser_program(const std::filesystem::path& file, const std::filesystem::path& log,
                           const std::string& output, int status) {
    // Only reorders the arguments, because the shared helper takes the exit status before the
    // output.
    dialogs::testing::write_dialog_program(file, log, status, output);
}

}  // namespace file_dialogs_test

// Only the final name's last extension is compared: "mix.wav.mp3" ends in .mp3, so .wav is added
// although it appears earlier. A name that is only ".wav" has no extension under the leading-dot
// rule and gains one, ".." becomes "...wav", and an empty name ("/m/") becomes just ".mid".
TEST(FileDialogs, EnsuresTheExtensionOfTheLastNameOnly) {
    struct Case {
        const char* path;
        const char* extension;
        const char* ensured;
    };
    const Case cases[] = {
        {"/m/Demo", "morvalet", "/m/Demo.morvalet"},
        {"/m/Demo.MORVALET", "morvalet", "/m/Demo.MORVALET"},
        {"/m/mix.wav.mp3", "wav", "/m/mix.wav.mp3.wav"},
        {"/m/MIX.WAV", "wav", "/m/MIX.WAV"},
        {"/m/.wav", "wav", "/m/.wav.wav"},
        {"/m/..", "wav", "/m/...wav"},
        {"/m/", "mid", "/m/.mid"},
        {"song.mid", "mid", "song.mid"},
    };
    for (const Case& c : cases) EXPECT_EQ(ensure_extension(c.path, c.extension), c.ensured) << c.path;
}

// A save kind proposes the request's name plus its extension ("Demo" gives "Demo.morvalet") and
// ensures that extension on the answer. Opening kinds propose nothing, so the name in their
// request is ignored, and the folder kind gets no filter.
TEST(FileDialogs, ShapesEachKindWithItsTitleFilterAndProposedName) {
    using file_dialogs_test::FileDialogKind;
    const DialogShape copy = dialog_shape({FileDialogKind::SaveCopy, "Demo"});
    EXPECT_EQ(copy.title, "Save a copy as");
    EXPECT_EQ(copy.chooses, Chooses::file_to_write);
    EXPECT_EQ(copy.proposed_file, "Demo.morvalet");
    EXPECT_EQ(copy.ensured_extension, "morvalet");
    EXPECT_EQ(dialog_shape({FileDialogKind::ExportMidi, "Song"}).proposed_file, "Song.mid");
    EXPECT_EQ(dialog_shape({FileDialogKind::ExportMix, "Song"}).proposed_file, "Song.wav");
    const DialogShape audio = dialog_shape({FileDialogKind::ImportAudioFiles, "ignored"});
    EXPECT_EQ(audio.chooses, Chooses::several_files);
    // The audio import filter lists twelve extensions, so changing that list means changing this
    // count.
    EXPECT_EQ(audio.extensions.size(), 12u);
    EXPECT_FALSE(audio.proposed_file) << "only the kinds that save propose a name";
    const DialogShape all = dialog_shape({FileDialogKind::ExportAllProjects, std::nullopt});
    EXPECT_EQ(all.title, "Export all projects to");
    EXPECT_EQ(all.chooses, Chooses::one_folder);
    EXPECT_TRUE(all.extensions.empty());
}

TEST(FileDialogs, TakesLocalPathsOutOfFileUris) {
    struct Case {
        const char* uri;
        std::optional<std::filesystem::path> path;
    };
    // The scheme is matched without case, and an empty host or "localhost" means this machine.
    // Escapes decode to the raw bytes they name, with no character conversion. A truncated escape,
    // non-hex digits and an escaped NUL each reject the whole URI rather than giving a partial
    // path.
    const Case cases[] = {
        {"file:///home/a/My%20Song.morvalet", "/home/a/My Song.morvalet"},
        {"file://localhost/tmp/x.wav", "/tmp/x.wav"},
        {"FILE:///tmp/%C3%A9.wav", "/tmp/\xc3\xa9.wav"},
        {"file://other/tmp/x.wav", std::nullopt},
        {"https://example.com/x.wav", std::nullopt},
        {"file:///tmp/a%2", std::nullopt},
        {"file:///tmp/a%zz", std::nullopt},
        {"file:///tmp/a%00b", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(path_of_file_uri(c.uri), c.path) << c.uri;
}

TEST(FileDialogs, AsksTheChooserAndAnswersWithTheChosenPaths) {
    using file_dialogs_test::FileDialogKind;
    file_dialogs_test::PrivateBus bus;
    file_dialogs_test::FakeFileChooser chooser(bus.address(), 0, {"file:///music/Demo"});
    const auto answer =
        run_file_dialog(dialog_shape({FileDialogKind::SaveCopy, "Demo"}), "/music", bus.address());
    EXPECT_FALSE(answer.failure);
    ASSERT_EQ(answer.chosen.size(), 1u);
    EXPECT_EQ(answer.chosen[0], "/music/Demo.morvalet");

    // The fake records each call, so the options sent to the portal can be checked as well as the
    // answer.
    const auto asked = chooser.asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "SaveFile");
    EXPECT_EQ(asked[0].title, "Save a copy as");
    EXPECT_EQ(asked[0].options.at("current_name").get<std::string>(), "Demo.morvalet");
    const auto folder = asked[0].options.at("current_folder").get<std::vector<std::uint8_t>>();
    // The portal takes the start folder as a byte array ending in a NUL, so "/music" is seven
    // bytes with the last one zero. The explicit length keeps that NUL in the expected string.
    EXPECT_EQ(std::string(folder.begin(), folder.end()), std::string("/music\0", 7));
    using Filter = sdbus::Struct<std::string, std::vector<sdbus::Struct<std::uint32_t, std::string>>>;
    // The filter travels as a name with a list of (type, pattern) pairs, and only the pattern
    // built from the shape's one extension is checked.
    const auto filter = asked[0].options.at("current_filter").get<Filter>();
    EXPECT_EQ(std::get<0>(filter), "Morvalet project");
    ASSERT_EQ(std::get<1>(filter).size(), 1u);
    EXPECT_EQ(std::get<1>(std::get<1>(filter)[0]), "*.morvalet");
}

// The chooser's order is kept rather than sorted ("2.wav" before "1.flac"). An empty start path
// leaves current_folder out, so the portal uses its own default.
TEST(FileDialogs, OpensSeveralFilesInTheChoosersOrderAndStartsAtItsDefault) {
    using file_dialogs_test::FileDialogKind;
    file_dialogs_test::PrivateBus bus;
    file_dialogs_test::FakeFileChooser chooser(bus.address(), 0, {"file:///a/2.wav", "file:///a/1.flac"});
    const auto answer =
        run_file_dialog(dialog_shape({FileDialogKind::ImportAudioFiles, std::nullopt}), std::filesystem::path(),
                        bus.address());
    EXPECT_EQ(answer.chosen, (std::vector<std::filesystem::path>{"/a/2.wav", "/a/1.flac"}));
    const auto asked = chooser.asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "OpenFile");
    EXPECT_TRUE(asked[0].options.at("multiple").get<bool>());
    EXPECT_EQ(asked[0].options.count("current_folder"), 0u) << "an empty start folder counts as none";
}

// Only the cancel gives the plain empty answer. A refusal, an ending without an answer, a missing
// portal and an unreachable bus each give a failure with its own text.
TEST(FileDialogs, OnlyACancelAnswersWithNothingChosenAndEveryFailureSaysWhy) {
    using file_dialogs_test::FileDialogKind;
    // No dialog program either, so that no portal is a failure.
    base::testing::TemporaryFolder empty;
    // Held for the whole test, because every case below relies on no dialog program being found to
    // stand in for the portal.
    file_dialogs_test::PathForTest path(empty.path().native());
    const DialogShape open = dialog_shape({FileDialogKind::OpenProjectFile, std::nullopt});
    {
        file_dialogs_test::PrivateBus bus;
        file_dialogs_test::FakeFileChooser chooser(bus.address(), 1, {"file:///ignored.morvalet"});
        // Response code 1 is the cancel, so nothing is chosen and nothing failed, even though the
        // fake offers a URI.
        EXPECT_EQ(run_file_dialog(open, std::nullopt, bus.address()), studio::FileDialogAnswer{});
    }
    struct Case {
        const char* name;
        std::optional<std::uint32_t> code;  // none: no chooser on the bus
        bool refuses;
        const char* reason;
    };
    const Case cases[] = {
        {"refusal", 0, true, "the file chooser portal refused: refused"},
        {"ended by the chooser", 2, false, "the file chooser ended without an answer"},
        {"no portal", std::nullopt, false, "no file chooser portal answers on the session bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file_dialogs_test::PrivateBus bus;
        std::optional<file_dialogs_test::FakeFileChooser> chooser;
        // With no code the bus has no chooser at all. With refuses the fake answers the call with
        // an error, and that error's text "refused" follows the portal's prefix in the reason.
        if (c.code) chooser.emplace(bus.address(), *c.code, std::vector<std::string>{"file:///x.morvalet"}, c.refuses);
        EXPECT_EQ(run_file_dialog(open, std::nullopt, bus.address()), studio::FileDialogAnswer::failed(c.reason));
    }
    // An address whose socket does not exist means no session bus at all, which is reported apart
    // from a bus that has no portal.
    EXPECT_EQ(run_file_dialog(open, std::nullopt, "unix:path=/nonexistent/bus"),
              studio::FileDialogAnswer::failed("no session bus is running"));
}

// With the bus unreachable, the programs in folder/bin choose. Each one writes its arguments to a
// log, one per line, so the command lines can be compared exactly.
TEST(FileDialogs, WithoutAPortalTheDesktopsDialogProgramChooses) {
    using file_dialogs_test::FileDialogKind;
    using file_dialogs_test::read_file;
    using file_dialogs_test::write_chooser_program;
    base::testing::TemporaryFolder folder;
    std::filesystem::create_directory(folder / "bin");
    file_dialogs_test::PathForTest path((folder / "bin").native());
    const std::string no_bus = "unix:path=/nonexistent/bus";

    // zenity first: a save proposes the name in the start folder and gets
    // its extension ensured; only the first line counts for one file.
    write_chooser_program(folder / "bin" / "zenity", folder / "zenity.log", "/music/Mix\n/music/Other.wav\n", 0);
    write_chooser_program(folder / "bin" / "kdialog", folder / "kdialog.log", "/never\n", 0);
    EXPECT_EQ(run_file_dialog(dialog_shape({FileDialogKind::ExportMix, "Song"}), "/music", no_bus).chosen,
              (std::vector<std::filesystem::path>{"/music/Mix.wav"}));
    // The save joins the start folder and the proposed name into --filename, and passes the one
    // filter in zenity's "name | pattern" form.
    EXPECT_EQ(read_file(folder / "zenity.log"),
              "--file-selection\n--title=Export mix\n--save\n--confirm-overwrite\n--filename=/music/Song.wav\n"
              "--file-filter=WAV audio | *.wav\n");
    // No kdialog log means kdialog never ran while zenity was there.
    EXPECT_FALSE(std::filesystem::exists(folder / "kdialog.log"));

    // Several files, in the program's order.
    write_chooser_program(folder / "bin" / "zenity", folder / "zenity.log", "/a/2.wav\n/a/1.flac\n", 0);
    EXPECT_EQ(run_file_dialog(dialog_shape({FileDialogKind::ImportAudioFiles, std::nullopt}), std::nullopt, no_bus)
                  .chosen,
              (std::vector<std::filesystem::path>{"/a/2.wav", "/a/1.flac"}));

    // Status 1 is the person closing it; another status is a failure.
    const DialogShape folder_shape = dialog_shape({FileDialogKind::ExportAllProjects, std::nullopt});
    write_chooser_program(folder / "bin" / "zenity", folder / "zenity.log", "", 1);
    EXPECT_EQ(run_file_dialog(folder_shape, std::nullopt, no_bus), studio::FileDialogAnswer{});
    // 255 is neither success nor the closing status 1, so it is a failure naming the program and
    // its status.
    write_chooser_program(folder / "bin" / "zenity", folder / "zenity.log", "", 255);
    EXPECT_EQ(run_file_dialog(folder_shape, std::nullopt, no_bus),
              studio::FileDialogAnswer::failed("zenity ended with status 255"));

    // kdialog when zenity is not there.
    std::filesystem::remove(folder / "bin" / "zenity");
    write_chooser_program(folder / "bin" / "kdialog", folder / "kdialog.log", "/music/All\n", 0);
    EXPECT_EQ(run_file_dialog(folder_shape, "/music", no_bus).chosen,
              (std::vector<std::filesystem::path>{"/music/All"}));
    // kdialog takes each option and its value as separate arguments, with the start folder as a
    // plain argument after the mode.
    EXPECT_EQ(read_file(folder / "kdialog.log"), "--title\nExport all projects to\n--getexistingdirectory\n/music\n");
    write_chooser_program(folder / "bin" / "kdialog", folder / "kdialog.log", "/m/a.mid\n", 0);
    EXPECT_EQ(run_file_dialog(dialog_shape({FileDialogKind::ImportProject, std::nullopt}), std::nullopt, no_bus).chosen,
              (std::vector<std::filesystem::path>{"/m/a.mid"}));
    // Without a start folder kdialog is given ".", and the filter goes in its "Name (*.a *.b)"
    // form with the patterns joined by spaces.
    EXPECT_EQ(read_file(folder / "kdialog.log"),
              "--title\nImport a project\n--getopenfilename\n.\nProject of another program (*.mid *.midi *.als *.flp)\n");

    // A portal that answers is asked, not the program.
    file_dialogs_test::PrivateBus bus;
    file_dialogs_test::FakeFileChooser chooser(bus.address(), 0, {"file:///from/portal.mid"});
    // The kdialog still in folder/bin would answer "/m/a.mid", so getting the portal's path shows
    // the portal is asked first.
    EXPECT_EQ(run_file_dialog(dialog_shape({FileDialogKind::ImportProject, std::nullopt}), std::nullopt, bus.address())
                  .chosen,
              (std::vector<std::filesystem::path>{"/from/portal.mid"}));
}

// start_file_dialog takes no bus address, so its portal is found through DBUS_SESSION_BUS_ADDRESS.
// The test points that variable at the private bus and puts the old value back, or removes it,
// afterwards.
TEST(FileDialogs, TheDialogThreadAnswersOnceOnTheJobsChannel) {
    using file_dialogs_test::FileDialogKind;
    file_dialogs_test::PrivateBus bus;
    file_dialogs_test::FakeFileChooser chooser(bus.address(), 0, {"file:///music/notes"});
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    auto processes = std::make_shared<processes::ProcessList>();
    studio::FileDialogJob job = start_file_dialog(processes, {FileDialogKind::ExportMidi, "Song"}, "/music");
    ASSERT_TRUE(job.process);
    EXPECT_EQ(job.process->label().message, "process-file-dialog");
    EXPECT_FALSE(job.process->flags().listed);
    std::optional<studio::FileDialogAnswer> answer;
    // The answer comes from another thread, so the channel is polled every 5 ms until the hang
    // deadline instead of blocking with no end if no answer comes.
    const auto deadline = base::testing::hang_deadline_from_now();
    while (!answer && std::chrono::steady_clock::now() < deadline) {
        if (auto received = job.answer.try_receive()) answer = std::move(*received);
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The variable is restored before any ASSERT, since a failed ASSERT returns from the test and
    // would leave it naming a bus that is about to close.
    if (kept)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", kept->c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->chosen, (std::vector<std::filesystem::path>{"/music/notes.mid"}));
    // The process may end a moment after its answer is sent, so it is waited for under the same
    // deadline.
    while (!job.process->ended() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(job.process->ended());
    // A dialog that ran and answered ends its process with no outcome.
    EXPECT_FALSE(job.process->outcome());
}

}  // namespace morvalet::dialogs
