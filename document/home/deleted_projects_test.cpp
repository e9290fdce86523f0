/*
 * Tests deleting, listing, restoring and purging projects inside a temporary home. Home points
 * XDG_RUNTIME_DIR and HOME into its own folder, so project locks and the "~" shown in paths stay
 * there, and its helpers turn each operation's outcome into a short line of text. The table-driven
 * test runs each case's steps on a fresh Home, then compares the joined log with the names left in
 * the projects and deleted folders. The remaining tests check the record's exact text and parsing,
 * how deletion meets a held project lock, and that a purge removes a linked folder without
 * touching its target.
 */
#include "document/home/deleted_projects.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "document/project/project_file.hpp"
#include "document/project/project_listing.hpp"
#include "document/project/project_lock.hpp"
#include "document/temporary_folder_for_tests.hpp"

namespace morvalet::document {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TemporaryFolder;
using testing::write_text;

// One day in milliseconds; deleted_projects_kept_ms is thirty of these (30 × 86,400,000 =
// 2,592,000,000).
constexpr std::uint64_t day = 86'400'000;

// A home of its own: project folders, deleted projects and the runtime
// folder where project locks meet.
class Home {
public:
    // The old values are saved before being overridden, so the destructor can put them back; a
    // variable that was unset is not saved.
    Home() {
        for (const char* name : {"XDG_RUNTIME_DIR", "HOME"}) {
            if (const char* old = std::getenv(name)) saved_.emplace_back(name, old);
        }
        // The runtime folder must exist before any lock is taken in it; the home folders
        // themselves are created by each test.
        fs::create_directories(tmp_ / "run");
        setenv("XDG_RUNTIME_DIR", (tmp_ / "run").c_str(), 1);
        setenv("HOME", (tmp_ / "home").c_str(), 1);
    }
    // Both variables are unset first, so one that was unset before the test ends unset again, and
    // only saved values are restored.
    ~Home() {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("HOME");
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }

    fs::path projects() const { return tmp_ / "home" / "projects"; }
    fs::path deleted() const { return tmp_ / "home" / "deleted"; }

    // A minimal project: an objects folder plus a project file. ASSERT_TRUE in this void helper
    // only returns from the helper, so the calling test carries on after a failure.
    void project(const std::string& name) {
        const fs::path folder = projects() / name;
        fs::create_directories(folder / "objects");
        ASSERT_TRUE(write_project_file(folder, units::ContentHash{}, std::string(32, 'a'),
                                       std::nullopt, "Demo"));
    }

    // The outcome as text: "deleted <new path>" or "refused <reason>", which lets the expected
    // logs be compared as one string.
    std::string del(const std::string& name, std::uint64_t now) {
        auto moved = delete_project(projects() / name, deleted(), now);
        return moved ? "deleted " + shown(*moved) : "refused " + moved.error();
    }
    std::string restore(const std::string& name) {
        auto moved = restore_project(deleted() / name, projects());
        return moved ? "restored " + shown(*moved) : "refused " + moved.error();
    }
    // Paths under the temporary home are shown starting with "~", as in "~/deleted/Demo.old".
    std::string shown(const fs::path& path) const { return display_path(path, tmp_ / "home"); }
    // The steps' outcomes in the order given (a braced list is evaluated in order).
    static std::string join(std::initializer_list<std::string> steps) {
        std::string out;
        for (const auto& step : steps) out += (out.empty() ? "" : "; ") + step;
        return out;
    }
    // The count purge_deleted_projects returns, as text.
    std::string purge(std::uint64_t now) {
        return "purged " + std::to_string(purge_deleted_projects(deleted(), now));
    }
    // Each entry appears as name@time, or name@none when no readable record was found, in the
    // order read_deleted_projects gives.
    std::string listed() {
        std::string out = "listed";
        for (const auto& p : read_deleted_projects(deleted())) {
            out += " " + p.folder.filename().native() + "@" +
                   (p.has_record ? std::to_string(p.deleted) : "none");
        }
        return out;
    }

    // Names in `folder`, sorted; folders end in "/", records show their time.
    static std::string tree(const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        // The error_code overload makes a missing folder give an empty string instead of throwing.
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            std::string name = entry.path().filename().native();
            if (entry.is_directory()) {
                name += "/";
            } else if (auto time = read_deleted_record(entry.path())) {
                name += "=" + std::to_string(*time);
            }
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        std::string out;
        for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
        return out;
    }

    // tmp_ is still alive while the destructor body restores the environment, and it is removed
    // only after that.
    TemporaryFolder tmp_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

// Lets TEST_F bodies call the Home helpers and reach tmp_ directly.
class DeletedProjectsAtHome : public ::testing::Test, public Home {};

// Each case gives a name for the trace, the steps, the expected log, and the sorted names left in
// the projects and deleted folders.
TEST(DeletedProjects, DeleteRestoreAndPurge) {
    struct Case {
        const char* what;
        std::function<std::string(Home&)> steps;
        std::string log;
        std::string projects_after;
        std::string deleted_after;
    };
    const Case cases[] = {
        {"deleting moves the folder beside its record, restoring takes both back",
         [](auto& t) {
             t.project("Demo.old");
             return t.join({t.del("Demo.old", 1000), t.listed(), t.restore("Demo.old")});
         },
         "deleted ~/deleted/Demo.old; listed Demo.old@1000; restored ~/projects/Demo.old",
         "Demo.old/", ""},
        {"a second folder that would share the record is refused",
         [](auto& t) {
             // Demo.old and Demo.new both map to the record Demo.json, so the second deletion is
             // refused while Demo.old is kept; the purge one day later finds an age of 86,400,000
             // ms, within thirty days, and removes nothing.
             t.project("Demo.old");
             t.project("Demo.new");
             return t.join({t.del("Demo.old", 1000), t.del("Demo.new", 2000), t.purge(1000 + day)});
         },
         "deleted ~/deleted/Demo.old; refused ~/deleted/Demo.old was deleted before and is still "
         "kept; purged 0",
         "Demo.new/", "Demo.json=1000 Demo.old/"},
        {"a folder of the same name is still kept",
         [](auto& t) {
             // The second "Demo" is refused because deleted/Demo already holds the first, whose
             // record stays at 1000.
             t.project("Demo");
             std::string log = t.del("Demo", 1000);
             t.project("Demo");
             return t.join({log, t.del("Demo", 2000)});
         },
         "deleted ~/deleted/Demo; refused ~/deleted/Demo was deleted before and is still kept",
         "Demo/", "Demo.json=1000 Demo/"},
        {"a record beside no folder is stale and replaced",
         [](auto& t) {
             // A record with no folder beside it is overwritten by the new deletion's record,
             // which says 1000.
             write_text(t.deleted() / "Demo.json", "{\"deleted\": 5}");
             t.project("Demo.old");
             return t.del("Demo.old", 1000);
         },
         "deleted ~/deleted/Demo.old", "", "Demo.json=1000 Demo.old/"},
        {"a folder named like a record is refused",
         [](auto& t) {
             // A folder named X.json would collide with the record name of a deleted folder "X",
             // so it is refused and stays where it was.
             t.project("X.json");
             return t.del("X.json", 1000);
         },
         "refused ~/projects/X.json is named like the record of a deleted project; give it another "
         "name to delete it",
         "X.json/", ""},
        {"a folder without a project file is no project",
         [](auto& t) {
             // A folder without a project file and a folder that does not exist are refused with
             // the same reason.
             fs::create_directories(t.projects() / "empty");
             return t.join({t.del("empty", 1000), t.del("missing", 1000)});
         },
         "refused ~/projects/empty is no project; refused ~/projects/missing is no project",
         "empty/", ""},
        {"listing puts the latest first and a missing record last",
         [](auto& t) {
             // Deleted at 10, 30, 20 and 40; d's record is removed, so d lists last as "none" even
             // though its deletion was the latest.
             for (const char* name : {"a", "b", "c", "d"}) t.project(name);
             t.del("a", 10);
             t.del("b", 30);
             t.del("c", 20);
             t.del("d", 40);
             fs::remove(t.deleted() / "d.json");
             return t.listed();
         },
         "listed b@30 c@20 a@10 d@none", "", "a.json=10 a/ b.json=30 b/ c.json=20 c/ d/"},
        {"exactly thirty days are kept, a millisecond more are not",
         [](auto& t) {
             t.project("a");
             t.del("a", 1000);
             // At 1000 + kept the age equals the limit exactly and the project stays; at 1001 +
             // kept the age is one millisecond over and it goes.
             return t.join({t.purge(1000 + deleted_projects_kept_ms),
                            t.purge(1001 + deleted_projects_kept_ms)});
         },
         "purged 0; purged 1", "", ""},
        {"a lost or unreadable record counts from the purge that finds it",
         [](auto& t) {
             // The -1 in garbled's record is not an unsigned time, so that record counts as
             // unreadable. The first purge, at 100 days (8,640,000,000 ms), writes that time into
             // both records; the second purge, exactly thirty days later, finds an age equal to
             // the limit and removes nothing.
             t.project("lost");
             t.project("garbled");
             t.del("lost", 1000);
             t.del("garbled", 1000);
             fs::remove(t.deleted() / "lost.json");
             write_text(t.deleted() / "garbled.json", "{\"deleted\": -1}");
             return t.join({t.purge(100 * day), t.purge(100 * day + deleted_projects_kept_ms)});
         },
         "purged 0; purged 0", "", "garbled.json=8640000000 garbled/ lost.json=8640000000 lost/"},
        {"a deletion time in the future is no age",
         [](auto& t) {
             // The deletion time, 50 days (4,320,000,000 ms), is later than the purge's time of
             // one day, so the project is not counted as old and stays.
             t.project("a");
             t.del("a", 50 * day);
             return t.purge(day);
         },
         "purged 0", "", "a.json=4320000000 a/"},
        {"restoring onto a name the projects folder holds leaves both where they are",
         [](auto& t) {
             // A new "Demo" occupies the projects folder, so the restore is refused and the
             // deleted Demo keeps its record.
             t.project("Demo");
             std::string log = t.del("Demo", 1000);
             t.project("Demo");
             return t.join({log, t.restore("Demo")});
         },
         "deleted ~/deleted/Demo; refused ~/projects/Demo is there already", "Demo/", "Demo.json=1000 Demo/"},
        {"a record two older folders share stays while one of them is kept",
         [](auto& t) {
             // Both folders are placed straight into the deleted folder, so they share Demo.json;
             // restoring Demo.old leaves the record, since Demo.new still uses it.
             for (const char* name : {"Demo.old", "Demo.new"}) {
                 fs::create_directories(t.deleted() / name / "objects");
                 (void)write_project_file(t.deleted() / name, units::ContentHash{},
                                          std::string(32, 'b'), std::nullopt, "Demo");
             }
             write_text(t.deleted() / "Demo.json", deleted_record_text(1000));
             return t.restore("Demo.old");
         },
         "restored ~/projects/Demo.old", "Demo.old/", "Demo.json=1000 Demo.new/"},
        {"folders holding a NUL byte are refused",
         [](auto& t) {
             t.project("a");
             // The two-character string appends a NUL and an "x" to the path; deletion and restore
             // are both refused before anything moves, so project "a" stays.
             const fs::path bad = t.deleted().native() + std::string("\0x", 2);
             auto deleted = delete_project(t.projects() / "a", bad, 1000);
             auto restored = restore_project(t.deleted() / "a", bad);
             return t.join(
                 {deleted ? "deleted" : deleted.error(), restored ? "restored" : restored.error()});
         },
         "file name contained an unexpected NUL byte; file name contained an unexpected NUL byte",
         "a/", ""},
        {"a restore without a name is no project",
         [](auto& t) {
             // The ".." path is refused as no project and shown unnormalised in the reason.
             auto moved = restore_project(t.deleted() / "..", t.projects());
             return moved ? std::string("restored") : moved.error();
         },
         "~/deleted/.. is no project", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Home per case, so no case sees another case's folders, records or locks.
        Home home;
        fs::create_directories(home.projects());
        fs::create_directories(home.deleted());
        EXPECT_EQ(c.steps(home), c.log);
        EXPECT_EQ(Home::tree(home.projects()), c.projects_after);
        EXPECT_EQ(Home::tree(home.deleted()), c.deleted_after);
    }
}

// Checks the exact text written for 1,800,000,000,000, that it reads back, and how other record
// texts and folder names are handled.
TEST_F(DeletedProjectsAtHome, RecordIsThreeLines) {
    project("Demo.old");
    ASSERT_EQ(del("Demo.old", 1800000000000), "deleted ~/deleted/Demo.old");
    EXPECT_EQ(read_text(deleted() / "Demo.json"), "{\n  \"deleted\": 1800000000000\n}");
    EXPECT_EQ(read_deleted_record(deleted() / "Demo.json"), 1800000000000u);

    // A one-element array reads as its number, other keys are ignored, and the full 64-bit maximum
    // is accepted; a duplicate key, a fraction, trailing text or a missing key each give no time.
    const std::pair<std::string, std::optional<std::uint64_t>> records[] = {
        {"[7]", 7},
        {" {\"other\": [1], \"deleted\": 18446744073709551615} \n", 18446744073709551615u},
        {"{\"deleted\": 1, \"deleted\": 2}", std::nullopt},
        {"{\"deleted\": 1.5}", std::nullopt},
        {"{\"deleted\": 1} x", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto& [text, time] : records) {
        write_text(tmp_ / "r.json", text);
        EXPECT_EQ(read_deleted_record(tmp_ / "r.json"), time) << text;
    }
    // Only the last extension is replaced ("a.b.c" gives "a.b.json"), a leading-dot name gains
    // ".json", and "/" has no file name, so it gives none.
    EXPECT_EQ(deleted_record_path("/d/abc"), fs::path("/d/abc.json"));
    EXPECT_EQ(deleted_record_path("/d/a.b.c"), fs::path("/d/a.b.json"));
    EXPECT_EQ(deleted_record_path("/d/.hidden"), fs::path("/d/.hidden.json"));
    EXPECT_EQ(deleted_record_path("/"), std::nullopt);
}

// While another holder has the lock, deletion is refused and nothing moves; once that lock is
// released at the end of the block, deletion succeeds.
TEST_F(DeletedProjectsAtHome, AnOpenProjectIsNotDeletedAndALeftLockIsEmptied) {
    project("Demo");
    {
        auto lock = acquire_project_lock(projects() / "Demo");
        ASSERT_TRUE(lock);
        EXPECT_EQ(del("Demo", 1000),
                  "refused this project is already open in another Morvalet on this computer; work "
                  "on it there, or "
                  "close it there first");
        EXPECT_EQ(tree(projects()), "Demo/");
        EXPECT_EQ(tree(deleted()), "");
    }
    ASSERT_EQ(del("Demo", 1000), "deleted ~/deleted/Demo");
    // The lock file travels with the folder and is left empty.
    EXPECT_EQ(read_text(deleted() / "Demo" / "lock"), "");
    // The lock was let go once the folder had moved.
    EXPECT_TRUE(acquire_project_lock(deleted() / "Demo"));
}

// The link's record says 0, so at kept + 1 the age is one millisecond over the limit; the link and
// its record go, while the project file in the linked folder survives.
TEST_F(DeletedProjectsAtHome, PurgeRemovesALinkAsALink) {
    fs::create_directories(tmp_ / "outside" / "objects");
    ASSERT_TRUE(write_project_file(tmp_ / "outside", units::ContentHash{}, std::string(32, 'c'),
                                   std::nullopt, "X"));
    fs::create_directories(deleted());
    fs::create_directory_symlink(tmp_ / "outside", deleted() / "linked");
    write_text(deleted() / "linked.json", deleted_record_text(0));
    EXPECT_EQ(purge(deleted_projects_kept_ms + 1), "purged 1");
    EXPECT_EQ(tree(deleted()), "");
    EXPECT_TRUE(fs::exists(tmp_ / "outside" / "X.morvalet"));
}

}  // namespace
}  // namespace morvalet::document
