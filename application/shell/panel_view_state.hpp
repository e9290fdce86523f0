#pragma once
// The copies of the studio's and the interface's state that the views read
// during one frame or one input: gathered afresh each time, never pointing
// into the studio's mutable state, and laid into the view model the views
// are handed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "announcements/announcement.hpp"
#include "application/studio/view_data/status_view_data.hpp"
#include "localization/language.hpp"
#include "playback/feeder_state.hpp"
#include "views/view_model/account_view_data.hpp"
#include "views/view_model/devices_view_data.hpp"
#include "views/view_model/instrument_choices.hpp"
#include "views/view_model/overlay_dialogs.hpp"
#include "views/view_model/plugin_choices.hpp"
#include "views/view_model/processes_view_data.hpp"
#include "views/view_model/project_import.hpp"
#include "views/view_model/projects_lists.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::studio {

class StudioUi;

// The switches of the settings the panels show.
struct SettingsSwitches {
    Animations animations = Animations::On;
    bool technical_details = false;
    std::uint8_t appearance = 0;  // 0 follow the desktop, 1 dark, 2 light
    bool input_monitoring = false;
    std::string crash_reports;  // "ask", "always" or "never"
    std::uint8_t count_in_bars = 0;
    bool check_for_updates = true;
    bool show_notices = true;
    bool show_activity_in_discord = false;
    bool show_project_in_discord = false;
};

struct PanelViewState {
    TransportViewData transport;  // with the interface's readings
    DevicesViewData devices;
    HistoryViewData history;
    std::vector<ProcessRow> processes;
    std::vector<DivergenceRow> divergences;
    std::vector<InstrumentChoice> instruments;
    std::vector<PluginChoice> plugins;
    std::map<model::ObjectId, feeder::PluginStatus> outputs;
    SettingsSwitches settings;
    float interface_scale = 1.0f;
    std::optional<localization::Language> language;
    bool browser_pane = false;    // the window's panes hold "browser"
    bool inspector_pane = false;  // and "inspector"
    bool keyboard_kept = false;   // as the last performing of the views' actions left it
    bool mono = false;
    std::string version;
    std::optional<announcements::Announcement> announcement;
    bool recording = false;  // a take runs
    std::optional<std::vector<ProjectRow>> projects;
    std::optional<ImportDialogData> import;
    AccountViewData account;
};


// Gathers the state for one frame or input; changes nothing and cannot fail.
PanelViewState gather_view_state(const StudioUi& ui);
// Gathers it and lays it into the view model's fields, which already hold
// the song, the place, the theme and the clock: what the home's
// `gather_view_state` forwards to.
void gather_view_state(const StudioUi& ui, ViewModel& model);
// Lays a gathered state into the view model.
void fill_view_model(const PanelViewState& state, ViewModel& model);

}  // namespace morvalet::studio
