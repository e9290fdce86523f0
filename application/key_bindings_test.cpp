/*
 * Tests for key bindings: lookup by physical key over the defaults, binding and clearing
 * shortcuts, the bytes written to key-bindings.json and how they read back, damaged, newer and
 * unreadable files at start-up, the studio saving a change, the shortcut text form, and key cap
 * names. command_of wraps command_for_key with primary as its first flag and returns an owned
 * string; contents and put read and write files in binary mode, so byte comparisons are exact.
 */
#include "application/key_bindings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "application/command_window_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::application {
namespace key_bindings_test {

// The found view is copied into a string so expectations compare values; flags not given default
// to false.
std::optional<std::string> command_of(const studio::KeyBindings& bindings, std::string_view code, bool primary = false,
                                      bool shift = false, bool alt = false) {
    const auto found = command_for_key(bindings, code, shift, alt, primary);
    return found ? std::optional<std::string>(*found) : std::nullopt;
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void put(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The defaults hold 34 commands. Ctrl+Shift+Z and Ctrl+Y both redo, Ctrl+Shift+Y runs nothing, and
// Z without a modifier runs nothing.
TEST(KeyBindings, DefaultsAnswerByPhysicalKeyWithCtrlYAlsoRedoing) {
    const auto bindings = default_key_bindings();
    EXPECT_EQ(bindings.defaults.size(), 34u);
    struct Case {
        std::string code;
        bool primary, shift, alt;
        std::optional<std::string> command;
    };
    const std::vector<Case> cases{
        {"KeyZ", true, true, false, "history.redo"},
        {"KeyY", true, false, false, "history.redo"},
        {"KeyY", true, true, false, std::nullopt},
        {"KeyZ", false, false, false, std::nullopt},
        // A Cyrillic layout types "я" on this key; shortcuts go by the key.
        {"KeyZ", true, false, false, "history.undo"},
        {"Space", false, false, false, "transport.toggle"},
        {"KeyT", false, true, true, "track.add.audio"},
        {"KeyN", true, false, true, "project.new"},
        {"Comma", true, false, false, "view.settings"},
        {"ArrowLeft", false, false, true, "view.back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(command_of(bindings, c.code, c.primary, c.shift, c.alt), c.command);
    }
}

// Ctrl+K, view.palette's default, runs nothing once the palette is moved to Ctrl+Y. Clearing the
// palette's shortcut lets Ctrl+Y fall back to redo.
TEST(KeyBindings, BindingTakesTheKeysFromOthersAndClearingGivesThemBack) {
    auto bindings = default_key_bindings();
    bind_shortcut(bindings, "view.palette", Shortcut{"KeyY", true});
    EXPECT_EQ(command_of(bindings, "KeyY", true), "view.palette");
    EXPECT_EQ(command_of(bindings, "KeyK", true), std::nullopt);
    bind_shortcut(bindings, "view.palette", std::nullopt);
    EXPECT_EQ(command_of(bindings, "KeyY", true), "history.redo");
    EXPECT_EQ(shortcut_for(bindings, "view.palette"), std::nullopt);

    // A command with a default keeps its keys against one the file gave
    // the same keys.
    bindings.user["track.group"] = {"Space"};
    EXPECT_EQ(command_of(bindings, "Space"), "transport.toggle");

    // Binding a command to its own default adds no entry, yet still takes Space from track.group
    // by giving it an empty entry.
    bind_shortcut(bindings, "transport.toggle", Shortcut{"Space"});
    EXPECT_FALSE(bindings.user.contains("transport.toggle")) << "its own default is no change";
    EXPECT_EQ(bindings.user.at("track.group"), std::vector<std::string>{});
    // Resetting removes the cleared entry, so the default Ctrl+K shows again.
    reset_key(bindings, "view.palette");
    EXPECT_EQ(shortcut_for(bindings, "view.palette"), (Shortcut{"KeyK", true}));
    clear_custom_keys(bindings);
    EXPECT_TRUE(bindings.user.empty());
}

// "clip.split": null appears because KeyE, given to track.add.audio, was clip.split's default and
// is taken from it. The invalid text changes nothing, and members are written in byte order,
// together with the two header members.
TEST(KeyBindings, TheFileHoldsOnlyChangesInByteOrder) {
    base::testing::TemporaryFolder folder;
    const auto file = folder / "settings" / "key-bindings.json";
    auto bindings = default_key_bindings();
    bind_key(bindings, "track.add.audio", "KeyE");
    bind_key(bindings, "history.undo", std::nullopt);
    bind_key(bindings, "history.redo", "Ctrl+Nonsense+KeyQ");  // no shortcut: nothing changes
    ASSERT_TRUE(write_key_bindings(bindings, file));
    EXPECT_EQ(contents(file), R"({
  "clip.split": null,
  "format": 1,
  "history.undo": null,
  "oldest_reader_format": 1,
  "track.add.audio": {
    "alt": false,
    "code": "KeyE",
    "primary": false,
    "shift": false
  }
})");
    const auto read = read_key_bindings(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->user, bindings.user);
    // Undo was cleared, so Ctrl+Z now runs nothing after the file is read back.
    EXPECT_EQ(command_of(*read, "KeyZ", true), std::nullopt);
    EXPECT_EQ(command_of(*read, "KeyE"), "track.add.audio");

    auto named_like_the_header = bindings;
    // A command id named "format" would clash with the header member, so the write is refused.
    named_like_the_header.user["format"] = {};
    EXPECT_EQ(write_key_bindings(named_like_the_header, file),
              std::unexpected(std::string("a studio file's own field is called format")));

    // Giving a command its default back drops its member.
    bind_key(bindings, "clip.split", "KeyE");
    ASSERT_TRUE(write_key_bindings(bindings, file));
    // With clip.split back on its default KeyE, its member disappears from the file.
    EXPECT_EQ(contents(file).find("clip.split"), std::string::npos);
}

// A missing file gives no user entries. The object form may carry an extra member and list its
// members in any order; the array form may leave out trailing flags; an unknown command is
// dropped.
TEST(KeyBindings, MembersAreReadInEitherFormAndUnknownCommandsDropped) {
    base::testing::TemporaryFolder folder;
    const auto file = folder / "key-bindings.json";
    EXPECT_EQ(read_key_bindings(file)->user, (studio::KeyBindings{}.user)) << "no file: the defaults";
    put(file, R"({"made.up": {"code": "KeyQ"}, "transport.toggle": ["KeyJ"], "format": 1,
                  "clip.split": {"shift": true, "extra": [1], "code": "KeyU"}, "edit.copy": ["KeyC", true, false, true]})");
    const auto read = read_key_bindings(file);
    ASSERT_TRUE(read) << describe(read.error());
    EXPECT_FALSE(read->user.contains("made.up"));
    EXPECT_EQ(shortcut_for(*read, "transport.toggle"), (Shortcut{"KeyJ"}));
    EXPECT_EQ(shortcut_for(*read, "clip.split"), (Shortcut{"KeyU", false, true}));
    EXPECT_EQ(shortcut_for(*read, "edit.copy"), (Shortcut{"KeyC", true, false, true}));
}

// Each text fails differently: a wrong type, an empty or too long array, a missing code, a
// repeated key, a bad value for an unknown command, an empty code, a "+" in a code, a top-level
// array, and an oldest reader format above the format. Every one yields Damaged, and the start
// moves the file to ".damaged" with its bytes unchanged.
TEST(KeyBindings, ADamagedFileIsSetAsideAndTheDefaultsTaken) {
    const std::vector<std::string> damaged{
        R"({"transport.toggle": 5})",
        R"({"transport.toggle": []})",
        R"({"transport.toggle": ["KeyJ", false, false, false, true]})",
        R"({"clip.split": {"shift": true}})",
        R"({"clip.split": {"code": "KeyJ", "code": "KeyK"}})",
        R"({"made.up": "KeyJ"})",
        R"({"clip.split": {"code": ""}})",
        R"({"clip.split": ["Key+J"]})",
        R"([1, 2])",
        R"({"format": 1, "oldest_reader_format": 3})",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        base::testing::TemporaryFolder folder;
        const auto file = folder / "key-bindings.json";
        put(file, text);
        const auto read = read_key_bindings(file);
        ASSERT_FALSE(read);
        EXPECT_TRUE(std::holds_alternative<KeyBindingsError::Damaged>(read.error().value));
        const StartKeyBindings start = load_key_bindings(file);
        EXPECT_TRUE(start.bindings.user.empty());
        ASSERT_TRUE(start.notice);
        EXPECT_TRUE(start.notice->starts_with("the key bindings are damaged: ")) << *start.notice;
        EXPECT_NE(start.notice->find("; the old file is kept as " + (folder / "key-bindings.json.damaged").string()),
                  std::string::npos)
            << *start.notice;
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(contents(folder / "key-bindings.json.damaged"), text);
    }
}

// Format 2 is newer: the exact notice is given, the file keeps its bytes, and a later write is
// refused.
TEST(KeyBindings, ANewerFileIsLeftAsItIsAndNeverWritten) {
    base::testing::TemporaryFolder folder;
    const auto file = folder / "key-bindings.json";
    const std::string newer = R"({"format": 2, "oldest_reader_format": 2, "transport.toggle": "Space"})";
    put(file, newer);
    const StartKeyBindings start = load_key_bindings(file);
    EXPECT_EQ(start.notice, "the key bindings were made with a newer Morvalet; this one leaves them as they are "
                            "and starts with the default keys");
    auto bindings = start.bindings;
    bind_key(bindings, "edit.copy", "Ctrl+KeyJ");
    EXPECT_EQ(write_key_bindings(bindings, file), std::unexpected(std::string("made with a newer Morvalet")));
    EXPECT_EQ(contents(file), newer);
}

// A folder at the file's path is unreadable, not missing, and is still set aside.
TEST(KeyBindings, AFolderInThePlaceOfTheFileIsUnreadable) {
    base::testing::TemporaryFolder folder;
    const auto file = folder / "key-bindings.json";
    std::filesystem::create_directories(file);
    const StartKeyBindings start = load_key_bindings(file);
    ASSERT_TRUE(start.notice);
    EXPECT_TRUE(start.notice->starts_with("the key bindings could not be read: ")) << *start.notice;
    EXPECT_TRUE(std::filesystem::exists(folder / "key-bindings.json.damaged"));
}

// A change made through the studio lands in the settings folder's key-bindings.json and leaves the
// status empty.
TEST(KeyBindings, TheStudiosChangesAreWrittenToTheSettingsFolder) {
    testing::CommandsFixture t;
    t.studio().key_bindings = default_key_bindings();
    t.studio().change_key_binding({studio::KeyBindingChange::Bind{"edit.copy", "Ctrl+KeyJ"}});
    const auto read = read_key_bindings(t.fixture.home_folders().settings / "key-bindings.json");
    ASSERT_TRUE(read);
    EXPECT_EQ(shortcut_for(*read, "edit.copy"), (Shortcut{"KeyJ", true}));
    EXPECT_TRUE(t.status().empty());
}

// The text form reads back as the same shortcut and writes Ctrl before Alt, though Alt first is
// also read. It refuses an empty text, a trailing "+", an unknown modifier, a repeated modifier
// and a leading "+".
TEST(ShortcutText, ReadsBackWhatItWritesAndRefusesOtherText) {
    for (const Shortcut& shortcut : {Shortcut{"KeyZ", true, true, false}, Shortcut{"Space"},
                                     Shortcut{"ArrowLeft", false, false, true}, Shortcut{"Comma", true, true, true}})
        EXPECT_EQ(parse_shortcut(shortcut_text(shortcut)), shortcut) << shortcut_text(shortcut);
    EXPECT_EQ(shortcut_text({"KeyN", true, false, true}), "Ctrl+Alt+KeyN");
    EXPECT_EQ(parse_shortcut("Alt+Ctrl+KeyN"), (Shortcut{"KeyN", true, false, true}));
    for (const std::string_view bad : {"", "Ctrl+", "Meta+KeyA", "Ctrl+Ctrl+KeyA", "+KeyA"})
        EXPECT_EQ(parse_shortcut(bad), std::nullopt) << bad;
}

// Words put Ctrl, Alt, Shift before the key; symbols use ⌥ ⇧ ⌘ in that order, with the primary
// modifier shown as ⌘. A few keys get short names or arrows, and Space stays a word even with
// symbols.
TEST(KeyName, ShowsModifiersFirstInWordsOrSymbols) {
    struct Case {
        Shortcut shortcut;
        bool symbols;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases{
        {{"KeyZ", true, true, false}, false, {"Ctrl", "Shift", "Z"}},
        {{"Enter", true, true, true}, false, {"Ctrl", "Alt", "Shift", "Enter"}},
        {{"Enter", true, true, true}, true, {"⌥", "⇧", "⌘", "↩"}},
        {{"Backspace"}, true, {"⌫"}},
        {{"Backspace"}, false, {"Backspace"}},
        {{"Digit1", false, false, true}, false, {"Alt", "1"}},
        {{"Escape"}, false, {"Esc"}},
        {{"Delete"}, false, {"Del"}},
        {{"Period"}, false, {"."}},
        {{"ArrowRight"}, false, {"→"}},
        {{"Space"}, true, {"Space"}},
        {{"F5"}, false, {"F5"}},
    };
    for (const Case& c : cases) EXPECT_EQ(key_name(c.shortcut, c.symbols), c.parts) << shortcut_text(c.shortcut);

    auto bindings = default_key_bindings();
    const BindingLabels labels(bindings);
    // Redo's default is Ctrl+Shift+Z; track.remove has no shortcut, so it shows no caps.
    EXPECT_EQ(labels.keys_for("history.redo"), (std::vector<std::string>{"Ctrl", "Shift", "Z"}));
    EXPECT_TRUE(labels.keys_for("track.remove").empty());
}

}  // namespace key_bindings_test
}  // namespace morvalet::application
