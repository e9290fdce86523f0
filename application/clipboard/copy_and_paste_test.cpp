/*
 * Tests the studio's copy and paste against a system clipboard held in memory. copy_to_clipboard
 * writes the payload's tagged text to the system clipboard and keeps the payload as the state's
 * own copy. paste_from_clipboard prefers a payload read from the system clipboard, refuses other
 * text, and falls back to the own copy only when the clipboard gives no text or there is no system
 * clipboard. The wrapper for text fields and the one-time installation of the process-wide text
 * clipboard are checked too; the last test expects to be the first install in the process.
 */
#include "application/clipboard/copy_and_paste.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "application/clipboard/payload_text.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::application {

namespace copy_and_paste_test {

// The system clipboard in memory: none for text it cannot give (empty, or
// holding something else than text).
class MemoryClipboard : public window_shell::Clipboard {
public:
    // Hands back whatever is stored, so resetting `text` models a clipboard that gives no text at
    // all.
    std::optional<std::string> get_text() override { return text; }
    // Counts every attempt, refused or not, so a test can see that a refused write was still made.
    void set_text(std::string value) override {
        ++writes;
        if (!refuses_writes) text = std::move(value);
    }
    std::optional<std::string> text;
    bool refuses_writes = false;
    int writes = 0;
};

// A one-note payload in which only the pitch varies; two calls with the same pitch compare equal,
// so a test can name the payload it expects by its pitch alone.
studio::ClipboardPayload notes_payload(std::int32_t pitch) {
    command::CopiedNote note;
    note.pitch = pitch;
    note.length = units::Rational::whole(1);
    return {std::vector<command::CopiedNote>{note}, "/songs/a/objects"};
}

}  // namespace copy_and_paste_test

TEST(CopyAndPaste, PastePrefersTheSystemClipboardAndFallsBackToTheOwnCopy) {
    using copy_and_paste_test::MemoryClipboard;
    using copy_and_paste_test::notes_payload;
    auto system = std::make_shared<MemoryClipboard>();
    // Starts with an empty system clipboard and no own copy, so the first paste has nothing to
    // give.
    studio::ClipboardState state{system, std::nullopt};
    EXPECT_FALSE(paste_from_clipboard(state)) << "nothing copied, nothing on the clipboard";

    // Copying both puts the tagged text on the system clipboard and keeps the payload as the own
    // copy.
    copy_to_clipboard(state, notes_payload(6000));
    ASSERT_TRUE(system->text);
    EXPECT_TRUE(system->text->starts_with("morvalet-clipboard/1\n"));
    EXPECT_EQ(state.own_copy, notes_payload(6000));
    EXPECT_EQ(paste_from_clipboard(state), notes_payload(6000));

    // Another studio copied meanwhile: its payload is what is pasted.
    system->text = write_clipboard_text(notes_payload(7200));
    // A payload from another studio on the clipboard outranks the own copy, which still holds
    // pitch 6000.
    EXPECT_EQ(paste_from_clipboard(state), notes_payload(7200));

    // Another program copied text: the paste does nothing, even though the
    // studio still has its own copy.
    system->text = "hello";
    // Foreign text, and a tag of another version, make the paste give nothing rather than fall
    // back to the own copy.
    EXPECT_FALSE(paste_from_clipboard(state));
    system->text = "morvalet-clipboard/2\n{}";
    EXPECT_FALSE(paste_from_clipboard(state));

    // The clipboard gives no text: the own copy is pasted.
    system->text.reset();
    // Only a clipboard that gives no text at all lets the own copy through.
    EXPECT_EQ(paste_from_clipboard(state), notes_payload(6000));

    // A write the clipboard refused still replaces the own copy.
    system->refuses_writes = true;
    copy_to_clipboard(state, notes_payload(6500));
    // Two writes: the first copy and this refused one. The clipboard still gives no text, so the
    // paste falls back to the own copy, which is now 6500.
    EXPECT_EQ(system->writes, 2);
    EXPECT_EQ(paste_from_clipboard(state), notes_payload(6500));
}

TEST(CopyAndPaste, WithoutASystemClipboardTheOwnCopyIsPasted) {
    using copy_and_paste_test::notes_payload;
    // The default state has no system clipboard, so each copy only replaces the own copy.
    studio::ClipboardState state;
    copy_to_clipboard(state, notes_payload(6000));
    EXPECT_EQ(paste_from_clipboard(state), notes_payload(6000));
    copy_to_clipboard(state, notes_payload(6100));
    EXPECT_EQ(paste_from_clipboard(state), notes_payload(6100));
}

TEST(CopyAndPaste, TextFieldsGetPlainTextButNoCopiedPayload) {
    using copy_and_paste_test::MemoryClipboard;
    auto system = std::make_shared<MemoryClipboard>();
    // Passes plain text both ways, but hides any text whose first line carries the tag prefix,
    // whatever its version. A null clipboard reads as no text.
    TextClipboard text(system);
    EXPECT_FALSE(text.text());
    text.set_text("take 3");
    EXPECT_EQ(system->text, "take 3");
    EXPECT_EQ(text.text(), "take 3");
    system->text = write_clipboard_text(copy_and_paste_test::notes_payload(6000));
    EXPECT_FALSE(text.text());
    // A carriage return before the line feed still marks the line as a tag line.
    system->text = "morvalet-clipboard/9\r\nlater";
    EXPECT_FALSE(text.text()) << "a payload of a later version is kept out too";
    EXPECT_FALSE(TextClipboard(nullptr).text());
}

TEST(CopyAndPaste, TheTextClipboardIsInstalledOnceForTheProcess) {
    using copy_and_paste_test::MemoryClipboard;
    // A null clipboard is refused and does not use up the one installation.
    EXPECT_FALSE(install_text_clipboard(nullptr));
    auto first = std::make_shared<MemoryClipboard>();
    first->text = "first";
    auto second = std::make_shared<MemoryClipboard>();
    second->text = "second";
    EXPECT_TRUE(install_text_clipboard(first));
    // The second install is refused, so the connection keeps reading from the first clipboard.
    EXPECT_FALSE(install_text_clipboard(second));
    widgets::SystemClipboardConnection& connection = text_clipboard_connection();
    std::lock_guard hold(connection.lock);
    ASSERT_NE(connection.clipboard, nullptr);
    EXPECT_EQ(connection.clipboard->read_text(), "first");
}

}  // namespace morvalet::application
