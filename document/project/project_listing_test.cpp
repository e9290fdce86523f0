/*
 * Tests the projects-view listing against real folders made in temporary folders. `make_project`
 * writes a bare project file with no history, and `make_song_project` builds a history through
 * edit commands before creating the project from it. The tests check which folders count as
 * projects, the fields of a summary, when a song counts as having audio, lookup by identity, free
 * file names, and the short form of paths. Each test makes its own temporary folders, so no state
 * is shared between tests.
 */
#include "document/project/project_listing.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "document/project/project_file.hpp"
#include "document/project/opened_project.hpp"
#include "document/project/project_history.hpp"
#include "document/temporary_folder_for_tests.hpp"
#include "model/project.hpp"
#include "model/tempo_map.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::document {
namespace project_listing_test {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::write_text;

// One fixed value, passed both to the id allocator and to the assembled history in these tests.
constexpr std::uint64_t here = 7;
// Two distinct 32-character identities. The all-uppercase one used later differs from `id_a` only
// in case.
const std::string id_a = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
const std::string id_b = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

// Writes an objects folder and a project file naming `identity`, with a default content hash as
// head and the name "Demo". No history is written, so the store lacks that head, and reading its
// summary fails (see the last check of the summary test).
void make_project(const fs::path& folder, const std::string& identity) {
    fs::create_directories(folder / "objects");
    ASSERT_TRUE(write_project_file(folder, units::ContentHash{}, identity, std::nullopt, "Demo"));
}

// Only file names are compared, and they are sorted so that directory order cannot change the
// result.
std::vector<std::string> names(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(p.filename().native());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ProjectListing, ListsOnlyFinishedProjectFolders) {
    TemporaryFolder tmp;
    make_project(tmp / "one", id_a);
    make_project(tmp / "two.partial", id_a);
    make_project(tmp / ".partial", id_b);
    make_project(tmp / "elsewhere" / "three", id_b);
    fs::create_directory_symlink(tmp / "elsewhere" / "three", tmp / "link");
    fs::create_directories(tmp / "no project" / "objects");
    write_text(tmp / "file.morvalet", "{}");
    fs::create_symlink(tmp / "gone", tmp / "dangling");

    // "two.partial" is passed over, but a folder named just ".partial" is still listed. "link"
    // counts because it points at a project folder. "elsewhere" holds a project only one level
    // down, "no project" has no project file, and "file.morvalet" and "dangling" are not folders,
    // so none of those is listed.
    EXPECT_EQ(names(list_folder(tmp.path())),
              (std::vector<std::string>{".partial", "link", "one"}));
    // Both a folder that does not exist and a plain file give an empty list rather than an error.
    EXPECT_TRUE(list_folder(tmp / "missing").empty());
    EXPECT_TRUE(list_folder(tmp / "file.morvalet").empty());

    TemporaryFolder nothing;
    make_project(nothing / "song.partial", id_a);
    fs::create_directories(nothing / "plain");
    // A folder holding only a partial project and a folder with no project file lists nothing.
    EXPECT_TRUE(list_folder(nothing.path()).empty());
}

// A project written through the real history: a track with a notes clip
// ending at beat 8 and, when asked, a recording clip ending at beat 10, at
// 60 beats per minute.
void make_song_project(const fs::path& folder, const std::string& identity, bool with_audio) {
    model::IdAllocator ids{here, 1};
    auto history = versioning::assemble_history(versioning::StoredPart{*model::new_project(ids), here, std::nullopt, {}},
                                                here, {}, {}, {}, {});
    ASSERT_TRUE(history);
    // Each performed command gets the next time, 1000, 1001, and so on, so times keep rising.
    std::uint64_t now = 1'000;
    const auto perform = [&](const command::EditCommand& edit) {
        const auto performed = versioning::perform_command(*history, edit, now++);
        // Both the result and the value it holds must be true for the edit to count as done.
        ASSERT_TRUE(performed && *performed);
    };
    namespace edit = command::edit;
    perform(edit::RenameProject{"Night Drive"});
    perform(edit::SetTempo{60});
    perform(edit::AddTrack{std::nullopt, {}, "Keys", std::nullopt});
    const model::ProjectRecord& song = versioning::current_project(*history);
    // A new project has the master track and "Keys" is the only other one, so the loop leaves
    // `track` at the id of "Keys".
    model::ObjectId track{};
    for (const auto& [id, record] : song.tracks) {
        if (id != song.master) track = id;
    }
    // Starts at beat 4 and lasts 4 beats, so it ends at beat 8. At 60 beats per minute that is 8
    // seconds.
    perform(edit::CreateNotesClip{track, units::Rational::whole(4), units::Rational::whole(4), "Verse", {}});
    if (with_audio) {
        model::AudioReferenceRecord take;
        take.recording = *units::content_hash_from_hex(std::string(64, 'b'));
        perform(edit::CreateAudioClip{track, units::Rational::whole(9), units::Rational::whole(1), "Solo", take});
    }
    auto created =
        create_project(std::make_unique<VersionedHistory>(std::move(*history)), identity, std::nullopt, folder);
    ASSERT_TRUE(created) << describe(created.error());
}

TEST(ProjectListing, SummaryOfTheCurrentSong) {
    TemporaryFolder tmp;
    ::setenv("XDG_RUNTIME_DIR", tmp.path().c_str(), 1);
    make_song_project(tmp / "p", id_a, true);
    write_text(tmp / "p" / "objects" / "blob", std::string(1000, 'x'));
    const fs::path file = tmp / "p" / "Night Drive.morvalet";
    // UTIME_OMIT leaves the access time alone. Only the modification time is set, to a value the
    // summary must report exactly.
    const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    // Measured before the link is added, so the link's own share can be checked on its own.
    const std::uint64_t size_before = project_folder_size(tmp / "p");
    // Links are counted as links, never followed.
    write_text(tmp / "big", std::string(50000, 'y'));
    fs::create_symlink(tmp / "big", tmp / "p" / "link");

    auto summary = read_project_summary(tmp / "p");
    ASSERT_TRUE(summary) << describe(summary.error());
    EXPECT_EQ(summary->folder, tmp / "p");
    EXPECT_EQ(summary->identity, id_a);
    EXPECT_EQ(summary->name, "Night Drive");
    // The audio clip starts at beat 9 and lasts 1 beat, ending at beat 10. At one beat per second
    // that gives 10 seconds, later than the notes clip's 8.
    EXPECT_DOUBLE_EQ(summary->seconds, 10.0);
    EXPECT_TRUE(summary->has_audio);
    EXPECT_EQ(summary->modified, (FileTime{1700000000, 123456789}));
    // A symbolic link's size is the length of the path it points to. So the link adds the byte
    // length of `tmp / "big"`, not the 50,000 bytes of the file it names.
    EXPECT_EQ(summary->size, size_before + (tmp / "big").native().size());

    make_song_project(tmp / "q", id_b, false);
    summary = read_project_summary(tmp / "q");
    ASSERT_TRUE(summary) << describe(summary.error());
    // Without the recording clip, the notes clip ending at beat 8 sets the length.
    EXPECT_DOUBLE_EQ(summary->seconds, 8.0);
    EXPECT_FALSE(summary->has_audio);

    auto missing = read_project_summary(tmp / "nothing");
    ASSERT_FALSE(missing);
    // The error text is the system's message for ENOENT.
    EXPECT_EQ(describe(missing.error()), "No such file or directory");
    // A head the store does not hold fails this folder's summary alone.
    make_project(tmp / "r", id_a);
    // The head in `r`'s project file is missing from the store, so only this summary fails. `p`
    // and `q` were read above without trouble.
    EXPECT_FALSE(read_project_summary(tmp / "r"));
}

TEST(ProjectListing, AudioMeansAClipWhoseContentHoldsARecording) {
    model::IdAllocator ids{here, 1};
    auto song = *model::new_project(ids);
    // A new project has no clips, so it has no audio.
    EXPECT_FALSE(song_has_audio(song));
    const model::ObjectId take = *ids.allocate();
    song.contents[take] = {model::AudioReferenceRecord{}};
    EXPECT_FALSE(song_has_audio(song)) << "a recording no clip plays";
    const model::ObjectId gone = *ids.allocate();
    // This clip points at a content id that was never added to `contents`.
    song.clips[gone] = *model::clip_new("Gone", gone, song.master, *ids.allocate(), units::Rational(), units::Rational::whole(1));
    EXPECT_FALSE(song_has_audio(song)) << "a clip whose content is missing";
    const model::ObjectId clip = *ids.allocate();
    // Only a clip whose content exists and holds no notes turns the answer to true.
    song.clips[clip] = *model::clip_new("Take", clip, song.master, take, units::Rational(), units::Rational::whole(1));
    EXPECT_TRUE(song_has_audio(song));
}

TEST(ProjectListing, FindsAProjectByIdentityFirstByPath) {
    TemporaryFolder tmp;
    make_project(tmp / "b", id_a);
    make_project(tmp / "a", id_a);
    make_project(tmp / "A", id_b);
    make_project(tmp / "c.partial", id_b);
    fs::create_directories(tmp / "broken" / "objects");
    write_text(tmp / "broken" / "x.morvalet", "{\"identity\": \"" + id_b + "\"}");

    // Both "b" and "a" name `id_a`, and "a" comes first by path whatever order the folders were
    // made in.
    EXPECT_EQ(find_project_by_identity(tmp.path(), id_a), tmp / "a");
    // Only "A" can match `id_b`: "c.partial" is passed over, and the file in "broken" holds
    // nothing but an identity, so it is not read as a project.
    EXPECT_EQ(find_project_by_identity(tmp.path(), id_b), tmp / "A");
    // Identities are compared exactly, so this one does not match `id_a`.
    EXPECT_EQ(find_project_by_identity(tmp.path(), "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
              std::nullopt);
    EXPECT_EQ(find_project_by_identity(tmp / "missing", id_a), std::nullopt);
}

TEST(ProjectListing, UnusedProjectFilePathCountsUp) {
    TemporaryFolder tmp;
    EXPECT_EQ(unused_project_file_path(tmp.path(), "Demo"), tmp / "Demo.morvalet");
    write_text(tmp / "Demo.morvalet", "");
    write_text(tmp / "Demo 2.morvalet", "");
    EXPECT_EQ(unused_project_file_path(tmp.path(), "Demo"), tmp / "Demo 3.morvalet");
    // Writing through a dangling link would land the file wherever it points.
    fs::create_symlink(tmp / "elsewhere", tmp / "Demo 3.morvalet");
    fs::create_directories(tmp / "Demo 4.morvalet");
    // "Demo 3" exists as a dangling link and "Demo 4" as a folder, so the count reaches 5.
    EXPECT_EQ(unused_project_file_path(tmp.path(), "Demo"), tmp / "Demo 5.morvalet");
}

TEST(ProjectListing, DisplayPath) {
    struct Case {
        std::string path;
        std::optional<std::string> home;
        std::string shown;
    };
    // Components are compared, not bytes: "/home/anna" is not below "/home/ann". Doubled slashes,
    // "." and a trailing slash are dropped, but ".." stays as written. An empty or missing home
    // leaves the path whole.
    const Case cases[] = {
        {"/home/ann", "/home/ann", "~"},
        {"/home/ann/", "/home/ann", "~"},
        {"/home/ann/Music/song", "/home/ann", "~/Music/song"},
        {"/home//ann/./Music//song/", "/home/ann/", "~/Music/song"},
        {"/home/anna/song", "/home/ann", "/home/anna/song"},
        {"/home/ann/../bob", "/home/ann", "~/../bob"},
        {"/home", "/home/ann", "/home"},
        {"/srv/x", std::nullopt, "/srv/x"},
        {"rel/x", "", "rel/x"},
        {"/home/ann/\xff", "/home/ann", "~/\xef\xbf\xbd"},
        {"/srv/\xff", "/home/ann", "/srv/\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        std::optional<fs::path> home;
        if (c.home) home = *c.home;
        EXPECT_EQ(display_path(c.path, home), c.shown) << c.path;
    }
}

}  // namespace
}  // namespace morvalet::document
