#pragma once
// base::panic stops the program on a broken invariant that valid data cannot
// reach. It runs the installed hook first (the crash reporter writes its
// report there), then aborts.
#include <source_location>
#include <string_view>

namespace morvalet::base {

// `where` is the place in the source that called panic.
using PanicHook = void (*)(std::string_view text, const std::source_location& where);

// Installs `hook` and returns the one it replaces (nullptr for none).
PanicHook set_panic_hook(PanicHook hook);

[[noreturn]] void panic(std::string_view text,
                        std::source_location where = std::source_location::current());

}  // namespace morvalet::base
