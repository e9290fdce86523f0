#pragma once
// Threads carry short lower-case names ("engine feeder", "process-saving").
// Linux keeps at most 15 bytes of a name; the full name is kept here for the
// crash reports.
#include <string>
#include <string_view>

namespace morvalet::base {

void name_this_thread(std::string_view name);

// The full name given to this thread, or "" when it was never named.
const std::string& this_thread_name();

// The name as the kernel keeps it: at most 15 bytes, never cut inside a
// UTF-8 sequence.
std::string kernel_thread_name(std::string_view name);

}  // namespace morvalet::base
