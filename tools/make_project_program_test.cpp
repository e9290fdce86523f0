// The project maker's command line, on the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "cli/program_for_tests.hpp"

namespace make_project_program_test {

namespace fs = std::filesystem;

// Runs the maker in `folder` with the tests' sanitiser settings.
morvalet::cli::testing::Ran maker_in(const fs::path& folder, std::vector<std::string> arguments) {
    // env's -C makes `folder` the maker's working directory, so a relative folder such as `Song`
    // lands inside the temporary folder.
    arguments.insert(arguments.begin(), {"-C", folder.string(), MORVALET_MAKER});
    return morvalet::cli::testing::run("/usr/bin/env", arguments, morvalet::cli::testing::sanitizer_environment());
}

}  // namespace make_project_program_test

TEST(MakeProjectProgram, HelpAndVersionAnswerAndNoWordLikeAnOptionBecomesAFolder) {
    using make_project_program_test::maker_in;
    morvalet::base::testing::TemporaryFolder folder;
    for (const char* asked : {"-h", "--help"}) {
        const auto ran = maker_in(folder.path(), {asked});
        EXPECT_EQ(ran.status, 0) << asked;
        EXPECT_NE(ran.out.find("usage: morvalet-make-project <folder>"), std::string::npos) << asked << ": " << ran.out;
        EXPECT_EQ(ran.err, "") << asked;
    }
    for (const char* asked : {"-v", "--version"}) {
        const auto ran = maker_in(folder.path(), {asked});
        EXPECT_EQ(ran.status, 0) << asked;
        EXPECT_EQ(ran.out, "morvalet-make-project 0.5.1\n") << asked;
    }
    // Help wins wherever it stands, and makes nothing.
    EXPECT_EQ(maker_in(folder.path(), {"Song", "--help"}).status, 0);
    // A lone `-` or any unknown option is refused with usage on stderr and status 1, and is never
    // taken as the folder name.
    for (const std::vector<std::string>& refused : std::vector<std::vector<std::string>>{{"-x"}, {"-"}, {"--bogus"}}) {
        const auto ran = maker_in(folder.path(), refused);
        EXPECT_EQ(ran.status, 1) << refused[0];
        EXPECT_TRUE(ran.err.starts_with("usage: morvalet-make-project <folder>")) << refused[0] << ": " << ran.err;
    }
    // None of the help, version or refused runs above may have created anything in the working
    // directory.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no folder was made";

    // A bare word with a valid bar count does make the folder, so the emptiness checked above
    // comes from refusing and not from a maker that makes nothing.
    const auto made = maker_in(folder.path(), {"Song", "--bars", "1"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Song"));
}
