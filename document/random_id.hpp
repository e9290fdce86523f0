#pragma once
// Fresh 64-bit numbers and project identities.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvalet::document {

// A fresh number, never 0: SipHash-1-3 of the wall-clock time and process id
// under this thread's keys, which are drawn once from the system's random
// source and advanced on every call.
std::uint64_t new_random_id();

// 32 lowercase hexadecimal digits made of two fresh numbers.
std::string new_identity_text();

// `text` in lower case when it is exactly 32 ASCII hexadecimal digits.
std::optional<std::string> parse_identity(std::string_view text);

}  // namespace morvalet::document
