#pragma once
// Copy and paste between the studio and the system clipboard. The studio
// keeps its own copy of what it last copied; a paste prefers the system
// clipboard and falls back to that copy only when the system clipboard
// cannot be read. Text fields get plain text through `TextClipboard`, which
// keeps copied notes and clips out of them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "views/view_model/clipboard_payload.hpp"
#include "views/view_model/studio_fields.hpp"
#include "widgets/clipboard.hpp"

namespace morvalet::window_shell {
class Clipboard;
}

namespace morvalet::application {

// Writes the payload's text to the system clipboard when there is one and
// keeps the payload as the studio's own copy in every case.
void copy_to_clipboard(studio::ClipboardState& clipboard, studio::ClipboardPayload payload);

// The payload on the system clipboard (none for text that is no payload);
// the studio's own copy when there is no system clipboard or it gives no
// text.
std::optional<studio::ClipboardPayload> paste_from_clipboard(studio::ClipboardState& clipboard);

// The system clipboard as text fields see it: its text unless that is a
// copied payload.
class TextClipboard : public widgets::SystemClipboard {
public:
    explicit TextClipboard(std::shared_ptr<window_shell::Clipboard> system);
    std::optional<std::string> text();
    void set_text(std::string_view text);

    std::optional<std::string> read_text() override { return text(); }
    void write_text(std::string_view text) override { set_text(text); }

private:
    std::shared_ptr<window_shell::Clipboard> system_;
};

// The process-wide slot through which text fields reach the system
// clipboard; empty until `install_text_clipboard`.
widgets::SystemClipboardConnection& text_clipboard_connection();

// Installs the text clipboard over `system` once for the process; later
// calls, and a null `system`, change nothing. True when this call installed it.
bool install_text_clipboard(std::shared_ptr<window_shell::Clipboard> system);

}  // namespace morvalet::application
