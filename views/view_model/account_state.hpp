#pragma once
// What the studio holds of the account and synchronisation side: the
// sign-in state with the account's summary, the open project's
// synchronisation state, the account's project list and download, and the
// records the account jobs hand back. The account side keeps these up to
// date; the studio reads them and changes only what its own steps name (the
// sign-in state when it forgets this computer, the synchronisation change
// time while the project has unsaved edits).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "processes/process_list.hpp"
#include "views/view_model/wall_clock.hpp"

namespace morvalet::network {
class Transport;
}
namespace morvalet::cloud {
// Waits between retries unless the request's process is asked to stop.
class Pause;
}  // namespace morvalet::cloud

namespace morvalet::studio {

enum class SignInPhase : std::uint8_t {
    not_connected = 0,
    opening_keeper = 1,
    sending_code = 2,
    code_sent = 3,
    checking_code = 4,
    connected = 5,
};

namespace account_trouble {
struct Keeper {
    std::string reason;  // why the keyring could not be opened
};
struct Removed {};
struct Refused {
    std::string code;  // the service's reason code
};
struct WrongCode {
    std::optional<std::uint32_t> tries_left;
};
struct TooManyRequests {};
struct JustSent {};
struct Offline {};
struct TooOld {};
// The build names no account service: nothing to connect to, whatever the
// network does.
struct NoService {};
}  // namespace account_trouble

// What went wrong last while signing in or staying connected; the
// alternative's index is the trouble's code.
using AccountTrouble =
    std::variant<account_trouble::Keeper, account_trouble::Removed, account_trouble::Refused,
                 account_trouble::WrongCode, account_trouble::TooManyRequests, account_trouble::JustSent,
                 account_trouble::Offline, account_trouble::TooOld, account_trouble::NoService>;

namespace account_plan {
struct Active {
    std::optional<std::string> until;  // the service's date text
    bool payment_failed = false;
    bool renewal_cancelled = false;
    friend bool operator==(const Active&, const Active&) = default;
};
struct ReadOnly {
    std::optional<std::string> until;
    friend bool operator==(const ReadOnly&, const ReadOnly&) = default;
};
struct None {
    friend bool operator==(const None&, const None&) = default;
};
}  // namespace account_plan

using AccountPlan = std::variant<account_plan::Active, account_plan::ReadOnly, account_plan::None>;

struct AccountSummary {
    std::string email;
    AccountPlan plan;
    std::uint64_t bytes_used = 0;
    std::uint64_t bytes_allowed = 0;
    friend bool operator==(const AccountSummary&, const AccountSummary&) = default;
};

// A default-made sign-in state is the signed-out one.
struct SignInState {
    std::optional<std::string> sending_to;    // the address a code is being sent to
    std::optional<std::string> code_sent_to;  // the address the last code was sent to
    std::optional<std::string> token;         // the device token, held while this computer is connected
    bool token_in_keyring = true;             // false: the connection lasts until the studio quits
    SignInPhase phase = SignInPhase::not_connected;
    std::optional<AccountTrouble> trouble;
    std::optional<AccountSummary> summary;
    // The last ask for the summary failed; cleared by one that succeeds.
    bool summary_failed = false;
};

// What the account side tells the rest of the studio, applied in order.
enum class AccountEvent : std::uint8_t { connected = 0, disconnected = 1, changed = 2 };

// The client of the services for one request or run: made afresh on each
// pass from the account's state while this computer is connected.
struct CloudClient {
    std::string address;
    std::optional<std::string> token;
    std::shared_ptr<network::Transport> transport;
    std::shared_ptr<cloud::Pause> pause;
};

// The kinds of a failed service request, numbered as the account side
// numbers them.
enum class CloudErrorKind : std::uint8_t {
    unreachable = 0,
    too_old = 1,
    being_updated = 2,
    not_signed_in = 3,
    wrong_code = 4,
    no_subscription = 5,
    read_only = 6,
    full = 7,
    left_alone = 8,
    not_answering = 9,
    no_such_project = 10,
    limit = 11,
    other = 12,
    missing_chunk_lists = 13,
    unexpected_answer = 14,
    damaged = 15,
    newer_format = 16,
    project_unusable = 17,
    another_song = 18,
    second_line = 19,
    already_synchronising = 20,
    stopped = 21,
};

// One project kept in the account, in the service's order.
struct RemoteProject {
    std::string id;
    std::string name;
    std::uint64_t bytes = 0;
    std::optional<std::string> created_at;  // as the service wrote it
    std::uint64_t cursor = 0;
    friend bool operator==(const RemoteProject&, const RemoteProject&) = default;
};

struct AccountDownload {
    std::string project_id;
    std::shared_ptr<processes::Process> process;
};

// The account's project list and the download of one of them, which the
// account's listing and download jobs fill.
struct AccountProjectsSlot {
    std::optional<std::vector<RemoteProject>> projects;  // none until a list arrived
    std::optional<AccountDownload> download;
};

namespace download_outcome {
struct Downloaded {
    std::filesystem::path folder;
    std::string name;
};
struct Failed {
    CloudErrorKind kind = CloudErrorKind::unexpected_answer;
    std::optional<std::string> detail;
    std::string name;
};
}  // namespace download_outcome

using DownloadOutcome = std::variant<download_outcome::Downloaded, download_outcome::Failed>;

namespace sync_pause {
struct NoPlan {};
struct ReadOnly {
    std::optional<std::string> until;
};
struct Full {
    std::optional<std::uint64_t> used;
    std::optional<std::uint64_t> allowed;
};
struct StudioTooOld {};
struct Gone {};
struct AnotherSong {};
struct Limit {};
struct Damaged {};
struct Newer {};
struct SecondLine {};
struct Disk {
    std::string reason;
};
struct Refused {
    std::string reason;
};
}  // namespace sync_pause

// Why synchronisation of the open project waits for the person.
using SyncPause = std::variant<sync_pause::NoPlan, sync_pause::ReadOnly, sync_pause::Full, sync_pause::StudioTooOld,
                               sync_pause::Gone, sync_pause::AnotherSong, sync_pause::Limit, sync_pause::Damaged,
                               sync_pause::Newer, sync_pause::SecondLine, sync_pause::Disk, sync_pause::Refused>;

struct SyncJob {
    std::shared_ptr<processes::Process> process;
    std::uint64_t process_id = 0;
    Instant started{};
    bool asked_by_person = false;  // started by "project.sync-now"
    std::string name;              // the song's name when the run started
};

// The open project's synchronisation, while it has a folder.
struct SyncState {
    // The person's keep-in-sync choice: synchronisation is on only while
    // it is set.
    bool keeping = false;
    // When the project was last seen with unsaved edits or a save running;
    // the schedule waits for it to settle.
    std::optional<Instant> changed_at;
    bool requested_by_person = false;  // "project.sync-now" asked for a run
    std::optional<SyncJob> job;
    std::optional<SyncPause> pause;
    // The person was told the account cannot be reached, and no run has
    // succeeded since: the runs that retry every minute say it only once.
    bool offline_told = false;
};

enum class SyncRunOutcome : std::uint8_t { completed, offline, device_removed, failed };

// How a finished synchronisation run went.
struct SyncReport {
    SyncRunOutcome outcome = SyncRunOutcome::completed;
    std::uint64_t received = 0;  // changes received
    std::uint64_t sent = 0;      // changes sent
    std::uint64_t diverged = 0;  // places that diverged in the merge
    bool asked_with_sync_now = false;
    std::optional<std::string> failure;  // why the run did not complete
    // The song's name when the run started: the messages name the song the
    // run was for, also when it was renamed while the run went on.
    std::string name;
};

}  // namespace morvalet::studio
