/*
 * Builds NetworkError values, each factory filling only the fields its kind uses and leaving the
 * others at their defaults, and turns an error into one readable sentence chosen by its kind.
 */
#include "network/error.hpp"

#include <fmt/core.h>

#include <utility>

namespace morvalet::network {

NetworkError NetworkError::not_secure(std::string address) {
    return {.kind = Kind::NotSecure, .address = std::move(address)};
}
NetworkError NetworkError::status_of(std::string address, std::uint16_t status) {
    return {.kind = Kind::Status, .address = std::move(address), .status = status};
}
NetworkError NetworkError::unreachable(std::string text) {
    return {.kind = Kind::Unreachable, .text = std::move(text)};
}
NetworkError NetworkError::too_large(std::string address, std::uint64_t limit) {
    return {.kind = Kind::TooLarge, .address = std::move(address), .limit = limit};
}

std::string describe_error(const NetworkError& error) {
    switch (error.kind) {
        case NetworkError::Kind::NotSecure: return fmt::format("{} is not a secure address", error.address);
        case NetworkError::Kind::Status: return fmt::format("{}: the server answered {}", error.address, error.status);
        case NetworkError::Kind::Unreachable: return fmt::format("the server cannot be reached: {}", error.text);
        case NetworkError::Kind::TooLarge:
            return fmt::format("{}: more than the {} bytes expected", error.address, error.limit);
    }
    // Reached only when kind holds a value outside the four enumerators, for example one cast from
    // a raw byte; it falls back to the Unreachable wording without the text.
    return "the server cannot be reached";
}

}  // namespace morvalet::network
