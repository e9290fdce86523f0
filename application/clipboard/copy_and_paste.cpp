#include "application/clipboard/copy_and_paste.hpp"

#include <mutex>
#include <utility>

#include "application/clipboard/payload_text.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::application {

void copy_to_clipboard(studio::ClipboardState& clipboard, studio::ClipboardPayload payload) {
    // The clipboard layer drops a failed write itself; the own copy is kept
    // either way.
    if (clipboard.system) clipboard.system->set_text(write_clipboard_text(payload));
    clipboard.own_copy = std::move(payload);
}

std::optional<studio::ClipboardPayload> paste_from_clipboard(studio::ClipboardState& clipboard) {
    if (clipboard.system) {
        // Text another program put there wins over the own copy: pasting it
        // does nothing rather than bringing back something older.
        if (std::optional<std::string> text = clipboard.system->get_text()) return read_clipboard_text(*text);
    }
    return clipboard.own_copy;
}

TextClipboard::TextClipboard(std::shared_ptr<window_shell::Clipboard> system) : system_(std::move(system)) {}

std::optional<std::string> TextClipboard::text() {
    if (!system_) return std::nullopt;
    std::optional<std::string> text = system_->get_text();
    if (!text || is_clipboard_payload(*text)) return std::nullopt;
    return text;
}

void TextClipboard::set_text(std::string_view text) {
    if (system_) system_->set_text(std::string(text));
}

widgets::SystemClipboardConnection& text_clipboard_connection() {
    static widgets::SystemClipboardConnection connection;
    return connection;
}

bool install_text_clipboard(std::shared_ptr<window_shell::Clipboard> system) {
    if (!system) return false;
    // Installed once and kept for the whole process: the text fields hold
    // the connection, not the service.
    static TextClipboard* installed = nullptr;
    widgets::SystemClipboardConnection& connection = text_clipboard_connection();
    std::lock_guard hold(connection.lock);
    if (installed != nullptr || connection.clipboard != nullptr) return false;
    installed = new TextClipboard(std::move(system));  // lives as long as the process
    connection.clipboard = installed;
    return true;
}

}  // namespace morvalet::application
