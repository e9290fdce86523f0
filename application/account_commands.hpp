#pragma once
// The account commands that reach past the sign-in state: sending a code in
// the person's language, entering the code under this computer's name, and
// bringing a project of the account onto this computer.
#include <string>
#include <string_view>

namespace morvalet::studio {
class Studio;
}

namespace morvalet::application {

// The language a code's e-mail is written in: the one chosen in the
// settings when it is offered, else the one the interface speaks.
std::string sign_in_language(const studio::Studio& studio);

// Each applies the events the account side gives back, in order.
void send_sign_in_code(studio::Studio& studio, std::string_view typed_address);
void enter_sign_in_code(studio::Studio& studio, std::string_view typed_code);
void stop_signing_in(studio::Studio& studio);

// Not connected: "status-sync-chosen-not-connected". An id the account's
// list does not hold: nothing. Otherwise the open project is left (a
// project that cannot be saved stays open and nothing more happens) and
// the download starts, or "status-download-one-at-a-time" while another
// one runs.
void bring_from_account(studio::Studio& studio, std::string_view project_id);

}  // namespace morvalet::application
