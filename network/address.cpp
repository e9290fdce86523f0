/*
 * Decides whether the program may contact an address and whether a redirect may be followed. Only
 * the text before the authority is checked for https, and only the authority is checked for plain
 * http.
 */
#include "network/address.hpp"

namespace morvalet::network {

bool is_secure_address(std::string_view address) {
    if (address.starts_with("https://")) return true;
    constexpr std::string_view http = "http://";
    if (!address.starts_with(http)) return false;
    std::string_view rest = address.substr(http.size());
    // The authority ends at the first '/', '?' or '#'. Without any of them, substr takes the rest
    // of the address.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return false;
    if (authority.starts_with('[')) {
        std::size_t close = authority.find(']');
        return close != std::string_view::npos && authority.substr(1, close - 1) == "::1";
    }
    // The port after the first colon is dropped before the host is compared.
    std::string_view host = authority.substr(0, authority.find(':'));
    return host == "localhost" || host == "127.0.0.1";
}

bool is_allowed_redirect(std::string_view from, std::string_view to) {
    if (!is_secure_address(to)) return false;
    // Plain http to plain http on this computer passes, but https to any plain http fails.
    return !from.starts_with("https://") || to.starts_with("https://");
}

}  // namespace morvalet::network
