/*
 * Tests for finding plug-in files and the host program. Each test builds its own tree in a
 * temporary folder with touch. ScopedVariable changes HOME, CLAP_PATH or MORVALET_PLUGIN_HOST only
 * for its scope and puts back the earlier value, or its absence, when it ends, so no test sees
 * another's environment.
 */
#include "plugins/plugin_files.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::host {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;

// Creates the parent folders first, so that a nested path such as "a/1/2/3/4/5/deep.clap" takes
// one call.
void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    // The old value is read before anything changes, and a null value unsets the variable. Only
    // the name pointer is kept, so it must outlive the object; the tests pass string literals.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Sorted because the listing follows directory iteration order. With depth 6,
// "a/1/2/3/4/5/deep.clap" is found because folder 5 is six levels down, while
// "b/1/2/3/4/5/6/deeper.clap" is seven levels down and is not.
std::vector<std::string> collected(const fs::path& folder, std::string_view extension) {
    std::vector<std::string> found;
    collect_plugin_files(folder, extension, 6, found);
    std::sort(found.begin(), found.end());
    return found;
}

TEST(PluginFiles, CollectsByTheExtensionAndTheDepth) {
    TemporaryFolder tree;
    // Expected: "Synth.CLAP" matches with case ignored. "Synth.clap2", "Synth.clap.bak" and the
    // bare ".clap" do not. "Bundle.clap" is listed but not entered, so its inner.clap is absent.
    // The hidden folder is searched, and the "Effect.vst3" folder is listed as a whole.
    for (const char* name : {"Synth.CLAP", "Synth.clap2", "Synth.clap.bak", ".clap", "a/1/2/3/4/5/deep.clap",
                             "b/1/2/3/4/5/6/deeper.clap", "Bundle.clap/Contents/inner.clap", ".hidden/h.clap",
                             "Effect.vst3/Contents/x86_64-linux/Effect.so"})
        touch(tree / name);
    // A dangling link with a matching name is still listed. The link to a folder is followed, so
    // deep.clap appears a second time under link-to-a.
    fs::create_symlink(tree / "nowhere", tree / "dangling.clap");
    fs::create_symlink(tree / "a", tree / "link-to-a");
    const std::string t = tree.path();
    EXPECT_EQ(collected(tree.path(), "clap"),
              (std::vector<std::string>{t + "/.hidden/h.clap", t + "/Bundle.clap", t + "/Synth.CLAP",
                                        t + "/a/1/2/3/4/5/deep.clap", t + "/dangling.clap",
                                        t + "/link-to-a/1/2/3/4/5/deep.clap"}));
    EXPECT_EQ(collected(tree.path(), "vst3"), std::vector<std::string>{t + "/Effect.vst3"});
    // A folder that does not exist yields an empty list, not an error.
    EXPECT_TRUE(collected(tree / "missing", "clap").empty());
}

TEST(PluginFiles, FindsEveryFolderSortedAndOnce) {
    TemporaryFolder tree;
    touch(tree / "extra/x.clap");
    touch(tree / "extra/y.vst3");
    touch(tree / "home/.clap/h.clap");
    touch(tree / "home/.vst3/h.vst3");
    touch(tree / "a/b/p.clap");
    touch(tree / "a.b/q.clap");
    const std::string t = tree.path();
    // The empty entry between "::" is skipped. CLAP_PATH entries come first, in their order, then
    // the home folder, then the two system folders.
    const std::string clap_path = t + "/a::" + t + "/a.b:" + t + "/extra";
    ScopedVariable home("HOME", (tree / "home").c_str());
    ScopedVariable clap("CLAP_PATH", clap_path.c_str());
    EXPECT_EQ(plugin_folders(PluginFormat::clap),
              (std::vector<std::string>{t + "/a", t + "/a.b", t + "/extra", t + "/home/.clap", "/usr/lib/clap",
                                        "/usr/local/lib/clap"}));
    EXPECT_EQ(plugin_folders(PluginFormat::vst3),
              (std::vector<std::string>{t + "/home/.vst3", "/usr/lib/vst3", "/usr/local/lib/vst3"}));
    // The extra folder is also in CLAP_PATH, once with a doubled slash.
    const auto found = find_plugin_files({t + "//extra"});
    // Only paths under the tree are compared, because the system folders may hold real plug-ins.
    std::vector<std::string> ours;
    for (const auto& path : found)
        if (path.starts_with(t)) ours.push_back(path);
    EXPECT_EQ(ours, (std::vector<std::string>{t + "/a/b/p.clap", t + "/a.b/q.clap", t + "//extra/x.clap",
                                              t + "//extra/y.vst3", t + "/home/.clap/h.clap",
                                              t + "/home/.vst3/h.vst3"}));
    ScopedVariable no_home("HOME", nullptr);
    EXPECT_EQ(plugin_folders(PluginFormat::vst3), (std::vector<std::string>{"/usr/lib/vst3", "/usr/local/lib/vst3"}));
}

TEST(PluginFiles, FindsTheHostProgram) {
    TemporaryFolder tree;
    touch(tree / "bin/morvalet");
    touch(tree / "morvalet-plugin-host");
    // Beside the program: a folder does not count, so the one above is used.
    fs::create_directories(tree / "bin/morvalet-plugin-host");
    EXPECT_EQ(find_host_program_beside((tree / "bin/morvalet").native()), (tree / "morvalet-plugin-host").native());
    fs::remove(tree / "bin/morvalet-plugin-host");
    fs::create_symlink(tree / "nowhere", tree / "bin/morvalet-plugin-host");
    EXPECT_EQ(find_host_program_beside((tree / "bin/morvalet").native()), (tree / "morvalet-plugin-host").native());
    fs::remove(tree / "bin/morvalet-plugin-host");
    // A link to a regular file counts, and the link's own path is returned rather than its target.
    fs::create_symlink(tree / "morvalet-plugin-host", tree / "bin/morvalet-plugin-host");
    EXPECT_EQ(find_host_program_beside((tree / "bin/morvalet").native()),
              (tree / "bin/morvalet-plugin-host").native());
    // With its target gone, the link dangles and the folder above is empty, so nothing is found.
    fs::remove(tree / "morvalet-plugin-host");
    EXPECT_EQ(find_host_program_beside((tree / "bin/morvalet").native()), std::nullopt);

    {
        // The variable is returned as given, without any check, even when it is empty.
        ScopedVariable given("MORVALET_PLUGIN_HOST", "/does/not/exist");
        EXPECT_EQ(find_host_program(), "/does/not/exist");
    }
    {
        ScopedVariable given("MORVALET_PLUGIN_HOST", "");
        EXPECT_EQ(find_host_program(), "");
    }
}

TEST(PluginFiles, NamesAFileByItsLastComponent) {
    // The cases are: the last component; a trailing slash ignored; the root kept as "/"; and the
    // byte 0xFF replaced by U+FFFD, encoded as EF BF BD.
    EXPECT_EQ(file_name_text("/usr/lib/clap/Synth.clap"), "Synth.clap");
    EXPECT_EQ(file_name_text("/usr/lib/vst3/Bundle.vst3/"), "Bundle.vst3");
    EXPECT_EQ(file_name_text("/"), "/");
    EXPECT_EQ(file_name_text("/p/S\xffy.clap"), "S\xEF\xBF\xBDy.clap");
}

}  // namespace
}  // namespace morvalet::host
