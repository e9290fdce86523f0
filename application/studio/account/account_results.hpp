#pragma once
// The studio's side of the account and synchronisation jobs in the job
// results pass: forgetting this computer, the messages of a finished
// synchronisation run and of a project download.
#include <optional>
#include <string>
#include <string_view>

#include "views/view_model/account_state.hpp"

namespace morvalet::studio {

class Studio;
class AccountClient;

// The client of the synchronisation service while this computer holds a
// device token; none otherwise.
std::optional<CloudClient> signed_in_client(const AccountClient& account);

// The service forgets this device, the sign-in state is signed out with
// the trouble that says this computer was removed, and
// `account_connected` is saved as false; the account events are applied
// last, so they see the computer disconnected.
void forget_this_computer(Studio& studio);

// The status message and journal line of a finished run of the project
// called `name`.
void report_sync_run(Studio& studio, const SyncReport& report, std::string_view name);

// The message id of the reason a download failed.
std::string_view download_reason_message(CloudErrorKind kind);
// The reason in the person's language; a project that could not be
// written also says what the disk said.
std::string download_reason(const Studio& studio, CloudErrorKind kind, const std::optional<std::string>& detail);

// A finished download: the lists read again and the project opened, or the
// reason it failed.
void report_download(Studio& studio, const DownloadOutcome& outcome);

}  // namespace morvalet::studio
