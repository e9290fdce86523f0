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
