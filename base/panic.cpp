#include "base/panic.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace morvalet::base {
namespace {
std::atomic<PanicHook> installed_hook{nullptr};
thread_local bool panicking = false;
}  // namespace

PanicHook set_panic_hook(PanicHook hook) { return installed_hook.exchange(hook); }

void panic(std::string_view text, std::source_location where) {
    // A hook that panics itself must not recurse: the second panic aborts at once.
    if (!panicking) {
        panicking = true;
        std::fprintf(stderr, "panic: %.*s\n", static_cast<int>(text.size()), text.data());
        if (PanicHook hook = installed_hook.load()) hook(text, where);
    }
    std::abort();
}

}  // namespace morvalet::base
