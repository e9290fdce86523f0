#pragma once
// Keeping the computer awake: a "systemd-inhibit" child holding a blocking
// lock on sleep and idle for as long as its "cat" reads an open pipe. The
// holder ends it by killing it, closing the pipe and reaping it; a studio
// that ends in any way closes the pipe and so ends the inhibition too.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process/process.hpp"

namespace morvalet::sleep_inhibit {

// Starts the child with the reason as its "--why"; or "the system could not
// be asked not to sleep: {error}".
std::expected<process::Child, std::string> start(std::string_view reason);

// The same over a search path of its own (PATH's form).
std::expected<process::Child, std::string> start_on(std::string_view reason, std::string_view search_path);

}  // namespace morvalet::sleep_inhibit
