/*
 * Turns the studio's account commands into calls on its account services and then applies each
 * event they return to the studio, in order. Sign-in commands do nothing without an account or
 * services. `bring_from_account` finds the chosen project in the account's listed projects, closes
 * the open project and starts the download.
 */
#include "application/account_commands.hpp"

#include <algorithm>
#include <vector>

#include "application/home/project_life.hpp"
#include "application/studio/account/account_results.hpp"
#include "application/studio/record/device_name.hpp"
#include "application/studio/record/studio.hpp"
#include "localization/language.hpp"

namespace morvalet::application {

namespace account_commands_parts {

// Each event is applied through the same account services, in the order given.
void apply_events(studio::Studio& studio, const std::vector<studio::AccountEvent>& events) {
    for (const studio::AccountEvent event : events) studio.account_services->apply_account_event(studio, event);
}

}  // namespace account_commands_parts

std::string sign_in_language(const studio::Studio& studio) {
    // A language from the settings is used only when `find_language` knows it; otherwise the first
    // bundle's locale is used, and "en" when there are no bundles.
    if (studio.settings.language && localization::find_language(*studio.settings.language))
        return *studio.settings.language;
    if (!studio.localizer.bundles.empty()) return studio.localizer.bundles.front().locale();
    return "en";
}

void send_sign_in_code(studio::Studio& studio, std::string_view typed_address) {
    if (!studio.account || !studio.account_services) return;
    account_commands_parts::apply_events(
        studio, studio.account_services->start_sending_code(*studio.account, typed_address, sign_in_language(studio),
                                                            studio.processes));
}

void enter_sign_in_code(studio::Studio& studio, std::string_view typed_code) {
    if (!studio.account || !studio.account_services) return;
    // The name comes from this computer's name sources and is sent along with the code.
    const std::string name = studio::device_name_from(studio::this_computers_name_sources());
    account_commands_parts::apply_events(
        studio, studio.account_services->start_connecting(*studio.account, typed_code, name, studio.processes));
}

void stop_signing_in(studio::Studio& studio) {
    if (!studio.account || !studio.account_services) return;
    account_commands_parts::apply_events(studio, studio.account_services->stop_signing_in(*studio.account));
}

void bring_from_account(studio::Studio& studio, std::string_view project_id) {
    // A client exists only with an account that `signed_in_client` reports as signed in.
    const std::optional<studio::CloudClient> client =
        studio.account ? studio::signed_in_client(*studio.account) : std::nullopt;
    if (!client || !studio.account_services) {
        studio.push_problem(studio.format("status-sync-chosen-not-connected"));
        return;
    }
    // With no project list fetched yet, nothing happens and no message is shown.
    if (!studio.account_projects.projects) return;
    const std::vector<studio::RemoteProject>& listed = *studio.account_projects.projects;
    const auto found = std::find_if(listed.begin(), listed.end(),
                                    [&](const studio::RemoteProject& project) { return project.id == project_id; });
    if (found == listed.end()) return;
    // A copy: leaving the project may take job results that touch the list.
    const studio::RemoteProject project = *found;
    // When closing fails, the project stays open and no download starts.
    if (studio.project_open && !close_project_command(studio)) return;
    const studio::DownloadStart started = studio.account_services->start_project_download(
        studio.account_projects, *client, project, studio.projects_folder(), studio.replica, studio.processes);
    // The open project stays closed: the person asked for the other one.
    if (started == studio::DownloadStart::another_running)
        studio.push_status(studio.format("status-download-one-at-a-time"));
    else if (started == studio::DownloadStart::unavailable)
        studio.push_problem(studio.format("status-download-unavailable"));
}

}  // namespace morvalet::application
