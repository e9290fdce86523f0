#include "application/startup/studio_services_assembly.hpp"

#include "application/account/studio_announcements.hpp"
#include "application/key_bindings.hpp"
#include "application/shell/panel_view_state.hpp"
#include "importing/demo_song.hpp"
#include "document/project/project_history.hpp"

namespace morvalet::application {

namespace {

// announcements.json lies beside settings.json; a studio without a home
// folder keeps its announcement state in memory only.
std::filesystem::path announcement_state_path(const home::HomeStart& start) {
    if (start.snapshot || !start.folders) return {};
    return start.folders->settings / "announcements.json";
}

}  // namespace

StudioServices::StudioServices(home::HomeStart start)
    : home(start), announcements(announcement_state_path(start), ::morvalet::announcements::built_in_maker_settings()) {
    // Setting the language back to the system's own needs to know which
    // that is.
    window.system_language = start.system_language.value_or("en");
    // The panels' state comes from the views' folder, which stands above the
    // home's; the key bindings from the command table's.
    // The announcement's line is put into words from the announcement on
    // show, in the interface language.
    home.gather_view_state_with = [maker = ::morvalet::announcements::built_in_maker_settings()](const studio::StudioUi& ui,
                                                                                     studio::ViewModel& model) {
        studio::gather_view_state(ui, model);
        model.announcement.reset();
        if (ui.studio && ui.studio->announcement_shown)
            model.announcement =
                ::morvalet::announcements::announcement_message(*ui.studio->announcement_shown, ui.studio->localizer, maker);
    };
    home.read_key_bindings = [](const std::filesystem::path& file) {
        StartKeyBindings read = load_key_bindings(file);
        return home::KeyBindingsRead{std::move(read.bindings), std::move(read.notice)};
    };
    home.build_demo = [](std::uint64_t replica, std::uint64_t now_ms)
        -> std::expected<std::unique_ptr<document::ProjectHistory>, std::string> {
        auto built = document::build_demo_project(replica, now_ms);
        if (!built) return std::unexpected(std::move(built.error()));
        return std::make_unique<document::VersionedHistory>(std::move(*built));
    };
    window.send_presence = send_presence;
}

studio::StudioEnvironment StudioServices::environment() {
    studio::StudioEnvironment environment;
    // The home lives as long as the last file job that calls it: a job may
    // still run when the window has closed.
    environment.home = std::shared_ptr<studio::HomeServices>(shared_from_this(), &home);
    environment.window = &window;
    environment.views = &views;
    environment.account = &account;
    environment.announcements = &announcements;
    environment.import = &import;
    environment.presence = &presence;
    return environment;
}

}  // namespace morvalet::application
