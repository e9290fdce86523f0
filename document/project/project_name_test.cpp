/*
 * Checks how project names map to file names on awkward input, and how the folder, name and
 * extension are joined.
 */
#include <gtest/gtest.h>

#include "document/project/project_name.hpp"

namespace morvalet::document {
namespace {

TEST(ProjectFileNames, AreSafeForEverySystem) {
    struct Case {
        std::string name;
        std::string file;
    };
    // '№' becomes '-'. Dashes from symbols survive trimming while spaces do not. Device names
    // match case-insensitively and only exactly. A cut at 80 code points that ends on a space is
    // trimmed again.
    const Case cases[] = {
        {"Rock'n'Roll / Demo", "Rock-n-Roll - Demo"},
        {"  ***  ", "---"},
        {"    ", "Untitled"},
        {"", "Untitled"},
        {"com3", "com3 song"},
        {"LPT9", "LPT9 song"},
        {"Nul", "Nul song"},
        {"COM0", "COM0"},
        {"CONSOLE", "CONSOLE"},
        {"Café №5 日本語 ٣", "Café -5 日本語 ٣"},
        {"a\tb\nc", "a-b-c"},
        {std::string(100, 'x'), std::string(80, 'x')},
        {std::string(79, 'x') + " y", std::string(79, 'x')},
        {"bad \xff byte", "bad - byte"},
    };
    for (const Case& c : cases) EXPECT_EQ(file_name_from_project_name(c.name), c.file) << c.name;
}

TEST(ProjectFileNames, PathJoinsFolderNameAndExtension) {
    EXPECT_EQ(project_file_path("/p/x", "My Song").native(), "/p/x/My Song.morvalet");
}

}  // namespace
}  // namespace morvalet::document
