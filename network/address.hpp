#pragma once
#include <string_view>

namespace morvalet::network {

// Whether the program may contact the address: any https address, and plain
// http only to this computer ("localhost", "127.0.0.1", "[::1]"), never with
// user information. Exact, case-sensitive comparisons.
bool is_secure_address(std::string_view address);

}  // namespace morvalet::network
