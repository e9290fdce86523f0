#include "application/dialogs/failure_message.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::dialogs {

namespace failure_message_test {

// Sets PATH for the test's span and puts the old one back.
class PathForTest {
public:
    explicit PathForTest(const std::string& path) {
        if (const char* old = std::getenv("PATH")) kept_ = old;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathForTest() { ::setenv("PATH", kept_.c_str(), 1); }

private:
    std::string kept_;
};

// A dialog program that writes each of its arguments on a line of `log`
// and ends with `status`.
void write_dialog_program(const std::filesystem::path& file, const std::filesystem::path& log, int status) {
    std::ofstream out(file);
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << log.native() << "'\nexit "
        << status << "\n";
    out.close();
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace failure_message_test

TEST(FailureMessage, ShowsTheBoxThroughTheDesktopsDialogProgram) {
    using failure_message_test::read_file;
    using failure_message_test::write_dialog_program;
    base::testing::TemporaryFolder folder;
    std::filesystem::create_directory(folder / "bin");
    write_dialog_program(folder / "bin" / "zenity", folder / "zenity.log", 0);
    failure_message_test::PathForTest path("/nonexistent:" + (folder / "bin").native());
    // Text that looks like options or shell words is passed as it stands.
    EXPECT_TRUE(show_failure_message("Morvalet could not start", "--help $(rm -rf /)\n\nThe details"));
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
        failure_message_test::PathForTest path((folder / "bin").native());
        EXPECT_TRUE(show_failure_message("Title", "Body"));
        EXPECT_EQ(read_file(folder / "kdialog.log"), "--title\nTitle\n--error\nBody\n");
    }
    failure_message_test::PathForTest path((folder / "empty").native());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(show_failure_message("Title", "Body"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Title\n\nBody\n");
}

}  // namespace morvalet::dialogs
