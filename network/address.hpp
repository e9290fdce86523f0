#pragma once
#include <string_view>

namespace morvalet::network {

// Whether the program may contact the address: any https address, and plain
// http only to this computer ("localhost", "127.0.0.1", "[::1]"), never with
// user information. Exact, case-sensitive comparisons.
bool is_secure_address(std::string_view address);

// Whether a redirect from `from` may be followed to `to`: `to` must be
// secure, and a request that went out over https never comes back to plain
// http, this computer included.
bool is_allowed_redirect(std::string_view from, std::string_view to);

}  // namespace morvalet::network
