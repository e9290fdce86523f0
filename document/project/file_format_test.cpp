/*
 * Tests of the format gate and of the writer of the program's own JSON files. A table gives inputs
 * with the outcome expected from each branch of check_file_format and from the parser's failures.
 * One test shows the gate returning every member untouched. Another compares the pretty form with
 * Python's json.dumps byte for byte. The rest check the writer's key order and its refusals of
 * newer files and of its own field names.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "document/project/file_format.hpp"
#include "document/temporary_folder_for_tests.hpp"
#include "document/whole_file.hpp"

namespace morvalet::document {
namespace {

using testing::read_text;
using testing::TemporaryFolder;
using testing::write_text;

// "ok", "newer <format>" or the failure text.
std::string gate(std::string_view text) {
    // Newer is shown as a short form carrying its format number; every other failure is compared
    // by its describe text.
    auto object = check_file_format(text, known_file_format);
    if (object) return "ok";
    if (auto* newer = std::get_if<FileFormatError::Newer>(&object.error().value)) {
        return "newer " + std::to_string(newer->format);
    }
    return describe(object.error());
}

TEST(FormatGate, DecidesEveryCase) {
    struct Case {
        std::string text;
        std::string outcome;
    };
    // The second case shows a format-2 file that format-1 builds may still read. The rest cover
    // absent keys defaulting to 1, oldest above format, oldest above the known format, and the
    // 32-bit bounds, where 4294967295 passes and 4294967296 fails. The parse failures follow, with
    // their positions: a form feed is not JSON whitespace, so "\f{}" fails at column 1, and
    // 200-deep nesting stops at column 128.
    const Case cases[] = {
        {"{}", "ok"},
        {" {\"format\": 2, \"oldest_reader_format\": 1, \"more\": [1, {\"x\": null}]}\r\n\t", "ok"},
        {"{\"oldest_reader_format\": 2}", "damaged: written in format 1 for builds that know 2"},
        {"{\"format\": 3, \"oldest_reader_format\": 2}", "newer 3"},
        {"{\"format\": 2, \"oldest_reader_format\": 3}", "damaged: written in format 2 for builds that know 3"},
        {"{\"format\": 0}", "damaged: `format` is not a format number"},
        {"{\"format\": -1}", "damaged: `format` is not a format number"},
        {"{\"format\": 1.5}", "damaged: `format` is not a format number"},
        {"{\"format\": 4294967296}", "damaged: `format` is not a format number"},
        {"{\"format\": \"1\"}", "damaged: `format` is not a format number"},
        {"{\"format\": 4294967295}", "ok"},
        {"{\"oldest_reader_format\": null}", "damaged: `oldest_reader_format` is not a format number"},
        {"[]", "damaged: not an object"},
        {"7", "damaged: not an object"},
        {"{} x", "damaged: trailing characters at line 1 column 4"},
        {"{\"a\": 1,}", "damaged: trailing comma at line 1 column 9"},
        {"", "damaged: EOF while parsing a value at line 1 column 0"},
        {"\f{}", "damaged: expected value at line 1 column 1"},
        {std::string(200, '[') + std::string(200, ']'), "damaged: recursion limit exceeded at line 1 column 128"},
    };
    for (const Case& c : cases) EXPECT_EQ(gate(c.text), c.outcome) << c.text;
}

TEST(FormatGate, KeepsEveryMemberForTheReader) {
    // The object comes back whole: `format` stays in as its raw text "2", each value keeps its
    // JSON text, and an absent format key is not filled in.
    auto object = check_file_format("{\"format\": 2, \"z\": \"last\", \"a\": [1, 2]}", known_file_format);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->find("format"), "2");
    EXPECT_EQ(object->find("a"), "[1, 2]");
    EXPECT_EQ(object->find("z"), "\"last\"");
    EXPECT_FALSE(object->contains("oldest_reader_format"));
}

// The pretty form is what Python writes with two-space indentation, sorted
// keys and text left as UTF-8.
TEST(PrettyJson, MatchesPythonByteForByte) {
    // The source mixes control-character escapes, non-ASCII text, a surrogate pair, an unsorted
    // non-ASCII key, the largest 64-bit integer and 120.0. The pretty form must print each of them
    // exactly as Python does.
    const std::string source =
        "{\"zeta\": 1, \"alpha\": {\"b\": [], \"a\": {}, \"c\": [1, -2, 3.5, true, false, null, [[]]]},"
        " \"text\": \"quote \\\" backslash \\\\ tab \\t nl \\n cr \\r ff \\f bs \\b bell \\u0007 us \\u001f"
        " del \\u007f caf\\u00e9 \\ud83c\\udfb5 slash / end\", \"\\u00e9\": 0, \"Z\": 18446744073709551615,"
        " \"empty\": \"\", \"n\": 120.0}";
    auto parsed = parse_json_object(source);
    ASSERT_TRUE(parsed);
    ASSERT_TRUE(*parsed);
    const std::string ours = pretty_json_text(**parsed);

    TemporaryFolder tmp;
    write_text(tmp / "in.json", source);
    const std::string command = "python3 -c 'import json,sys; sys.stdout.write(json.dumps(json.load(open(sys.argv[1])),"
                                " indent=2, sort_keys=True, ensure_ascii=False))' " +
                                (tmp / "in.json").native() + " > " + (tmp / "out.json").native();
    // Needs python3 on the path, run through the shell.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ours, read_text(tmp / "out.json"));
}

TEST(OwnJsonFile, WritesFormatNumbersAmongTheFieldsInKeyOrder) {
    TemporaryFolder tmp;
    JsonObject fields;
    fields.insert_unsigned("replica", 1234);
    fields.insert_string("aaa", "x");
    ASSERT_TRUE(write_own_json_file(tmp / "f.json", fields));
    // Sorted keys place the two format numbers between the caller's fields.
    EXPECT_EQ(read_text(tmp / "f.json"),
              "{\n  \"aaa\": \"x\",\n  \"format\": 1,\n  \"oldest_reader_format\": 1,\n  \"replica\": 1234\n}");
}

TEST(OwnJsonFile, RefusesNewerFilesAndItsOwnFieldNames) {
    TemporaryFolder tmp;
    const auto newer = tmp / "newer.json";
    const std::string newer_text = "{\"format\": 5, \"oldest_reader_format\": 4}";
    write_text(newer, newer_text);
    JsonObject fields;
    fields.insert_unsigned("replica", 1);
    // The newer file is refused and its text is left as it was.
    const auto refused = write_own_json_file(newer, fields);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, IoKind::Other);
    EXPECT_EQ(refused.error().text, "made with a newer Morvalet");
    EXPECT_EQ(read_text(newer), newer_text);

    // A damaged old file does not stop the write.
    write_text(tmp / "damaged.json", "{{{");
    EXPECT_TRUE(write_own_json_file(tmp / "damaged.json", fields));

    JsonObject own;
    own.insert_unsigned("oldest_reader_format", 9);
    // The clash is found before anything is written, so no file appears at the target.
    const auto clash = write_own_json_file(tmp / "clash.json", own);
    ASSERT_FALSE(clash);
    EXPECT_EQ(clash.error().text, "a studio file's own field is called oldest_reader_format");
    EXPECT_FALSE(std::filesystem::exists(tmp / "clash.json"));
}

}  // namespace
}  // namespace morvalet::document
