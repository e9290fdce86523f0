/*
 * Tests the project file's reader, finder, classifier and writer against real files in temporary
 * folders. The helpers build a record text, place it in a folder with or without an `objects`
 * store folder, and reduce `read_project_record`'s result to one string: either "ok" with the
 * identity and any replica, or the error's description. Each test then checks one rule end to end:
 * the order of checks, which files count as the project file, how shortcuts are told apart, the
 * read cap, the refusal of FIFOs and huge files, what a location stands for, and the exact layout
 * written, including renaming.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "document/project/project_file.hpp"
#include "document/temporary_folder_for_tests.hpp"
#include "document/project/written_by.hpp"

namespace morvalet::document {
namespace {

using testing::read_text;
using testing::TemporaryFolder;
using testing::write_text;

// Lower-case hex of 64 characters, which the reader accepts as a head; the same length in upper
// case is refused as "not a hash".
const std::string hash_hex(64, 'a');
const std::string identity = "0123456789abcdef0123456789abcdef";

// `extra` is pasted just before the closing brace, so it must start with a comma. `written_by`
// carries a `later` field that format 1 reads without complaint, while an unknown top-level field
// is refused.
std::string record_text(const std::string& extra = "", const std::string& format = "1",
                        const std::string& head = hash_hex, const std::string& id = identity) {
    // The column in the expected "unknown field `seventh`" message is counted in this exact text,
    // so any change here moves it.
    return "{\"format\": " + format + ", \"oldest_reader_format\": 1, \"identity\": \"" + id + "\", \"head\": \"" +
           head + "\", \"written_by\": {\"application\": \"Morvalet\", \"version\": \"0.5.1\", \"build\": "
           "\"000000000000\", \"system\": \"linux\", \"later\": 1}" + extra + "}";
}

// A project folder holding the file `name` with `text` and a store folder.
std::filesystem::path project(const TemporaryFolder& tmp, const std::string& name, const std::string& text,
                              bool with_objects = true) {
    const auto folder = tmp / "p";
    write_text(folder / name, text);
    // Leaving out `objects` makes the folder look like a lone project file that was copied out of
    // its project, which the reader reports with its own message.
    if (with_objects) std::filesystem::create_directories(folder / "objects");
    return folder;
}

std::string read_outcome(const std::filesystem::path& folder) {
    auto info = read_project_record(folder);
    if (!info) return describe(info.error());
    // The replica is printed only when the record holds one; a stored 0 reads as absent, as the
    // third case shows.
    return "ok " + info->identity + (info->replica ? " replica " + std::to_string(*info->replica) : "");
}

TEST(ProjectFile, ReadsInItsCheckOrder) {
    struct Case {
        std::string text;
        std::string outcome;
        bool with_objects = true;
    };
    // The cases follow the reader's check order. A version check comes before field checks: with
    // `oldest_reader_format` 2, a `head` of 5 still yields "newer", and a null `written_by` drops
    // the version from the message. At format 2, an unknown field is tolerated. An upper-case
    // identity is read back in lower case. A leading form feed fails in the JSON parser itself.
    const Case cases[] = {
        {record_text(), "ok " + identity},
        {record_text(", \"replica\": 42"), "ok " + identity + " replica 42"},
        {record_text(", \"replica\": 0"), "ok " + identity},
        {record_text("", "1", hash_hex, "0123456789ABCDEF0123456789ABCDEF"), "ok " + identity},
        {record_text(", \"seventh\": true"),
         "not a project: unknown field `seventh`, expected one of `format`, `oldest_reader_format`, `identity`, "
         "`head`, `replica`, `written_by` at line 1 column 294"},
        {record_text(", \"seventh\": true", "2"), "ok " + identity},
        {"{\"oldest_reader_format\": 2, \"format\": 2, \"written_by\": {\"application\": \"M\", \"version\": "
         "\"0.9.0\", \"build\": \"b\", \"system\": \"s\"}, \"head\": 5}",
         "this project was made with a newer Morvalet (0.9.0); update Morvalet to open it. Nothing in it was "
         "changed"},
        {"{\"oldest_reader_format\": 3, \"format\": 3, \"written_by\": null}",
         "this project was made with a newer Morvalet; update Morvalet to open it. Nothing in it was changed"},
        {record_text("", "0"), "not a project: no format 0 readable from format 1 ever existed"},
        {"{\"oldest_reader_format\": 1}", "not a project: missing field `format` at line 1 column 27"},
        {"\f" + record_text(), "not a project: expected value at line 1 column 1"},
        {record_text("", "1", std::string(64, 'A')), "not a project: the head is not a hash"},
        {record_text("", "1", hash_hex, identity + "0"), "not a project: the identity is not one"},
        {record_text(), "this is only the project's file: its history and recordings are in the folder it came from. "
                        "Open the project from that folder, or send a project as one file with Save project as file",
         false},
    };
    for (const Case& c : cases) {
        TemporaryFolder tmp;
        // Each case gets a fresh temporary folder, so the file and `objects` from one case never
        // leak into the next.
        EXPECT_EQ(read_outcome(project(tmp, "song.morvalet", c.text, c.with_objects)), c.outcome) << c.text;
    }
}

TEST(ProjectFile, IsFoundByExtensionContentAndCount) {
    TemporaryFolder tmp;
    const auto folder = project(tmp, "song.morvalet", record_text());
    // A second name that differs only in case is a second project file; the error names both, with
    // `Song.MORVALET` listed first.
    write_text(folder / "Song.MORVALET", record_text());
    EXPECT_EQ(read_outcome(folder),
              "not a project: the folder holds more than one project file: Song.MORVALET and song.morvalet");

    std::filesystem::remove(folder / "Song.MORVALET");
    std::filesystem::remove(folder / "song.morvalet");
    // None of these four counts: a shortcut, a name that is only the extension, a file with
    // another extension, and a folder with the extension.
    write_text(folder / "shortcut.morvalet", "{\"kind\": \"shortcut\", \"target\": \"/x\"}");
    write_text(folder / ".morvalet", record_text());
    write_text(folder / "notes.txt", record_text());
    std::filesystem::create_directories(folder / "dir.morvalet");
    auto none = find_project_file(folder);
    ASSERT_FALSE(none);
    EXPECT_EQ(describe(none.error()), "the folder holds no project file");
    // "No project file" is carried as an I/O error of kind NotFound, not as a format error.
    EXPECT_EQ(std::get<DocumentError::Io>(none.error().value).error.kind, IoKind::NotFound);
    EXPECT_FALSE(folder_holds_project(folder));

    // The extension matches without regard to case and after the last dot. A file that starts with
    // a form feed is still found, even though reading it fails, as in the first test.
    write_text(folder / "a.b.MorValet", "\f" + record_text());
    EXPECT_EQ(find_project_file(folder).value(), folder / "a.b.MorValet");
}

TEST(ProjectFile, ShortcutsAndProjectFilesAreToldApart) {
    TemporaryFolder tmp;
    struct Case {
        std::string text;
        bool project;
    };
    // Only one whole JSON object whose `kind` is exactly "shortcut" is a shortcut, and leading
    // whitespace is allowed. A different case, a non-string, trailing text or a form feed makes
    // the file a project file. An array, an empty file or a blank file is neither. Text past the
    // cap is never parsed, so it counts as a project file.
    const Case cases[] = {
        {" \n{\"kind\": \"shortcut\"}", false},
        {"{\"kind\": \"Shortcut\"}", true},
        {"{\"kind\": 1}", true},
        {"{\"kind\": \"shortcut\"} trailing", true},
        {"\f{\"kind\": \"shortcut\"}", true},  // the JSON reader does not skip the form feed
        {"[\"kind\", \"shortcut\"]", false},
        {"", false},
        {"  ", false},
        {"{\"kind\": \"shortcut\", \"pad\": \"" + std::string(70000, 'x') + "\"}", true},  // too long to be one
    };
    for (const Case& c : cases) {
        write_text(tmp / "f", c.text);
        EXPECT_EQ(is_project_file(tmp / "f"), c.project) << c.text.substr(0, 40);
    }
    // A file that cannot be read is not a project file.
    EXPECT_FALSE(is_project_file(tmp / "missing"));
}

TEST(ProjectFile, ReadingIsCappedJustPastTheLimit) {
    TemporaryFolder tmp;
    // A file of exactly `project_file_cap` bytes is not `longer`. The 70,000-byte file is read
    // only up to one byte past the cap, 65,537 bytes, which is just enough to tell that it is
    // longer.
    write_text(tmp / "exact", std::string(65536, 'x'));
    write_text(tmp / "over", std::string(70000, 'x'));
    EXPECT_FALSE(read_file_capped(tmp / "exact")->longer);
    const auto over = read_file_capped(tmp / "over");
    EXPECT_TRUE(over->longer);
    EXPECT_EQ(over->bytes.size(), 65537u);
    // A NUL inside the path is refused before any system call, since a C string would cut the name
    // short.
    EXPECT_EQ(read_file_capped(tmp / std::string("x\0y", 3)).error().text, "file name contained an unexpected NUL byte");
}

// Project files come from folders made elsewhere: a FIFO or a huge sparse
// file in a project file's place is refused at once, never waited on or read.
TEST(ProjectFile, AFifoOrAHugeFileIsRefusedPromptly) {
    TemporaryFolder tmp;
    const auto fifo = tmp / "Song.morvalet";
    // Opening a FIFO for reading would block until a writer appears, so the checks must refuse it
    // by its type, without opening it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(is_project_file(fifo));
    EXPECT_EQ(read_file_capped(fifo).error().text, "it is not a regular file");
    EXPECT_FALSE(classify_location(fifo));

    const auto folder = project(tmp, "huge.morvalet", "{\"format\": 1, \"pad\": \"");
    // The file becomes 2 GiB and sparse, so it takes no real space. The expected outcome is the
    // size refusal, not a JSON error about the unfinished text, so the size is checked before
    // anything is parsed.
    std::filesystem::resize_file(folder / "huge.morvalet", std::uintmax_t{2} << 30);
    EXPECT_EQ(read_outcome(folder), "it is larger than 16777216 bytes");
}

TEST(ProjectFile, LocationsStandForTheirFolder) {
    TemporaryFolder tmp;
    const auto folder = project(tmp, "any name.txt", record_text());
    EXPECT_EQ(classify_location(folder), folder);
    // Classification goes by content, not by extension: a file named `.txt` that holds a record
    // still stands for its folder.
    EXPECT_EQ(classify_location(folder / "any name.txt"), folder);
    EXPECT_EQ(classify_location(folder / "missing"), std::nullopt);
    write_text(folder / "shortcut", "{\"kind\": \"shortcut\"}");
    // A shortcut stands for no folder here, just as a missing path does.
    EXPECT_EQ(classify_location(folder / "shortcut"), std::nullopt);

    // A bare relative file name has an empty parent, which is returned as "."; the working
    // directory is restored afterwards so that later tests are not affected.
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    EXPECT_EQ(classify_location("any name.txt"), std::filesystem::path("."));
    std::filesystem::current_path(old);
}

TEST(ProjectFile, WritesItsFixedOrderAndReadsBack) {
    TemporaryFolder tmp;
    const auto folder = tmp / "My Band";
    std::filesystem::create_directories(folder / "objects");
    const auto head = units::content_hash_from_hex(hash_hex).value();
    // The identity is passed in mixed case and written in lower case. With no name given and no
    // file yet present, the file is named after the folder, "My Band".
    ASSERT_TRUE(write_project_file(folder, head, "0123456789ABCDEF0123456789abcdef", 7, std::nullopt));
    const auto build = WrittenBy::this_build().build;
    // The layout is fixed: two-space indent, fields in this order, no trailing newline.
    // `written_by` holds only these four fields, unlike the `later` that `record_text` adds.
    EXPECT_EQ(read_text(folder / "My Band.morvalet"),
              "{\n  \"format\": 1,\n  \"oldest_reader_format\": 1,\n  \"identity\": \"" + identity +
                  "\",\n  \"head\": \"" + hash_hex +
                  "\",\n  \"replica\": 7,\n  \"written_by\": {\n    \"application\": \"Morvalet\",\n"
                  "    \"version\": \"0.5.1\",\n    \"build\": \"" + build + "\",\n    \"system\": \"linux\"\n  }\n}");
    EXPECT_EQ(build.size(), 12u);
    EXPECT_EQ(read_outcome(folder), "ok " + identity + " replica 7");

    // Writing with no replica removes the field altogether instead of writing 0.
    ASSERT_TRUE(write_project_file(folder, head, identity, std::nullopt, std::nullopt));
    EXPECT_EQ(read_text(folder / "My Band.morvalet").find("replica"), std::string::npos);
}

TEST(ProjectFile, RenamesAfterTheProjectUnlessTheNameIsTaken) {
    TemporaryFolder tmp;
    const auto folder = tmp / "p";
    std::filesystem::create_directories(folder / "objects");
    const auto head = units::content_hash_from_hex(hash_hex).value();
    ASSERT_TRUE(write_project_file(folder, head, identity, 1, "First"));
    // Renaming replaces the old file, so "First" is gone. The "/" in a name becomes " - ", which
    // keeps the file inside the folder.
    ASSERT_TRUE(write_project_file(folder, head, identity, 2, "Second / Take"));
    EXPECT_FALSE(std::filesystem::exists(folder / "First.morvalet"));
    EXPECT_EQ(find_project_file(folder).value(), folder / "Second - Take.morvalet");

    // "not mine" does not start like a JSON object, so it is not a project file. The name "Third"
    // is therefore taken: that file is left untouched, and the record is updated under its current
    // name.
    write_text(folder / "Third.morvalet", "not mine");
    ASSERT_TRUE(write_project_file(folder, head, identity, 3, "Third"));
    EXPECT_EQ(read_text(folder / "Third.morvalet"), "not mine");
    EXPECT_EQ(read_outcome(folder), "ok " + identity + " replica 3");

    // Two project files: nothing is written.
    write_text(folder / "Other.morvalet", record_text());
    // With two project files in the folder, the write fails before it writes or renames anything.
    EXPECT_FALSE(write_project_file(folder, head, identity, 4, "Fourth"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Fourth.morvalet"));
}

}  // namespace
}  // namespace morvalet::document
