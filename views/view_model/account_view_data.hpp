#pragma once
// What the settings page's account section, the keep-in-sync switch and the
// start screen's projects "In your account" draw from. Every text is a copy.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "views/view_model/account_state.hpp"

namespace morvalet::studio {

// A download in progress: its fraction from 0 to 1, none while the job
// does not know it.
struct DownloadProgress {
    std::optional<float> fraction;
};

// A project of the account that is not on this computer.
struct RemoteChoice {
    std::string id;
    std::string name;
    std::optional<DownloadProgress> download;  // none: not being downloaded
    std::uint64_t bytes = 0;                   // its size in the account
};

namespace plan_view {
struct Asking {};  // no summary is held yet
struct Paid {
    std::optional<std::string> until;
    bool renewal_cancelled = false;
    bool payment_failed = false;
};
struct ReadOnly {
    std::optional<std::string> until;
};
struct None {};
// The last ask for the summary failed (no answer, or one that did not read),
// and none is held: it is asked again soon.
struct Unchecked {};
}  // namespace plan_view

using PlanView =
    std::variant<plan_view::Asking, plan_view::Paid, plan_view::ReadOnly, plan_view::None, plan_view::Unchecked>;

// The message the settings page shows for the plan; those of a plan with a
// date take it as { $date }.
std::string_view plan_message_id(const PlanView& plan);

namespace sign_in_trouble {
struct Keeper {};
struct Removed {};
struct Refused {
    std::string reason;  // the service's reason code
};
struct WrongCode {
    std::optional<std::uint32_t> count;  // tries left
};
struct TooManyRequests {};
struct JustSent {};
struct Offline {};
struct TooOld {};
struct NoService {};
}  // namespace sign_in_trouble

// The alternative's index is the trouble's code.
using SignInTrouble =
    std::variant<sign_in_trouble::Keeper, sign_in_trouble::Removed, sign_in_trouble::Refused,
                 sign_in_trouble::WrongCode, sign_in_trouble::TooManyRequests, sign_in_trouble::JustSent,
                 sign_in_trouble::Offline, sign_in_trouble::TooOld, sign_in_trouble::NoService>;

enum class SignInStep : std::uint8_t {
    not_connected = 0,
    sending_code = 1,
    code_sent = 2,
    checking_code = 3,
    connected = 4,
};

// Opening the keeper is not yet a step of the person's sign-in.
SignInStep sign_in_step(SignInPhase phase);

struct SyncView {
    bool keep_in_sync = false;
    bool syncing = false;  // a run is going on
    bool paused = false;
};

struct AccountSpace {
    std::uint64_t used = 0;
    std::uint64_t allowed = 0;
};

struct AccountViewData {
    std::vector<RemoteChoice> remote_projects;
    std::optional<std::string> email;          // of the sign-in in progress
    std::optional<std::string> account_email;  // the summary's
    PlanView plan;
    std::optional<SignInTrouble> trouble;
    AccountSpace space;
    bool token_in_keyring = false;
    SignInStep step = SignInStep::not_connected;
    std::optional<SyncView> sync;
};

// The service's date text as the day it names: its first 10 bytes when it
// is longer and the 11th byte begins a character, else the whole text.
std::string date_text(std::string_view text);

PlanView plan_view_of(const AccountPlan& plan);
SignInTrouble sign_in_trouble_of(const AccountTrouble& trouble);

// The folder's last component when it is a plain name (not the root, "."
// or ".."); a trailing separator is not a component.
std::optional<std::string> plain_folder_name(const std::filesystem::path& folder);

}  // namespace morvalet::studio
