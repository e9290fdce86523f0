/*
 * Tests how the place is derived, by comparing it with the b3sum command-line tool, and each
 * branch of load_machine_identity. The branches are first creation and reload, a copied home
 * folder, a missing place, damaged files, newer files, and read errors other than a missing file.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "document/home/machine_identity.hpp"
#include "document/temporary_folder_for_tests.hpp"

namespace morvalet::document {
namespace {

using testing::read_text;
using testing::TemporaryFolder;
using testing::write_text;

// Two distinct 64-digit places stand in for two computers.
const std::string place_a(64, 'a');
const std::string place_b(64, 'b');

// Runs b3sum on the file and reads up to 64 digits of its output. If b3sum cannot run or prints
// nothing, the result is "", so the comparison fails instead of crashing.
std::string b3sum_of(const std::filesystem::path& file) {
    const std::string command = "b3sum --no-names " + file.native();
    FILE* pipe = popen(command.c_str(), "r");
    char digits[65] = {};
    const bool read = pipe != nullptr && std::fscanf(pipe, "%64s", digits) == 1;
    if (pipe != nullptr) pclose(pipe);
    return read ? digits : "";
}

TEST(MachinePlace, IsTheHashOfTheTrimmedMachineId) {
    TemporaryFolder tmp;
    // A leading space and tab, a trailing newline and U+2028 must all be trimmed away before
    // hashing.
    write_text(tmp / "machine-id", " \t4c4c4544004a4810\n\u2028");
    write_text(tmp / "trimmed", "4c4c4544004a4810");
    const auto place = read_machine_id_from(tmp / "machine-id", tmp / "missing");
    ASSERT_TRUE(place);
    EXPECT_EQ(*place, b3sum_of(tmp / "trimmed"));

    // The second file counts only when the first cannot be read as text.
    write_text(tmp / "second", "4c4c4544004a4810");
    EXPECT_EQ(read_machine_id_from(tmp / "missing", tmp / "second"), place);
    write_text(tmp / "not-utf8", "\xff\xfe");
    // A first file that is not UTF-8 counts as unreadable, so the second file is used.
    EXPECT_EQ(read_machine_id_from(tmp / "not-utf8", tmp / "second"), place);
    write_text(tmp / "blank", " \n ");
    // A blank first file reads as UTF-8, so there is no fallback and the result is none.
    EXPECT_EQ(read_machine_id_from(tmp / "blank", tmp / "second"), std::nullopt);
}

TEST(MachineIdentity, IsMadeOnceAndKept) {
    TemporaryFolder tmp;
    const auto path = tmp / "local/machine.json";
    const auto first = load_machine_identity(path, place_a).value();
    EXPECT_EQ(first.notice, std::nullopt);
    EXPECT_NE(first.replica, 0u);
    // Members are written in byte order, so "place" comes before "replica".
    EXPECT_EQ(read_text(path), "{\n  \"format\": 1,\n  \"oldest_reader_format\": 1,\n  \"place\": \"" + place_a +
                                   "\",\n  \"replica\": " + std::to_string(first.replica) + "\n}");

    const auto again = load_machine_identity(path, place_a).value();
    EXPECT_EQ(again.replica, first.replica);
    EXPECT_EQ(again.notice, std::nullopt);

    // Without a place of its own the computer trusts the stored number.
    EXPECT_EQ(load_machine_identity(path, std::nullopt)->replica, first.replica);
}

// Loading with place_b a file stored with place_a gives a new number and the copied notice. The
// file then holds place_b, and that number stays stable.
TEST(MachineIdentity, ACopiedHomeFolderGetsANewNumber) {
    TemporaryFolder tmp;
    const auto path = tmp / "machine.json";
    const auto first = load_machine_identity(path, place_a).value();
    const auto moved = load_machine_identity(path, place_b).value();
    EXPECT_NE(moved.replica, first.replica);
    EXPECT_EQ(moved.notice, "this computer's identity was copied from another computer; it has a new one, so edits "
                            "made here and there stay apart");
    EXPECT_NE(read_text(path).find(place_b), std::string::npos);
    EXPECT_EQ(load_machine_identity(path, place_b)->replica, moved.replica);
}

TEST(MachineIdentity, AMissingPlaceIsFilledIn) {
    TemporaryFolder tmp;
    const auto path = tmp / "machine.json";
    // A file without a format header is accepted. Its null place is replaced by place_a, and the
    // number 99 is kept.
    write_text(path, "{\"replica\": 99, \"place\": null}");
    const auto identity = load_machine_identity(path, place_a).value();
    EXPECT_EQ(identity.replica, 99u);
    EXPECT_EQ(identity.notice, std::nullopt);
    EXPECT_NE(read_text(path).find(place_a), std::string::npos);
}

TEST(MachineIdentity, UnreadableFilesAreSetAside) {
    // The cases cover zero, a string, a non-object, a fraction, a duplicate, a wrong place type,
    // an empty object, format 0 and non-JSON text. Each is set aside, and the new number it gets
    // must then load unchanged.
    for (const std::string text : {"{\"replica\": 0}", "{\"replica\": \"12\"}", "[1]", "{\"replica\": 1.5}",
                                   "{\"replica\": 5, \"replica\": 5}", "{\"replica\": 5, \"place\": 3}", "{}",
                                   "{\"format\": 0, \"replica\": 5}", "not json"}) {
        TemporaryFolder tmp;
        const auto path = tmp / "machine.json";
        write_text(path, text);
        const auto identity = load_machine_identity(path, place_a).value();
        EXPECT_EQ(identity.notice, "this computer's identity could not be read; it has a new one; the old file is "
                                   "kept as " + (tmp / "machine.json.damaged").native())
            << text;
        EXPECT_EQ(read_text(tmp / "machine.json.damaged"), text);
        EXPECT_EQ(load_machine_identity(path, place_a)->replica, identity.replica) << text;
    }
}

// Each load of a newer file draws a fresh number, never the stored 5. The file stays byte for byte
// the same, and write_machine_record refuses to replace it.
TEST(MachineIdentity, ANewerFileIsLeftAlone) {
    TemporaryFolder tmp;
    const auto path = tmp / "machine.json";
    const std::string text = "{\"format\": 2, \"oldest_reader_format\": 2, \"replica\": 5}";
    write_text(path, text);
    const auto first = load_machine_identity(path, place_a).value();
    const auto second = load_machine_identity(path, place_a).value();
    EXPECT_NE(first.replica, second.replica);
    EXPECT_NE(first.replica, 5u);
    EXPECT_EQ(first.notice, "this computer's identity was made with a newer Morvalet; this one leaves it as it is "
                            "and edits under an identity of its own until it is closed");
    EXPECT_EQ(read_text(path), text);
    EXPECT_FALSE(write_machine_record(path, {1, std::nullopt}));
    EXPECT_EQ(read_text(path), text);
}

// Unlike a damaged file, a read error other than NotFound makes the load fail.
TEST(MachineIdentity, ReadErrorsOtherThanMissingFail) {
    TemporaryFolder tmp;
    std::filesystem::create_directories(tmp / "machine.json");  // a folder cannot be read as a file
    EXPECT_FALSE(load_machine_identity(tmp / "machine.json", place_a));
}

}  // namespace
}  // namespace morvalet::document
