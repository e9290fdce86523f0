/*
 * Each method of the three service classes does the least its interface allows. Account calls
 * return no events, nothing, false or "unavailable", and start no process. The account client they
 * make has a transport that fails every exchange and a pause that returns at once, so retries
 * finish quickly. The announcement and presence services start nothing. The only one that does
 * real work is describe_divergences, which reads the studio's open history.
 */
#include "application/startup/null_services.hpp"

#include "application/studio/record/studio.hpp"
#include "cloud/cloud_request.hpp"
#include "application/account/divergence_rows.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/overlay_dialogs.hpp"

namespace morvalet::application {

network::Result<network::HttpAnswer> OfflineTransport::send(const network::Exchange&) {
    // Every exchange fails as unreachable with failure_text. Nothing is sent, and the exchange is
    // not even looked at.
    return std::unexpected(network::NetworkError::unreachable(std::string(failure_text)));
}

namespace null_services {

// A service that is never reached is not worth waiting for between tries.
class NoPause final : public cloud::Pause {
public:
    // Returns at once, so a retry loop runs through all its tries without waiting.
    void wait(std::chrono::milliseconds, const processes::Process&) override {}
};

}  // namespace null_services

// The account client holds both parts through shared pointers, so a cloud client built from it can
// share the same transport and pause.
std::unique_ptr<studio::AccountClient> NoAccountServices::new_account() {
    auto account = std::make_unique<studio::AccountClient>();
    account->transport = std::make_shared<OfflineTransport>();
    account->pause = std::make_shared<null_services::NoPause>();
    return account;
}
// No keeper is started, so handle_account_results never has anything to report.
void NoAccountServices::start_opening_keeper(studio::AccountClient&, const std::shared_ptr<processes::ProcessList>&) {}
// An empty list means the studio has no account event to apply.
std::vector<studio::AccountEvent> NoAccountServices::handle_account_results(
    studio::AccountClient&, const std::shared_ptr<processes::ProcessList>&) {
    return {};
}
// With no events ever produced, there is nothing to apply.
void NoAccountServices::apply_account_event(studio::Studio&, studio::AccountEvent) {}
// Asking the account starts nothing, whatever the flag says.
void NoAccountServices::start_asking_account(studio::AccountClient&, const std::shared_ptr<processes::ProcessList>&,
                                             bool) {}
// Forgetting a token starts nothing and gives no events, whether or not a token is passed.
std::vector<studio::AccountEvent> NoAccountServices::start_forgetting_token(
    studio::AccountClient&, const std::shared_ptr<processes::ProcessList>&, std::optional<std::string>) {
    return {};
}
// Sending a code starts no process and gives no events.
std::vector<studio::AccountEvent> NoAccountServices::start_sending_code(studio::AccountClient&, std::string_view,
                                                                       std::string_view,
                                                                       const std::shared_ptr<processes::ProcessList>&) {
    return {};
}
// Connecting likewise starts nothing and gives no events.
std::vector<studio::AccountEvent> NoAccountServices::start_connecting(studio::AccountClient&, std::string_view,
                                                                     std::string_view,
                                                                     const std::shared_ptr<processes::ProcessList>&) {
    return {};
}
// Sign-in never starts, so stopping it has nothing to stop.
std::vector<studio::AccountEvent> NoAccountServices::stop_signing_in(studio::AccountClient&) { return {}; }
// Without an account nothing is listed to download; asked all the same, it
// says that it started nothing.
studio::DownloadStart NoAccountServices::start_project_download(studio::AccountProjectsSlot&,
                                                                const studio::CloudClient&,
                                                                const studio::RemoteProject&,
                                                                const std::filesystem::path&, std::uint64_t,
                                                                const std::shared_ptr<processes::ProcessList>&) {
    // Neither the slot nor the process list is touched, as the test checks.
    return studio::DownloadStart::unavailable;
}
// Keep-in-sync is not toggled here; the studio stays as it is.
void NoAccountServices::toggle_keep_in_sync(studio::Studio&) {}
// No sync is started.
void NoAccountServices::sync_now(studio::Studio&) {}
// False, with the sync state left as it was: no results were taken.
bool NoAccountServices::take_sync_results(std::optional<studio::SyncState>&, studio::Studio&, bool) { return false; }
// No sync is ever due, so no report is made and the state is left alone.
std::optional<studio::SyncReport> NoAccountServices::start_sync_when_due(
    std::optional<studio::SyncState>&, const std::optional<studio::CloudClient>&,
    const std::shared_ptr<processes::ProcessList>&, std::string_view) {
    return std::nullopt;
}
// No account request is made, so the slot stays unchanged.
void NoAccountServices::ask_account_if_due(studio::AccountProjectsSlot&, const studio::CloudClient&,
                                           const std::shared_ptr<processes::ProcessList>&) {}
// False, and the slot is not touched.
bool NoAccountServices::receive_job_results(studio::AccountProjectsSlot&) { return false; }
// No download job exists, so there is never an outcome to give.
std::optional<studio::DownloadOutcome> NoAccountServices::receive_job_result(studio::AccountProjectsSlot&) {
    return std::nullopt;
}
// The divergences are the open history's own, whether or not any service
// is reached: the snapshots' divergence scenes list them.
std::vector<studio::DivergenceRow> NoAccountServices::describe_divergences(const studio::Studio& studio,
                                                                           const localization::Localizer& localizer) {
    // history() is reached through a non-const reference, and the const_cast lets it be called on
    // the const parameter.
    const versioning::History* history = const_cast<studio::Studio&>(studio).history();
    // With no open history there are no rows.
    if (!history) return {};
    return cloud::divergence_rows(*history, localizer);
}

// The studio only asks that a key is there; with no announcement job it is
// never used.
std::optional<studio::MasterKey> NoAnnouncementServices::read_master_key() { return studio::MasterKey{}; }
// No job is made, so take_announcement_results and update_announcement_state never have a real job
// to work on.
std::unique_ptr<studio::AnnouncementJob> NoAnnouncementServices::start_announcement_fetch(
    const std::shared_ptr<processes::ProcessList>&, const studio::MasterKey&, bool, bool) {
    return nullptr;
}
// Any choice leads to no file and leaves the studio as it is.
std::optional<std::filesystem::path> NoAnnouncementServices::handle_announcement_action(
    studio::Studio&, const studio::AnnouncementChoice&) {
    return std::nullopt;
}
void NoAnnouncementServices::take_announcement_results(studio::AnnouncementJob&) {}
// No announcement is ever shown.
std::optional<announcements::Announcement> NoAnnouncementServices::update_announcement_state(studio::AnnouncementJob&,
                                                                                              bool, bool) {
    return std::nullopt;
}

std::expected<std::unique_ptr<studio::PresenceClient>, std::string> NoPresenceServices::start() {
    // start always fails with this text, so the studio runs without a presence client.
    return std::unexpected(std::string("this build has no chat client presence"));
}
// No folders at all means there is no socket to look for.
std::vector<std::filesystem::path> NoPresenceServices::runtime_folders() { return {}; }
// Whatever bases are given, the candidate list is empty.
std::vector<std::filesystem::path> NoPresenceServices::candidate_socket_folders(
    const std::vector<std::filesystem::path>&) {
    return {};
}

}  // namespace morvalet::application
