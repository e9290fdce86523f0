#pragma once
// Records of studio fields whose contents belong to parts of the studio not
// built yet; each starts as the empty state its owner begins from and grows
// the fields its owner needs.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/home/recent_projects.hpp"
#include "model/automation.hpp"
#include "model/object_id.hpp"
#include "processes/process_list.hpp"
#include "render/theme.hpp"
#include "units/rational.hpp"
#include "views/view_model/account_state.hpp"
#include "views/view_model/clipboard_payload.hpp"
#include "views/view_model/file_dialog_request.hpp"
#include "views/view_model/import_state.hpp"
#include "views/view_model/knob_text_cache.hpp"
#include "views/view_model/wall_clock.hpp"

namespace morvalet::studio {

// Default and user key maps.
struct KeyBindings {
    std::map<std::string, std::vector<std::string>> defaults;  // command id to key chords
    std::map<std::string, std::vector<std::string>> user;
};

// One theme the person can pick: a built-in one or a file of the themes
// folder (its whole name as the id, its stem as the name).
struct ThemeEntry {
    std::string id;
    std::string name;
    friend bool operator==(const ThemeEntry&, const ThemeEntry&) = default;
};

// How loading the chosen theme went, for the settings panel to say why a
// theme is not shown.
struct ThemeOutcome {
    enum class Kind : std::uint8_t { built_in, loaded, missing, newer, not_toml };
    Kind kind = Kind::built_in;
    std::string id;
    std::vector<std::string> not_applied;  // loaded: the names that are no theme keys
    std::uint64_t line = 0;                // not_toml: the line of the error
    friend bool operator==(const ThemeOutcome&, const ThemeOutcome&) = default;
};

// The chosen theme as loaded; the palette in force derives from it.
struct ThemeState {
    std::optional<std::string> chosen;
    render::Theme loaded;
    std::vector<ThemeEntry> themes;
    ThemeOutcome outcome;
    render::ThemeDocument document;  // empty when the chosen theme could not be loaded
    std::optional<std::filesystem::path> folder;
};

// The desktop's colour-scheme preference, written by the appearance watcher.
enum class DesktopAppearance : std::uint8_t { unknown, light, dark };
using SharedAppearance = std::shared_ptr<std::atomic<DesktopAppearance>>;

// Whether the dark palette is in force for the appearance setting (0 follow
// the desktop, 1 dark, 2 light). Following the desktop, only a desktop that
// says dark gets the dark palette: one that says nothing (X11 without a
// settings portal) gets the light one.
inline bool appearance_is_dark(std::uint8_t setting, const SharedAppearance& desktop) {
    switch (setting) {
        case 0: return desktop && desktop->load() == DesktopAppearance::dark;
        case 1: return true;
        default: return false;
    }
}

// An entry of recent-projects.json, as the document layer reads and writes it.
using RecentProject = document::RecentEntry;

// The points a live drag wrote into one target's automation while playing,
// kept from the drag's first step on that target to its end.
struct WrittenAutomation {
    model::AutomationTarget target;
    units::Rational start;  // where the list was started
    std::vector<std::pair<units::Rational, double>> points;
};

// What the exported file leaves silent, for the reason the message names:
// a sampled instrument the export could not play, known when it starts, or
// a plug-in whose sound the render had to silence in places, known when it
// ends.
struct SilentPart {
    std::string message;  // "export-silent-not-installed" and so on
    std::vector<std::pair<std::string, std::string>> arguments;  // the message's, by name
    friend bool operator==(const SilentPart&, const SilentPart&) = default;
};

struct ExportEntry {
    std::uint64_t process_id = 0;
    std::shared_ptr<processes::Process> process;
    std::optional<Instant> end_noticed;
    // Known when the export starts; a finished export says it.
    std::vector<SilentPart> silent;
    bool result_taken = false;  // its status message was pushed
};

struct PresenceSockets {
    std::vector<std::filesystem::path> paths;
    std::optional<Instant> examined;
    bool found = false;
};

}  // namespace morvalet::studio

namespace morvalet::window_shell {
class Clipboard;
}

namespace morvalet::studio {

// The system clipboard the studio opened (none: it could not be opened) and
// the studio's own copy of what it last copied, kept whether or not the
// system clipboard took it; never saved.
struct ClipboardState {
    std::shared_ptr<window_shell::Clipboard> system;
    std::optional<ClipboardPayload> own_copy;
};

// One spectrum for display: levels in dB, lowest band first. One taken from
// a meter snapshot has 96 values from 20 Hz to 20000 Hz; the empty one has
// no values and both bounds 0.
struct Spectrum {
    std::vector<float> values;
    double lowest = 0.0;   // Hz of the first band
    double highest = 0.0;  // Hz of the last band
    friend bool operator==(const Spectrum&, const Spectrum&) = default;
};

// What the panels draw from that the studio keeps up to date.
struct ViewState {
    KnobTextCache knob_texts;
};

}  // namespace morvalet::studio
