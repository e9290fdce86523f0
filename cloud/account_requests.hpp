#pragma once
// The requests about the account rather than one project's contents:
// sign-in codes, the device token, the account's plan and space, forgetting
// this device, the account's projects and making a project known under its
// name; and the checks of what the person typed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cloud/cloud_request.hpp"
#include "cloud/wire_records.hpp"

namespace morvalet::cloud {

struct SignInAnswer {
    std::string token;
    std::string device_id;
};

namespace account_state {
struct Active {
    std::optional<std::string> until;
    bool renewal_cancelled = false;
    bool payment_failed = false;
    friend bool operator==(const Active&, const Active&) = default;
};
struct ReadOnly {
    std::optional<std::string> until;
    friend bool operator==(const ReadOnly&, const ReadOnly&) = default;
};
struct Unsubscribed {
    friend bool operator==(const Unsubscribed&, const Unsubscribed&) = default;
};
}  // namespace account_state
using AccountState = std::variant<account_state::Active, account_state::ReadOnly, account_state::Unsubscribed>;

struct AccountSummary {
    std::string email;
    AccountState state;
    std::uint64_t bytes_used = 0;
    std::uint64_t bytes_allowed = 0;
};

// What the account requests share: the account service's address, the
// transport and the pause; each request builds its own client from them.
struct AccountService {
    std::string address;
    std::shared_ptr<network::Transport> transport;
    std::shared_ptr<Pause> pause;
};

CloudStatus send_sign_in_code(const AccountService& service, std::string_view email, std::string_view language,
                              const processes::Process& process);
CloudResult<SignInAnswer> verify_sign_in_code(const AccountService& service, std::string_view email,
                                              std::string_view code, std::string_view device_name,
                                              const processes::Process& process);
CloudResult<AccountSummary> read_account(const AccountService& service, const std::optional<std::string>& token,
                                         const processes::Process& process);
CloudStatus forget_device(const AccountService& service, const std::optional<std::string>& token,
                          const processes::Process& process);

// On the sync service, with the caller's client.
CloudResult<std::vector<RemoteProject>> list_projects(const CloudClient& client, const processes::Process& process);
CloudStatus announce_project(const CloudClient& client, std::string_view project_id, std::string_view name,
                             const processes::Process& process);

// The typed address trimmed of white space when it looks like one; none
// otherwise.
std::optional<std::string> read_email_address(std::string_view typed);
// The six ASCII digits of a typed code, white space and "-" removed.
std::optional<std::string> normalise_sign_in_code(std::string_view typed);

}  // namespace morvalet::cloud
