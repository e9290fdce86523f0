#pragma once
// base::panic stops the program on a broken invariant that valid data cannot
// reach. It runs the installed hook first (the crash reporter writes its
// report there), then aborts.
#include <string_view>

namespace morvalet::base {

using PanicHook = void (*)(std::string_view text);

// Installs `hook` and returns the one it replaces (nullptr for none).
PanicHook set_panic_hook(PanicHook hook);

[[noreturn]] void panic(std::string_view text);

}  // namespace morvalet::base
