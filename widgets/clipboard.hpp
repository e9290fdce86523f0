#pragma once
// How text fields copy and paste. Each owning view keeps a copy of the last
// text it set, so copy and paste work inside the studio even where the
// desktop's clipboard cannot be reached.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace morvalet::widgets {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // None when there is no text; failures read as none.
    virtual std::optional<std::string> get_text() = 0;
    virtual void set_text(std::string_view text) = 0;
};

// The desktop's clipboard as the window reaches it.
class SystemClipboard {
public:
    virtual ~SystemClipboard() = default;
    virtual std::optional<std::string> read_text() = 0;
    virtual void write_text(std::string_view text) = 0;
};

// The one process-wide connection: the window plugs its clipboard in (or
// takes it away) under `lock`, and every use of it holds the lock.
struct SystemClipboardConnection {
    std::mutex lock;
    SystemClipboard* clipboard = nullptr;  // none: unavailable
};

class KeptCopyClipboard : public Clipboard {
public:
    explicit KeptCopyClipboard(SystemClipboardConnection* connection = nullptr) : connection_(connection) {}

    // The system clipboard's text; the kept copy when it is unavailable or
    // holds no text.
    std::optional<std::string> get_text() override;
    // Kept, then handed to the system clipboard when it is available.
    void set_text(std::string_view text) override;

private:
    SystemClipboardConnection* connection_;
    std::optional<std::string> kept_;
};

}  // namespace morvalet::widgets
