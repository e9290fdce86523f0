#pragma once
// The failures of the HTTP client, each with the data its text needs.
#include <cstdint>
#include <string>

namespace morvalet::network {

struct NetworkError {
    enum class Kind : std::uint8_t { NotSecure = 0, Status = 1, Unreachable = 2, TooLarge = 3 };
    Kind kind = Kind::Unreachable;
    std::string address;       // NotSecure, Status, TooLarge
    std::uint16_t status = 0;  // Status
    std::string text;          // Unreachable: the HTTP layer's own description
    std::uint64_t limit = 0;   // TooLarge

    static NetworkError not_secure(std::string address);
    static NetworkError status_of(std::string address, std::uint16_t status);
    static NetworkError unreachable(std::string text);
    static NetworkError too_large(std::string address, std::uint64_t limit);

    friend bool operator==(const NetworkError&, const NetworkError&) = default;
};

std::string describe_error(const NetworkError& error);

}  // namespace morvalet::network
