// The layering check, run on small trees of its own and on this one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "cli/program_for_tests.hpp"

namespace check_layers_test {

namespace fs = std::filesystem;

// The checker's path comes from the compile-time source folder, and check() runs it with python3,
// so the tests need no checker built beside them.
const std::string script = std::string(MORVALET_SOURCE_DIR) + "/tools/check-layers";

// Parent folders are made first so a nested path such as lower/group/user.cpp can be written into
// a bare temporary folder; the unnamed stream is flushed and closed at the end of the statement.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A tree listing `modules` bottom-up, with one header per module.
void make_tree(const fs::path& root, const std::vector<std::string>& modules) {
    // For {"lower", "upper"} the list becomes "set(MORVALET_MODULES\n  lower\n  upper\n)\n", and
    // each module gets a thing.hpp so an include of lower/thing.hpp names a file that is in the
    // tree.
    std::string list = "set(MORVALET_MODULES\n";
    for (const auto& module : modules) {
        list += "  " + module + "\n";
        write(root / module / "thing.hpp", "#pragma once\n");
    }
    write(root / "CMakeLists.txt", list + ")\n");
}

morvalet::cli::testing::Ran check(const fs::path& root) {
    // The checker's environment holds only a PATH of /usr/bin and /bin, so the outcome depends on
    // the tree alone; the status and both output streams come back for the expectations.
    return morvalet::cli::testing::run("/usr/bin/env", {"python3", script, root.string()}, {"PATH=/usr/bin:/bin"});
}

}  // namespace check_layers_test

TEST(CheckLayers, IncludesOfLowerModulesPassAndOfHigherOnesFail) {
    using namespace check_layers_test;
    // One include to judge: the file written under the tree, the header it includes, and whether
    // the check must exit 0.
    struct Case {
        const char* file;
        const char* included;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"upper/user.cpp", "lower/thing.hpp", true},
        {"upper/user.cpp", "upper/thing.hpp", true},
        // A grouping sub-folder belongs to the module that holds it.
        {"lower/group/user.cpp", "upper/thing.hpp", false},
        {"lower/user.cpp", "upper/thing.hpp", false},
        {"lower/user_test.cpp", "upper/thing.hpp", false},
        // A header that is not in the tree (a generated one) is not judged.
        {"lower/user.cpp", "upper/generated.hpp", true},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh tree, so a file written by one case can never change the verdict
        // of another.
        morvalet::base::testing::TemporaryFolder root;
        make_tree(root.path(), {"lower", "upper"});
        write(root / c.file, std::string("#include \"") + c.included + "\"\n");
        const auto ran = check(root.path());
        EXPECT_EQ(ran.status, c.passes ? 0 : 1) << c.file << " -> " << c.included << ": " << ran.out << ran.err;
        if (!c.passes) {
            // The include is the file's only line, so a refusal must name the file with ":1:".
            EXPECT_NE(ran.out.find(std::string(c.file) + ":1:"), std::string::npos) << ran.out;
        }
    }
}

TEST(CheckLayers, ATopLevelFolderSplitInTheListFails) {
    using namespace check_layers_test;
    morvalet::base::testing::TemporaryFolder together;
    // Both formats/ modules sit next to each other in the list, so the tree passes.
    make_tree(together.path(), {"base", "formats/audio", "formats/midi", "document"});
    EXPECT_EQ(check(together.path()).status, 0);

    morvalet::base::testing::TemporaryFolder split;
    // Here document sits between the two formats/ modules, and the report must name the module
    // that splits them.
    make_tree(split.path(), {"base", "formats/audio", "document", "formats/midi"});
    const auto ran = check(split.path());
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.out.find("formats/ is split by document"), std::string::npos) << ran.out;
}

TEST(CheckLayers, ThisTreeKeepsItsLayers) {
    // The real source tree is checked with the same script and arguments as the small trees.
    const auto ran = check_layers_test::check(MORVALET_SOURCE_DIR);
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
}
