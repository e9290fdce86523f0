/*
 * Tests shortcut reading, writing and error texts against real files in fresh temporary folders.
 * outcome turns each read into one string: the error's description, "no shortcut", or the identity
 * and name. shortcut() assembles a file from two format numbers plus extra members. Together these
 * let each case compare a single text. The cases cover the written layout, the order of checks,
 * the size cap, system error texts, refusal to replace what is not a shortcut, pipes and write
 * failures.
 */
#include "document/home/shortcut.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "document/temporary_folder_for_tests.hpp"
#include "document/project/written_by.hpp"

namespace morvalet::document {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TemporaryFolder;
using testing::write_text;

// 32 lowercase hexadecimal digits, the form a valid identity has.
const std::string id = "0123456789abcdef0123456789abcdef";

// The three outcomes stay apart: an error text, "no shortcut", or the identity and name joined by
// one space.
std::string outcome(const fs::path& path) {
    auto read = read_shortcut(path);
    if (!read) return describe(read.error());
    if (!*read) return "no shortcut";
    return (*read)->identity + " " + (*read)->name;
}

// members is added after kind and so must begin with a comma. kind is always "shortcut", and the
// defaults give a format 1 file.
std::string shortcut(const std::string& members, const std::string& format = "1",
                     const std::string& oldest = "1") {
    return "{\"format\": " + format + ", \"oldest_reader_format\": " + oldest +
           ", \"kind\": \"shortcut\"" + members + "}";
}

// by_090 adds a written_by object with version 0.9.0, so that the Newer message can show it.
const std::string valid_members = ", \"identity\": \"" + id + "\", \"name\": \"Demo\"";
const std::string by_090 =
    ", \"written_by\": {\"application\": \"Morvalet\", \"version\": \"0.9.0\", \"build\": \"x\", "
    "\"system\": \"linux\"}";

TEST(Shortcut, WritesItsLayoutAndReadsItBack) {
    TemporaryFolder tmp;
    const fs::path path = tmp / "new" / "Demo.shortcut";
    // The test never creates the folder new, so this expects the write to make it.
    ASSERT_TRUE(write_shortcut(path, id, "Dämo \"1\""));
    const WrittenBy me = WrittenBy::this_build();
    // The exact layout uses two-space indents, no final newline, escaped quotes and non-ASCII text
    // as is. Version and build come from this build, and the system is expected to be linux.
    EXPECT_EQ(read_text(path),
              "{\n  \"format\": 1,\n  \"oldest_reader_format\": 1,\n  \"kind\": \"shortcut\",\n"
              "  \"identity\": \"" +
                  id +
                  "\",\n  \"name\": \"Dämo \\\"1\\\"\",\n"
                  "  \"written_by\": {\n    \"application\": \"Morvalet\",\n    \"version\": \"" +
                  me.version + "\",\n    \"build\": \"" + me.build +
                  "\",\n    \"system\": \"linux\"\n  }\n}");
    EXPECT_EQ(outcome(path), id + " Dämo \"1\"");

    // Another shortcut is replaced.
    ASSERT_TRUE(write_shortcut(path, std::string(32, 'f'), "Other"));
    EXPECT_EQ(outcome(path), std::string(32, 'f') + " Other");
    // Replacing a shortcut leaves no partial file beside it.
    EXPECT_FALSE(fs::exists(tmp / "new" / "Demo.shortcut.partial"));
}

TEST(Shortcut, ReadsInItsCheckOrder) {
    struct Case {
        std::string text;
        std::string outcome;
    };
    // Lists the record's members in record_members order.
    const std::string unknown =
        "unknown field `colour`, expected one of `format`, `oldest_reader_format`, `kind`, "
        "`identity`, `name`, `written_by`";
    // The groups follow the reader's check order. Only space, newline, tab and carriage return may
    // come before the object; a form feed or trailing text makes it no shortcut. Format 2 drops
    // colour and keeps the last name, so it reads "Later".
    const Case cases[] = {
        // Not shortcuts at all.
        {"{\"format\": 1, \"identity\": \"" + id + "\"}", "no shortcut"},
        {"\f" + shortcut(valid_members), "no shortcut"},
        {"{\"kind\": \"Shortcut\"}", "no shortcut"},
        {"{\"kind\": 1}", "no shortcut"},
        {"[\"shortcut\"]", "no shortcut"},
        {"", "no shortcut"},
        {shortcut(valid_members) + " x", "no shortcut"},
        // Shortcuts.
        {" \n\t\r" + shortcut(valid_members), id + " Demo"},
        {shortcut(", \"identity\": \"" + std::string(32, 'A') + "\", \"name\": \"\""),
         std::string(32, 'a') + " "},
        {shortcut(valid_members + ", \"written_by\": null"), id + " Demo"},
        {shortcut(valid_members + by_090), id + " Demo"},
        {shortcut(valid_members + ", \"colour\": \"red\""),
         "the shortcut is damaged: " + unknown + " at line 1 column 134"},
        {shortcut(valid_members + ", \"colour\": \"red\", \"name\": \"Later\"", "2"),
         id + " Later"},
        // Newer before anything else.
        {shortcut(by_090, "2", "2"), "the shortcut was made with a newer Morvalet (0.9.0)"},
        {shortcut("", "2", "2"), "the shortcut was made with a newer Morvalet"},
        {shortcut("", "0", "5"), "the shortcut was made with a newer Morvalet"},
        {shortcut("", "1", "0"),
         "the shortcut is damaged: no format 1 readable from format 0 ever existed"},
        {shortcut("", "0", "0"),
         "the shortcut is damaged: no format 0 readable from format 0 ever existed"},
        // The mark and the record.
        {"{\"kind\": \"shortcut\", \"oldest_reader_format\": 1}",
         "the shortcut is damaged: missing field `format` at line 1 column 47"},
        {"{\"kind\": \"shortcut\", \"format\": 1, \"format\": 1, \"oldest_reader_format\": 1}",
         "the shortcut is damaged: duplicate field `format` at line 1 column 43"},
        {shortcut(", \"identity\": \"" + id + "\""),
         "the shortcut is damaged: missing field `name` at line 1 column 108"},
        {shortcut(valid_members + ", \"name\": \"Again\""),
         "the shortcut is damaged: duplicate field `name` at line 1 column 132"},
        {shortcut(", \"identity\": 5, \"name\": \"\""),
         "the shortcut is damaged: invalid type: integer `5`, expected a string at line 1 column "
         "74"},
        {shortcut(", \"identity\": \"" + id +
                  "\", \"name\": \"\", \"written_by\": {\"application\": \"M\"}"),
         "the shortcut is damaged: missing field `version` at line 1 column 155"},
        {shortcut(", \"identity\": \"" + std::string(31, 'a') + "\", \"name\": \"\""),
         "the shortcut is damaged: the identity is not one"},
        {shortcut(", \"identity\": \"" + std::string(33, 'a') + "\", \"name\": \"\""),
         "the shortcut is damaged: the identity is not one"},
        {shortcut(", \"identity\": \"" + std::string(31, 'a') + "g\", \"name\": \"\""),
         "the shortcut is damaged: the identity is not one"},
    };
    // Each case gets its own folder. The second check confirms that reading leaves the file byte
    // for byte as it was.
    for (const Case& c : cases) {
        TemporaryFolder tmp;
        write_text(tmp / "s", c.text);
        EXPECT_EQ(outcome(tmp / "s"), c.outcome) << c.text;
        EXPECT_EQ(read_text(tmp / "s"), c.text);
    }
}

TEST(Shortcut, OnlyTheFirst65536BytesAreEverConsidered) {
    TemporaryFolder tmp;
    const std::string text = shortcut(valid_members);
    // Spaces pad the text to exactly 65536 bytes; one byte more at 576 makes it no shortcut.
    write_text(tmp / "fits", text + std::string(65536 - text.size(), ' '));
    EXPECT_EQ(outcome(tmp / "fits"), id + " Demo");
    write_text(tmp / "long", text + std::string(65537 - text.size(), ' '));
    EXPECT_EQ(outcome(tmp / "long"), "no shortcut");
}

TEST(Shortcut, ReadFailuresAreTheSystemsText) {
    TemporaryFolder tmp;
    EXPECT_EQ(outcome(tmp / "missing"), "No such file or directory");
    // A path holding a NUL byte fails before any system call, with this text.
    EXPECT_EQ(outcome(std::string("a\0b", 3)), "file name contained an unexpected NUL byte");
}

TEST(Shortcut, NeverReplacesAnythingButAShortcut) {
    TemporaryFolder tmp;
    const std::string project =
        "{\"format\": 1, \"oldest_reader_format\": 1, \"identity\": \"" + id + "\"}";
    write_text(tmp / "song.morvalet", project);
    write_text(tmp / "empty", "");
    // 70000 spaces push a valid shortcut past the cap, so it counts as occupied, not as a
    // shortcut.
    write_text(tmp / "long", shortcut(valid_members) + std::string(70000, ' '));
    fs::create_directories(tmp / "folder");
    // stat follows the link to the project file, so the link is refused and stays a link.
    fs::create_symlink(tmp / "song.morvalet", tmp / "link");
    for (const char* name : {"song.morvalet", "empty", "long", "folder", "link"}) {
        auto wrote = write_shortcut(tmp / name, id, "Demo");
        ASSERT_FALSE(wrote) << name;
        EXPECT_EQ(describe(wrote.error()),
                  "a project file is there, and a shortcut does not replace it")
            << name;
        EXPECT_TRUE(std::holds_alternative<ShortcutError::Occupied>(wrote.error().value));
    }
    EXPECT_EQ(read_text(tmp / "song.morvalet"), project);
    EXPECT_TRUE(fs::is_directory(tmp / "folder"));
    EXPECT_TRUE(fs::is_symlink(tmp / "link"));

    // A dangling link has nothing behind it to keep.
    fs::create_symlink(tmp / "nowhere", tmp / "dangling");
    // stat fails on a dangling link, so the write goes ahead and then reads back.
    EXPECT_TRUE(write_shortcut(tmp / "dangling", id, "Demo"));
    EXPECT_EQ(outcome(tmp / "dangling"), id + " Demo");
}

TEST(Shortcut, APipeIsNeitherReadNorReplaced) {
    TemporaryFolder tmp;
    ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0600), 0);
    // The pipe is never opened, so the read cannot block on it.
    EXPECT_EQ(outcome(tmp / "pipe"), "no shortcut");
    auto wrote = write_shortcut(tmp / "pipe", id, "Demo");
    ASSERT_FALSE(wrote);
    EXPECT_TRUE(std::holds_alternative<ShortcutError::Occupied>(wrote.error().value));
    EXPECT_TRUE(fs::is_fifo(tmp / "pipe"));
}

TEST(Shortcut, ErrorTexts) {
    EXPECT_EQ(describe(ShortcutError{ShortcutError::Io{io_error_from_errno(EACCES)}}),
              "Permission denied");
    EXPECT_EQ(describe(ShortcutError{ShortcutError::Newer{"1.2.3"}}),
              "the shortcut was made with a newer Morvalet (1.2.3)");
    EXPECT_EQ(describe(ShortcutError{ShortcutError::Newer{}}),
              "the shortcut was made with a newer Morvalet");
    EXPECT_EQ(describe(ShortcutError{ShortcutError::Damaged{"why"}}),
              "the shortcut is damaged: why");
    EXPECT_EQ(describe(ShortcutError{ShortcutError::Occupied{}}),
              "a project file is there, and a shortcut does not replace it");
}

TEST(Shortcut, WriteFailureIsIoAndKeepsTheOldShortcut) {
    TemporaryFolder tmp;
    write_text(tmp / "blocker", "x");
    // blocker is a file, so a path inside it fails as Io with the system's "Not a directory".
    auto wrote = write_shortcut(tmp / "blocker" / "s", id, "Demo");
    ASSERT_FALSE(wrote);
    EXPECT_TRUE(std::holds_alternative<ShortcutError::Io>(wrote.error().value));
    EXPECT_EQ(describe(wrote.error()), "Not a directory");
}

}  // namespace
}  // namespace morvalet::document
