#pragma once
// The studio's account and synchronisation services over the cloud client:
// the device token read from and removed from the system keyring on jobs of
// their own, and synchronisation runs of the open project, started when
// due, whose questions are answered on the studio's thread.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "application/studio/record/studio_services.hpp"
#include "cloud/account_requests.hpp"
#include "application/account/studio_sync_host.hpp"
#include "cloud/synchronisation.hpp"

namespace morvalet::cloud {

class TokenStore;

// Where the two services are: the build's settings, replaced by the
// environment's MORVALET_ACCOUNT_SERVICE and MORVALET_SYNC_SERVICE when set.
struct ServiceAddresses {
    std::string account;
    std::string sync;
};
ServiceAddresses service_addresses();

// When a run of a kept project is due, in whole seconds since the moments
// given: asked by the person; not before the waiting time of the last run;
// asked; 5 seconds after the project was last seen unsaved; 30 seconds
// after the last run ended.
struct SyncSchedule {
    bool requested = false;
    bool requested_by_person = false;
    std::optional<studio::Instant> not_before;
    std::optional<studio::Instant> changed_at;
    std::optional<studio::Instant> last_run_ended;
};
bool sync_run_due(const SyncSchedule& schedule, studio::Instant now);

// The run's outcome as the studio reports it, and the pause and waiting
// time it calls for.
struct SyncConclusion {
    std::optional<studio::SyncReport> report;
    std::optional<studio::SyncPause> pause;
    std::optional<std::chrono::seconds> wait;
    bool stop_keeping = false;
};
SyncConclusion conclude_sync_run(const SyncOutcome& outcome, bool asked_by_person);

// What the account section shows for a sign-in step that failed; `step`
// names the step ("sending a code", "checking a code") in the journal line
// of a failure the person cannot act on.
studio::AccountTrouble trouble_from_error(const CloudError& error, std::string_view step);

class CloudAccountServices final : public studio::AccountServices {
public:
    CloudAccountServices();
    // With the monotonic clock the sign-in's timing reads until a studio
    // pass hands over its own.
    explicit CloudAccountServices(std::function<studio::Instant()> monotonic);
    ~CloudAccountServices() override;

    std::unique_ptr<studio::AccountClient> new_account() override;
    void start_opening_keeper(studio::AccountClient& account,
                              const std::shared_ptr<processes::ProcessList>& processes) override;
    std::vector<studio::AccountEvent> handle_account_results(
        studio::AccountClient& account, const std::shared_ptr<processes::ProcessList>& processes) override;
    void apply_account_event(studio::Studio& studio, studio::AccountEvent event) override;
    void start_asking_account(studio::AccountClient& account, const std::shared_ptr<processes::ProcessList>& processes,
                              bool forced) override;
    std::vector<studio::AccountEvent> start_sending_code(studio::AccountClient& account, std::string_view typed_address,
                                                         std::string_view language,
                                                         const std::shared_ptr<processes::ProcessList>& processes) override;
    std::vector<studio::AccountEvent> start_connecting(studio::AccountClient& account, std::string_view typed_code,
                                                       std::string_view device_name,
                                                       const std::shared_ptr<processes::ProcessList>& processes) override;
    std::vector<studio::AccountEvent> stop_signing_in(studio::AccountClient& account) override;
    studio::DownloadStart start_project_download(studio::AccountProjectsSlot& slot, const studio::CloudClient& client,
                                const studio::RemoteProject& project, const std::filesystem::path& destination,
                                std::uint64_t replica,
                                const std::shared_ptr<processes::ProcessList>& processes) override;
    void toggle_keep_in_sync(studio::Studio& studio) override;
    void sync_now(studio::Studio& studio) override;
    std::vector<studio::AccountEvent> start_forgetting_token(
        studio::AccountClient& account, const std::shared_ptr<processes::ProcessList>& processes,
        std::optional<std::string> token_to_tell) override;
    bool take_sync_results(std::optional<studio::SyncState>& sync, studio::Studio& studio,
                           bool gesture_running) override;
    std::optional<studio::SyncReport> start_sync_when_due(std::optional<studio::SyncState>& sync,
                                                          const std::optional<studio::CloudClient>& client,
                                                          const std::shared_ptr<processes::ProcessList>& processes,
                                                          std::string_view project_name) override;
    void ask_account_if_due(studio::AccountProjectsSlot& slot, const studio::CloudClient& client,
                            const std::shared_ptr<processes::ProcessList>& processes) override;
    bool receive_job_results(studio::AccountProjectsSlot& slot) override;
    std::optional<studio::DownloadOutcome> receive_job_result(studio::AccountProjectsSlot& slot) override;
    // An ask for the account's projects runs and its answer is not taken yet.
    bool asking_for_projects() const { return listing_.has_value(); }
    std::vector<studio::DivergenceRow> describe_divergences(const studio::Studio&,
                                                            const localization::Localizer&) override;

private:
    struct OpenProject {
        std::filesystem::path folder;
        std::string identity;
        std::uint64_t creator = 0;
    };
    struct KeeperAnswer {
        std::expected<std::optional<std::string>, std::string> token;
    };
    // A running sign-in job: its one answer and the process whose stop
    // request its request watches.
    template <class Answer>
    struct SignInJob {
        ring::Receiver<Answer> answer;
        std::shared_ptr<processes::Process> process;
    };
    struct Download {
        ring::Receiver<CloudResult<std::filesystem::path>> answer;
        std::string name;
        std::shared_ptr<processes::Process> process;
    };

    // Signs this computer out and starts "process-forgetting-token", which
    // tells the service about `token_to_tell` when there is one and removes
    // the keyring entry; the events of the change.
    std::vector<studio::AccountEvent> forget(studio::AccountClient& account,
                                             const std::shared_ptr<processes::ProcessList>& processes,
                                             std::optional<std::string> token_to_tell);
    // Writes a keep-in-sync choice still to be written into the open
    // project's link; it waits while a run holds the folder.
    void write_keep_choice();
    // After connecting or disconnecting: no waiting time, a run wanted when
    // the project is kept, and its pause lifted.
    void restart_sync_schedule(studio::Studio& studio);
    // The open project was left: a run still going is stopped and finds
    // nobody to answer it.
    void leave_project();

    std::shared_ptr<TokenStore> tokens_;
    // The studio's monotonic clock, taken from the studio on each pass.
    std::function<studio::Instant()> monotonic_ = [] { return std::chrono::steady_clock::now(); };
    std::optional<ring::Receiver<CloudResult<AccountSummary>>> asking_;
    std::optional<studio::Instant> last_asked_;
    struct Listing {
        ring::Receiver<CloudResult<std::vector<RemoteProject>>> answer;
        std::shared_ptr<processes::Process> process;
    };
    std::optional<Listing> listing_;
    std::optional<studio::Instant> last_listed_;
    std::optional<ring::Receiver<KeeperAnswer>> keeper_;
    std::optional<SignInJob<CloudResult<std::monostate>>> sending_;
    std::optional<SignInJob<CloudResult<SignInAnswer>>> connecting_;
    std::optional<studio::Instant> code_sent_at_;  // when the service confirmed the last code
    studio::SignInPhase phase_before_sending_ = studio::SignInPhase::not_connected;
    std::optional<Download> download_;
    std::optional<bool> keep_choice_to_write_;
    std::optional<OpenProject> project_;
    SyncSchedule schedule_;
    std::optional<SyncJob> run_;
    std::optional<ring::Receiver<SyncRequest>> requests_;
    std::optional<ring::Sender<SyncRequest>> request_sender_;
    // A merge's answer held until the merged history is saved.
    struct PendingAnswer {
        ring::Sender<CloudResult<MergeOutcome>> reply;
        CloudResult<MergeOutcome> answer;
        studio::Instant since;  // when the wait began
    };
    std::optional<PendingAnswer> pending_answer_;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace morvalet::cloud
