#include "cli/opening.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "base/temporary_folder_for_tests.hpp"
#include "cli/instruments.hpp"
#include "cli/program_for_tests.hpp"
#include "document/project_file.hpp"
#include "document/project_lock.hpp"
#include "document/shortcut.hpp"

namespace morvalet::cli {
namespace opening_test {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;

// Every file and folder below `root` with its size, mode and change time.
std::map<std::string, std::string> listing(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        out[fs::relative(entry.path(), root).string()] =
            std::to_string(st.st_size) + " " + std::to_string(st.st_mode) + " " +
            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    return out;
}

// Points TMPDIR at a private folder for the test's scratch folders.
class PrivateTemporaryFolder {
public:
    PrivateTemporaryFolder() {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", folder_.path().c_str(), 1);
    }
    ~PrivateTemporaryFolder() {
        if (old_) ::setenv("TMPDIR", old_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
    // No scratch folder is left; the holds of stores may stay.
    bool empty() const {
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            if (entry.path().filename().string().starts_with("morvalet-scratch-")) return false;
        return true;
    }
    const fs::path& path() const { return folder_.path(); }

private:
    TemporaryFolder folder_;
    std::optional<std::string> old_;
};

class Opening : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixtures_ = new TemporaryFolder;
        testing::make_project(fixtures_->path() / "Demo", {"--packed", (fixtures_->path() / "Demo.morvalet").string()});
    }
    static void TearDownTestSuite() { delete fixtures_; }

    static fs::path folder() { return fixtures_->path() / "Demo"; }
    static fs::path packed() { return fixtures_->path() / "Demo.morvalet"; }
    Options with_home() const {
        Options o;
        o.home = home_.path().string();
        return o;
    }

    TemporaryFolder home_;
    PrivateTemporaryFolder temporary_;
    static inline TemporaryFolder* fixtures_ = nullptr;
};

TEST_F(Opening, AFolderIsReadAsItLiesThroughItselfOrItsProjectFile) {
    // As if the studio had it open: the lock is held and its file written.
    auto held = document::acquire_project_lock(folder());
    ASSERT_TRUE(held.has_value());
    const auto before = listing(folder());
    for (const fs::path& argument : {folder(), folder() / "Demo.morvalet"}) {
        auto opened = open_project(with_home(), argument.string());
        ASSERT_TRUE(opened.has_value()) << opened.error();
        EXPECT_EQ(opened->song.name, "Demo");
        EXPECT_EQ(opened->song.tracks.size(), 4u);  // master, chords, drums, reverb
        EXPECT_EQ(opened->store_folder, folder() / "objects");
        EXPECT_TRUE(opened->notes.empty());
        EXPECT_FALSE(opened->scratch_folder.has_value());
    }
    EXPECT_EQ(listing(folder()), before);
    EXPECT_TRUE(fs::exists(home_.path() / "local" / "machine.json"));
    EXPECT_TRUE(temporary_.empty());
}

TEST_F(Opening, APackedFileIsReadIntoAScratchStoreThatGoesWithIt) {
    auto opened = open_project(Options{}, packed().string());
    ASSERT_TRUE(opened.has_value()) << opened.error();
    EXPECT_EQ(opened->song.name, "Demo");
    ASSERT_TRUE(opened->scratch_folder.has_value());
    EXPECT_EQ(opened->store_folder, opened->scratch_folder->path());
    EXPECT_EQ(opened->store_folder.parent_path(), temporary_.path());
    EXPECT_TRUE(opened->store_folder.filename().string().starts_with("morvalet-scratch-"));
    struct stat st {};
    ASSERT_EQ(::stat(opened->store_folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(opened->store_folder / "layout"));
    drop_project(*opened);
    EXPECT_TRUE(temporary_.empty());

    // Going out of scope removes it just the same.
    { auto again = open_project(Options{}, packed().string()); ASSERT_TRUE(again.has_value()); }
    EXPECT_TRUE(temporary_.empty());
}

TEST_F(Opening, FailuresNameTheArgumentAndLeaveNothingBehind) {
    const fs::path junk = home_.path() / "junk.morvalet";
    std::ofstream(junk) << "not a project at all";
    const fs::path empty_folder = home_.path() / "empty";
    fs::create_directory(empty_folder);
    const std::string missing = (home_.path() / "missing.morvalet").string();

    EXPECT_EQ(open_project(with_home(), junk.string()).error(), junk.string() + ": This is not a Morvalet project file.");
    // The web studio's single file is read too; this one is cut short.
    const fs::path web = home_.path() / "web.morvalet";
    std::ofstream(web, std::ios::binary) << std::string("\x28\xb5\x2f\xfd\x00\x00\x00\x00", 8);
    EXPECT_EQ(open_project(with_home(), web.string()).error(),
              web.string() + ": The project file could not be read: the file is damaged: it ends inside its compressed data.");
    EXPECT_EQ(open_project(with_home(), missing).error(), missing + ": No such file or directory");
    // A named pipe with no writer is read as empty instead of waited on.
    const fs::path pipe = home_.path() / "pipe.morvalet";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto piped = open_project(with_home(), pipe.string());
    ASSERT_FALSE(piped.has_value());
    EXPECT_TRUE(piped.error().starts_with(pipe.string() + ": ")) << piped.error();
    const auto no_project = open_project(with_home(), empty_folder.string());
    ASSERT_FALSE(no_project.has_value());
    EXPECT_TRUE(no_project.error().starts_with(empty_folder.string() + ": ")) << no_project.error();
    EXPECT_TRUE(temporary_.empty());
}

TEST_F(Opening, ShortcutsAreRefusedWithWhereTheProjectIs) {
    const auto record = document::read_project_record(folder());
    ASSERT_TRUE(record.has_value());
    const fs::path shortcut = home_.path() / "Demo.shortcut";
    ASSERT_TRUE(document::write_shortcut(shortcut, record->identity, "Demo").has_value());

    EXPECT_EQ(open_project(with_home(), shortcut.string()).error(),
              shortcut.string() + " is a shortcut to the project Demo, not a project, and that project is not on "
                                  "this computer; export it from Morvalet where it is");

    const fs::path kept = home_.path() / "projects" / "Kept";
    fs::create_directories(kept.parent_path());
    fs::copy(folder(), kept, fs::copy_options::recursive);
    EXPECT_EQ(refuse_shortcut(with_home(), shortcut.string()).error(),
              shortcut.string() + " is a shortcut to the project Demo, not a project: give its folder, " +
                  kept.string());

    const fs::path damaged = home_.path() / "Damaged.shortcut";
    std::ofstream(damaged) << R"({"kind": "shortcut", "format": 1})";
    const auto refused = refuse_shortcut(with_home(), damaged.string());
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().starts_with(damaged.string() + ": ")) << refused.error();
    EXPECT_TRUE(refuse_shortcut(with_home(), folder().string()).has_value());
}

TEST(HomeFolders, TheHomeOptionNamesAllSixBelowIt) {
    Options options;
    options.home = "/h";
    const auto home = home_folders(options);
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(home->projects, "/h/projects");
    EXPECT_EQ(home->deleted_projects, "/h/deleted-projects");
    EXPECT_EQ(home->settings, "/h/settings");
    EXPECT_EQ(home->local, "/h/local");
    EXPECT_EQ(home->cache, "/h/cache");
    EXPECT_EQ(home->journal, "/h/journal");
    EXPECT_FALSE(fs::exists("/h"));
}

TEST(InstrumentSource, SettlesTheLibraryFolderAndSource) {
    using Web = settings::InstrumentSource::Web;
    using Folder = settings::InstrumentSource::Folder;
    struct Case {
        std::optional<std::string> instruments, source;
        std::optional<std::string> folder;  // below the home when relative
        std::optional<settings::InstrumentSource> expected;
        std::optional<std::string> failure;
    };
    const Case cases[] = {
        {"/lib", "", "/lib", std::nullopt, std::nullopt},
        {"/lib", "   ", "/lib", std::nullopt, std::nullopt},
        {std::nullopt, "  https://example.test/i.json ", "local/instruments",
         settings::InstrumentSource{Web{"https://example.test/i.json"}}, std::nullopt},
        {std::nullopt, "HTTPS://example.test", "local/instruments",
         settings::InstrumentSource{Folder{"HTTPS://example.test"}}, std::nullopt},
        {std::nullopt, std::nullopt, "local/instruments",
         settings::InstrumentSource{Web{std::string(settings::built_in_instruments_source)}}, std::nullopt},
        {std::nullopt, "  ", std::nullopt, std::nullopt, "   is neither a web address nor a folder"},
    };
    for (const Case& c : cases) {
        Options options;
        options.home = "/h";
        options.instruments = c.instruments;
        options.instruments_source = c.source;
        const auto place = instrument_source(options);
        if (c.failure) {
            ASSERT_FALSE(place.has_value());
            EXPECT_EQ(place.error(), *c.failure);
            continue;
        }
        ASSERT_TRUE(place.has_value()) << place.error();
        const std::string expected_folder = c.folder->starts_with('/') ? *c.folder : "/h/" + *c.folder;
        EXPECT_EQ(place->folder, fs::path(expected_folder));
        EXPECT_EQ(place->source, c.expected);
    }
}

}  // namespace
}  // namespace morvalet::cli
