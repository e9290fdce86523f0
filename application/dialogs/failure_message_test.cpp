/*
 * Tests show_failure_message against fake dialog programs written into a temporary bin folder,
 * with PATH pointed at that folder for the span of each test. The first test checks that zenity
 * receives the title and body as whole arguments, unchanged even when they look like options or
 * shell syntax. The second test checks two fallbacks: a zenity that fails leaves the box to
 * kdialog, and with no program found the text goes to standard error and the call returns false.
 */
#include "application/dialogs/failure_message.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "application/dialogs/dialog_programs_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::dialogs {

namespace failure_message_test {

using dialogs::testing::PathForTest;
using dialogs::testing::read_file;
using dialogs::testing::write_dialog_program;

}  // namespace failure_message_test

TEST(FailureMessage, ShowsTheBoxThroughTheDesktopsDialogProgram) {
    using failure_message_test::read_file;
    using failure_message_test::write_dialog_program;
    base::testing::TemporaryFolder folder;
    std::filesystem::create_directory(folder / "bin");
    write_dialog_program(folder / "bin" / "zenity", folder / "zenity.log", 0);
    // PATH starts with a folder that does not exist, so the program lookup has to pass over that
    // entry and find the fake zenity in the second one.
    failure_message_test::PathForTest path("/nonexistent:" + (folder / "bin").native());
    // Text that looks like options or shell words is passed as it stands.
    EXPECT_TRUE(show_failure_message("Morvalet could not start", "--help $(rm -rf /)\n\nThe details"));
    // The fake logs each argument on its own line, so the body's blank line appears inside the
    // single --text argument rather than splitting it into two.
    EXPECT_EQ(read_file(folder / "zenity.log"),
              "--error\n--no-markup\n--title=Morvalet could not start\n--text=--help $(rm -rf /)\n\nThe details\n");
}

TEST(FailureMessage, FallsBackToAnotherProgramAndThenToStandardError) {
    using failure_message_test::read_file;
    using failure_message_test::write_dialog_program;
    base::testing::TemporaryFolder folder;
    std::filesystem::create_directory(folder / "bin");
    // A dialog program that fails (no display) leaves the box to the next.
    write_dialog_program(folder / "bin" / "zenity", folder / "zenity.log", 1);
    write_dialog_program(folder / "bin" / "kdialog", folder / "kdialog.log", 0);
    {
        // This PathForTest lives only inside the braces, so the original PATH is back before the
        // next PathForTest saves and replaces it.
        failure_message_test::PathForTest path((folder / "bin").native());
        EXPECT_TRUE(show_failure_message("Title", "Body"));
        EXPECT_EQ(read_file(folder / "kdialog.log"), "--title\nTitle\n--error\nBody\n");
    }
    // The folder empty is never created, so neither program is found. show_failure_message then
    // prints the title, a blank line and the body to standard error.
    failure_message_test::PathForTest path((folder / "empty").native());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(show_failure_message("Title", "Body"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Title\n\nBody\n");
}

}  // namespace morvalet::dialogs
