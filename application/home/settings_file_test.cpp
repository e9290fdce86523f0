/*
 * Tests of the settings file against golden files and hand-written texts. Each case writes or
 * plants a settings.json in a fresh temporary folder and reads it back through read_file. Together
 * they pin down the byte-exact written form, that missing members take defaults and unknown ones
 * vanish on rewrite, that any wrong value makes the whole file damaged, and that a newer file is
 * neither read nor overwritten. Each test brings in the file helpers read_text and write_text with
 * block-scope using-declarations, so unqualified calls there reach them rather than
 * settings::read_text.
 */
#include "application/home/settings_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/temporary_folder_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::settings {
namespace settings_file_test {

using document::testing::read_text;

using document::testing::write_text;

// Every member is moved off its default, so the golden file settings_every_field.json covers the
// writing and reading of each one; a member left at its default here would not be shown to
// round-trip.
studio::Settings every_field_set() {
    studio::Settings settings;
    settings.interface_scale = 1.1f;
    settings.animations = 1;
    settings.technical_details = true;
    settings.theme = "gruvbox.toml";
    settings.appearance = 2;
    settings.language = "de";
    settings.instruments_folder = "/srv/instruments";
    settings.instruments_source = "https://example.org/instruments.json";
    // The name holds curly quotation marks, so the written text must carry non-ASCII characters
    // through unharmed.
    settings.input_device = studio::InputDevice{"hw:1,0", "USB Audio \u201cFront\u201d"};
    settings.input_monitoring = true;
    settings.count_in_bars = 2;
    settings.check_for_updates = false;
    settings.show_notices = false;
    settings.show_activity_in_discord = true;
    settings.show_project_in_discord = true;
    settings.discord_offer_answered = true;
    settings.crash_reports = "never";
    settings.account_connected = true;
    return settings;
}

}  // namespace settings_file_test

TEST(SettingsFile, WrittenByteForByteAsTheGoldenFileAndReadBack) {
    using settings_file_test::every_field_set;
    using settings_file_test::read_text;
    // The default record and the fully set one each go through the same steps: write, byte
    // comparison with the golden file, comparison with settings_text, then read back.
    const std::pair<const char*, studio::Settings> cases[] = {
        {"settings_default.json", studio::Settings{}},
        {"settings_every_field.json", every_field_set()},
    };
    for (const auto& [golden, settings] : cases) {
        SCOPED_TRACE(golden);
        // A new folder for each case, so no file from the first case is in place when the second
        // is written.
        base::testing::TemporaryFolder folder;
        // The parent folder is made by the write.
        const auto path = folder / "settings" / "settings.json";
        ASSERT_TRUE(write_file(settings, path).has_value());
        // Both sides are read as raw text from files, so any difference in member order,
        // indentation or line ends fails here.
        EXPECT_EQ(read_text(path), read_text(std::filesystem::path(MORVALET_TESTDATA) / golden));
        // settings_text must give exactly the bytes write_file put on disk.
        EXPECT_EQ(settings_text(settings), read_text(path));
        const auto read = read_file(path);
        ASSERT_TRUE(read.has_value());
        ASSERT_TRUE(read->has_value());
        // The read must give back every member unchanged, the float scale included.
        EXPECT_EQ(**read, settings);
    }
}

TEST(SettingsFile, MissingMembersTakeTheirDefaultsAndUnknownOnesAreDropped) {
    using settings_file_test::read_text;
    using settings_file_test::write_text;
    base::testing::TemporaryFolder folder;
    const auto path = folder / "settings.json";
    // A missing file reads as an empty optional, not as a failure; value() would throw if it were
    // one.
    EXPECT_EQ(read_file(path).value(), std::nullopt) << "no file is no failure";

    // The text names an unknown member, gives the device as a two-element array and the scale as
    // the integer 3; all must be accepted, the integer read as 3.0f.
    write_text(path, R"({"format": 1, "oldest_reader_format": 1, "colour": "red", "count_in_bars": 4,
                         "input_device": ["hw:2", "Desk"], "interface_scale": 3})");
    const auto read = read_file(path);
    ASSERT_TRUE(read.has_value() && read->has_value());
    // Every member the text leaves out keeps its default, so the expected record starts from a
    // default Settings.
    studio::Settings expected;
    expected.count_in_bars = 4;
    expected.input_device = studio::InputDevice{"hw:2", "Desk"};
    expected.interface_scale = 3.0f;
    EXPECT_EQ(**read, expected);

    // Rewriting the record read back must drop the unknown colour member, since only the record's
    // own members are written.
    ASSERT_TRUE(write_file(**read, path).has_value());
    EXPECT_EQ(read_text(path).find("colour"), std::string::npos);
}

TEST(SettingsFile, AWrongValueMakesTheWholeFileDamaged) {
    using settings_file_test::write_text;
    // Each text has one fault: a count out of range or not whole, a value of the wrong type, null,
    // a device object without its identifier, a member given twice, a format that is not a number,
    // a top-level array, or text cut off mid-object.
    const char* cases[] = {
        R"({"format": 1, "count_in_bars": 256})",
        R"({"format": 1, "count_in_bars": 1.5})",
        R"({"format": 1, "animations": "fast"})",
        R"({"format": 1, "interface_scale": null})",
        R"({"format": 1, "technical_details": "yes"})",
        R"({"format": 1, "input_device": {"name": "no identifier"}})",
        R"({"format": 1, "theme": "a", "theme": "b"})",
        R"({"format": "one"})",
        R"([1, 2])",
        R"({"format": 1,)",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        base::testing::TemporaryFolder folder;
        const auto path = folder / "settings.json";
        write_text(path, text);
        const auto read = read_file(path);
        ASSERT_FALSE(read.has_value());
        // Every such fault is reported as Damaged, never as Unreadable or Newer, and the start
        // note carries the damaged prefix.
        ASSERT_TRUE(std::holds_alternative<ReadFailure::Damaged>(read.error().value));
        EXPECT_TRUE(describe_read_failure(read.error()).starts_with("the settings are damaged: "));
    }
}

TEST(SettingsFile, ANewerFileIsNotReadAndNeverReplaced) {
    using settings_file_test::read_text;
    using settings_file_test::write_text;
    base::testing::TemporaryFolder folder;
    const auto path = folder / "settings.json";
    // Both format numbers are 2 where the readable files above use 1, so the file counts as newer,
    // not damaged.
    const std::string newer = R"({"format": 2, "oldest_reader_format": 2, "theme": "x"})";
    write_text(path, newer);

    const auto read = read_file(path);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(describe_read_failure(read.error()),
              "the settings were made with a newer Morvalet; this one leaves them as they are and starts with its "
              "own");
    // Writing over the newer file is refused with the short text, and the last check shows its
    // bytes stayed as they were.
    const auto written = write_file(studio::Settings{}, path);
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error(), "made with a newer Morvalet");
    EXPECT_EQ(read_text(path), newer);
}

TEST(SettingsFile, AFolderThatIsNotUtf8IsRefusedAndADamagedOldFileIsReplaced) {
    using settings_file_test::read_text;
    using settings_file_test::write_text;
    base::testing::TemporaryFolder folder;
    const auto path = folder / "settings.json";
    // An unparsable file is already in place, to show that a refused write leaves it alone and a
    // later good write replaces it.
    write_text(path, "not json");
    studio::Settings settings;
    // A folder path that is not valid UTF-8 cannot go into the JSON text, so the write fails and
    // the old file is untouched.
    settings.instruments_folder = std::filesystem::path(std::string("/srv/\xff"));
    const auto refused = write_file(settings, path);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "path contains invalid UTF-8 characters");
    EXPECT_EQ(read_text(path), "not json");

    // Damage in the old file does not block writing; only a newer file does.
    ASSERT_TRUE(write_file(studio::Settings{}, path).has_value());
    EXPECT_TRUE(read_file(path).has_value());
}

}  // namespace morvalet::settings
