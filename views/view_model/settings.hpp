#pragma once
// The settings the studio reads and writes; settings.json is read into this
// record and written from it by the home folder's code.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace morvalet::studio {

struct InputDevice {
    std::string identifier;
    std::string name;
    friend bool operator==(const InputDevice&, const InputDevice&) = default;
};

struct Settings {
    float interface_scale = 1.0f;
    std::uint8_t animations = 0;  // as studio::Animations: 0 on, 1 reduced, 2 off
    std::string theme = "morvalet";           // a built-in theme's id or a theme file's whole name
    std::optional<std::string> language;      // an offered language's code; none: the system's
    std::optional<std::string> instruments_source;  // a web address or a folder, as typed
    bool check_for_updates = true;
    bool show_notices = true;
    bool show_activity_in_discord = false;
    bool show_project_in_discord = false;
    bool discord_offer_answered = false;
    bool account_connected = false;
    std::uint8_t appearance = 0;        // 0 follow the desktop, 1 dark, 2 light
    std::string crash_reports = "ask";  // "ask", "always" or "never"
    std::optional<std::filesystem::path> instruments_folder;
    std::optional<InputDevice> input_device;
    bool input_monitoring = false;
    std::uint8_t count_in_bars = 0;
    bool technical_details = false;  // also gather per-device loads for display
    friend bool operator==(const Settings&, const Settings&) = default;
};

}  // namespace morvalet::studio
