/*
 * Tests default_home_folders and new_scratch_path under a controlled environment. Environment sets
 * or unsets variables for one test and restores them afterwards. The tests cover how the XDG
 * variables are chosen or ignored, the password-database fallback, scratch folder numbering and
 * mode, when an existing folder is reused, and an empty TMPDIR.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "document/home/home_folders.hpp"
#include "document/temporary_folder_for_tests.hpp"
#include "platform/paths/application.hpp"

namespace morvalet::document {
namespace {

// Sets the given variables for one test and puts the old values back.
class Environment {
public:
    // A nullopt value unsets the variable. The old value is saved as nullopt when it was unset, so
    // the destructor unsets it again.
    explicit Environment(std::map<std::string, std::optional<std::string>> values) {
        for (auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            set(name, value);
        }
    }
    ~Environment() {
        for (auto& [name, value] : saved_) set(name, value);
    }

private:
    static void set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

// The identifier that default_home_folders appends to every base folder.
const std::string app(paths::application_identifier);

TEST(HomeFolders, FollowTheBaseFolderVariables) {
    // The relative XDG_DATA_HOME and the empty XDG_CONFIG_HOME both fall back under HOME, while
    // the absolute cache and state values are used as given.
    Environment env({{"HOME", "/h"},
                     {"XDG_DATA_HOME", "relative/data"},
                     {"XDG_CONFIG_HOME", ""},
                     {"XDG_CACHE_HOME", "/c"},
                     {"XDG_STATE_HOME", "/s"}});
    const auto folders = default_home_folders();
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->projects, "/h/.local/share/" + app + "/projects");
    EXPECT_EQ(folders->deleted_projects, "/h/.local/share/" + app + "/deleted-projects");
    EXPECT_EQ(folders->local, "/h/.local/share/" + app);
    EXPECT_EQ(folders->settings, "/h/.config/" + app);
    EXPECT_EQ(folders->cache, "/c/" + app);
    EXPECT_EQ(folders->journal, "/s/" + app + "/journal");
}

TEST(HomeFolders, EmptyHomeFallsBackToThePasswordDatabase) {
    // An empty HOME counts as unset, so the home comes from the password database; since that home
    // differs between machines, only its shape is checked.
    Environment env({{"HOME", ""},
                     {"XDG_DATA_HOME", std::nullopt},
                     {"XDG_CONFIG_HOME", std::nullopt},
                     {"XDG_CACHE_HOME", std::nullopt},
                     {"XDG_STATE_HOME", std::nullopt}});
    const auto folders = default_home_folders();
    // Every account in the test machine's password database has a home.
    ASSERT_TRUE(folders);
    EXPECT_TRUE(folders->local.is_absolute());
    EXPECT_EQ(folders->local.filename(), app);
}

TEST(ScratchFolders, ArePrivateAndNumberedPerProcess) {
    testing::TemporaryFolder tmp;
    // The nested TMPDIR does not exist yet; new_scratch_path creates it.
    Environment env({{"TMPDIR", (tmp / "deeper/tmp").native()}});
    const auto first = new_scratch_path();
    const auto second = new_scratch_path();
    ASSERT_TRUE(first) << first.error().text;
    ASSERT_TRUE(second) << second.error().text;
    EXPECT_EQ(first->parent_path(), tmp / "deeper/tmp");
    const std::string prefix = "morvalet-scratch-" + std::to_string(getpid()) + "-";
    ASSERT_TRUE(first->filename().native().starts_with(prefix));
    const auto n = std::stoull(first->filename().native().substr(prefix.size()));
    // The counter is process-wide, so the next call in this thread gets n + 1.
    EXPECT_EQ(second->filename().native(), prefix + std::to_string(n + 1));
    struct stat st {};
    ASSERT_EQ(stat(first->c_str(), &st), 0);
    // The folder is created with mode 0700, so only its owner can use it.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(ScratchFolders, ReuseOnlyTheirOwnPrivateFolder) {
    testing::TemporaryFolder tmp;
    Environment env({{"TMPDIR", tmp.path().native()}});
    const auto probe = new_scratch_path();
    ASSERT_TRUE(probe);
    const std::string prefix = "morvalet-scratch-" + std::to_string(getpid()) + "-";
    // The probe's number predicts the names of the next calls: n + 1, n + 2 and n + 3.
    const auto n = std::stoull(probe->filename().native().substr(prefix.size()));

    // A stale private folder of this user under the next name is used again.
    const auto stale = tmp / (prefix + std::to_string(n + 1));
    ASSERT_EQ(mkdir(stale.c_str(), 0700), 0);
    EXPECT_EQ(new_scratch_path().value(), stale);

    // One that others can enter, or a link planted under the next name, is
    // never used: a fresh folder with a random ending is made beside it.
    const auto open = tmp / (prefix + std::to_string(n + 2));
    // The folder is created at 0700 and then opened with chmod, because umask could strip bits
    // from a mkdir at 0777.
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    const auto instead = new_scratch_path();
    ASSERT_TRUE(instead);
    EXPECT_NE(*instead, open);
    EXPECT_TRUE(instead->filename().native().starts_with(open.filename().native() + "-"));

    const auto link = tmp / (prefix + std::to_string(n + 3));
    // A link to the temporary folder fails the private-folder check, so a real 0700 folder is made
    // beside it.
    ASSERT_EQ(symlink(tmp.path().c_str(), link.c_str()), 0);
    const auto beside_link = new_scratch_path();
    ASSERT_TRUE(beside_link);
    EXPECT_NE(*beside_link, link);
    struct stat st {};
    ASSERT_EQ(lstat(beside_link->c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(ScratchFolders, EmptyTmpdirMeansTmp) {
    // Inside this folder, /tmp is shared with everything else on the machine, so the test removes
    // the empty folder it made.
    Environment env(std::map<std::string, std::optional<std::string>>{{"TMPDIR", std::string()}});
    const auto path = new_scratch_path();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->parent_path(), "/tmp");
    std::filesystem::remove(*path);
}

}  // namespace
}  // namespace morvalet::document
