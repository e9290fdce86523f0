/*
 * Checks that lookup passes over files that cannot run, folders and relative entries, and takes a
 * name with "/" unchanged.
 */
#include "platform/process/program_lookup.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::process {
namespace program_lookup_test {

TEST(FindProgram, TakesTheFirstRunnableFileOfTheAbsoluteFolders) {
    base::testing::TemporaryFolder first, second;
    const auto make = [](const std::filesystem::path& file, mode_t mode) {
        std::ofstream(file) << "#!/bin/sh\n";
        ::chmod(file.c_str(), mode);
    };
    // Mode 0644 has no execute bit, so the later folder's tool wins even though this folder comes
    // first.
    make(first.path() / "tool", 0644);  // not runnable: passed over
    make(second.path() / "tool", 0755);
    std::filesystem::create_directory(first.path() / "folder");
    const std::string path = first.path().string() + ":" + second.path().string();
    EXPECT_EQ(find_program("tool", path), (second.path() / "tool").string());
    EXPECT_EQ(find_program("folder", path), std::nullopt) << "a folder is no program";
    EXPECT_EQ(find_program("missing", path), std::nullopt);
    // Empty and relative entries would be the working folder.
    EXPECT_EQ(find_program("tool", ":."), std::nullopt);
    // The empty list is never searched because the name holds "/".
    EXPECT_EQ(find_program("/bin/sh", ""), "/bin/sh");
}

}  // namespace program_lookup_test
}  // namespace morvalet::process
