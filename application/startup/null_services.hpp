/*
 * Declares the three service classes the studio is given when these features are absent, and the
 * transport their account client uses. Each class overrides every method of its studio interface
 * with the smallest answer the studio accepts. OfflineTransport ends each exchange at once as an
 * error, so cloud code built on it sees an unreachable service instead of a hang.
 * NoAccountServices hands that transport out in new_account. NoPresenceServices makes start fail
 * with a text and returns empty folder lists.
 */
#pragma once
// The services of the parts this build of the studio leaves out (the
// account and announcements), and the chat client's presence that the
// snapshot scenes go without, in the least form the studio accepts: an
// account client that reaches no service, no announcement job, no presence
// client, nothing to show but the open history's divergences.
#include <string_view>

#include "application/studio/record/studio_services.hpp"
#include "network/client.hpp"

namespace morvalet::application {

// The transport of a studio made without network access: it never sends
// anything, so every account and sync request fails at once with its text.
class OfflineTransport final : public network::Transport {
public:
    // The text comes back unchanged in the transport's error, and the cloud layer puts it after
    // its own words: "the cloud cannot be reached: this studio does not reach the cloud".
    static constexpr std::string_view failure_text = "this studio does not reach the cloud";
    // Gives an unreachable error for any exchange, without any I/O.
    network::Result<network::HttpAnswer> send(const network::Exchange& exchange) override;
};

// Most methods return empty lists, nullopt or false. new_account gives a client with a transport
// and a pause set, start_project_download answers unavailable, and describe_divergences lists the
// open history's rows.
class NoAccountServices final : public studio::AccountServices {
public:
    // Never null, and the transport and pause are always set, so callers may use them without
    // checks.
    std::unique_ptr<studio::AccountClient> new_account() override;
    void start_opening_keeper(studio::AccountClient&, const std::shared_ptr<processes::ProcessList>&) override;
    std::vector<studio::AccountEvent> handle_account_results(
        studio::AccountClient&, const std::shared_ptr<processes::ProcessList>&) override;
    void apply_account_event(studio::Studio&, studio::AccountEvent) override;
    void start_asking_account(studio::AccountClient&, const std::shared_ptr<processes::ProcessList>&, bool) override;
    std::vector<studio::AccountEvent> start_forgetting_token(studio::AccountClient&,
                                                             const std::shared_ptr<processes::ProcessList>&,
                                                             std::optional<std::string>) override;
    std::vector<studio::AccountEvent> start_sending_code(studio::AccountClient&, std::string_view, std::string_view,
                                                         const std::shared_ptr<processes::ProcessList>&) override;
    std::vector<studio::AccountEvent> start_connecting(studio::AccountClient&, std::string_view, std::string_view,
                                                       const std::shared_ptr<processes::ProcessList>&) override;
    std::vector<studio::AccountEvent> stop_signing_in(studio::AccountClient&) override;
    // Starts no job and adds no process; the answer is always unavailable.
    studio::DownloadStart start_project_download(studio::AccountProjectsSlot&, const studio::CloudClient&,
                                const studio::RemoteProject&, const std::filesystem::path&, std::uint64_t,
                                const std::shared_ptr<processes::ProcessList>&) override;
    void toggle_keep_in_sync(studio::Studio&) override;
    void sync_now(studio::Studio&) override;
    // Always false, and the sync state is not touched.
    bool take_sync_results(std::optional<studio::SyncState>&, studio::Studio&, bool) override;
    std::optional<studio::SyncReport> start_sync_when_due(std::optional<studio::SyncState>&,
                                                          const std::optional<studio::CloudClient>&,
                                                          const std::shared_ptr<processes::ProcessList>&,
                                                          std::string_view) override;
    void ask_account_if_due(studio::AccountProjectsSlot&, const studio::CloudClient&,
                            const std::shared_ptr<processes::ProcessList>&) override;
    bool receive_job_results(studio::AccountProjectsSlot&) override;
    std::optional<studio::DownloadOutcome> receive_job_result(studio::AccountProjectsSlot&) override;
    // The one account method that works without an account: it reads the studio's open history.
    std::vector<studio::DivergenceRow> describe_divergences(const studio::Studio&,
                                                            const localization::Localizer&) override;
};

// read_master_key still gives a default-made key, which start_announcement_fetch then ignores and
// returns no job for.
class NoAnnouncementServices final : public studio::AnnouncementServices {
public:
    std::optional<studio::MasterKey> read_master_key() override;
    std::unique_ptr<studio::AnnouncementJob> start_announcement_fetch(const std::shared_ptr<processes::ProcessList>&,
                                                                      const studio::MasterKey&, bool, bool) override;
    std::optional<std::filesystem::path> handle_announcement_action(studio::Studio&,
                                                                    const studio::AnnouncementChoice&) override;
    void take_announcement_results(studio::AnnouncementJob&) override;
    std::optional<announcements::Announcement> update_announcement_state(studio::AnnouncementJob&, bool,
                                                                          bool) override;
};

// start always fails with an explanation, and both folder lists are empty, so no socket is ever
// searched for.
class NoPresenceServices final : public studio::PresenceServices {
public:
    std::expected<std::unique_ptr<studio::PresenceClient>, std::string> start() override;
    std::vector<std::filesystem::path> runtime_folders() override;
    std::vector<std::filesystem::path> candidate_socket_folders(const std::vector<std::filesystem::path>&) override;
};

}  // namespace morvalet::application
