#pragma once
// The system keyring as the account side uses it: one secret, the device
// token, under the program's service name and the user name "account device
// token", reached through the Secret Service on the session bus. The bus is
// opened on first use; every failure is the keyring's own one-line text.
// The token is never written to the journal or a file by this code.
//
// The store is used from the studio's thread and from job threads at once:
// every operation, the opening of the bus included, runs under one lock.
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace morvalet::cloud {

inline constexpr std::string_view token_user_name = "account device token";

class TokenStore {
public:
    // `bus_address` none: the session bus.
    explicit TokenStore(std::string service_name, std::optional<std::string> bus_address = std::nullopt);
    ~TokenStore();
    TokenStore(const TokenStore&) = delete;
    TokenStore& operator=(const TokenStore&) = delete;

    // None when the keyring holds no token.
    std::expected<std::optional<std::string>, std::string> read_token();
    std::expected<void, std::string> write_token(std::string_view token);
    // Removing a token that is not there succeeds. With `only` given, an
    // entry is removed only while it still holds that token: forgetting a
    // token that a new sign-in has meanwhile replaced leaves the new one.
    std::expected<void, std::string> remove_token(std::optional<std::string_view> only = std::nullopt);

    struct Bus;

private:
    std::expected<Bus*, std::string> bus();

    std::string service_name_;
    std::optional<std::string> bus_address_;
    std::mutex mutex_;  // held for the whole of each operation
    std::unique_ptr<Bus> bus_;
};

}  // namespace morvalet::cloud
