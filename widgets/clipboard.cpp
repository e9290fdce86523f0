/*
 * Gives text fields a clipboard that reads and writes the desktop clipboard through a shared
 * connection, holding its lock for each use, and falls back to the copy kept on the last set.
 */
#include "widgets/clipboard.hpp"

namespace morvalet::widgets {

std::optional<std::string> KeptCopyClipboard::get_text() {
    if (connection_ != nullptr) {
        std::lock_guard hold(connection_->lock);
        if (connection_->clipboard != nullptr) {
            std::optional<std::string> text = connection_->clipboard->read_text();
            // An empty system text falls through to the kept copy too.
            if (text && !text->empty()) return text;
        }
    }
    return kept_;
}

void KeptCopyClipboard::set_text(std::string_view text) {
    kept_ = std::string(text);
    if (connection_ == nullptr) return;
    std::lock_guard hold(connection_->lock);
    if (connection_->clipboard != nullptr) connection_->clipboard->write_text(text);
}

}  // namespace morvalet::widgets
