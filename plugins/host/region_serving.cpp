/*
 * Puts the serving loop to sleep and wakes it: nudge() raises the process-private count and wakes
 * one waiter, and sleep_on_region() waits on that count and on the studio's position word
 * together.
 */
#include "plugins/host/region_serving.hpp"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace morvalet::plugin_host {

void nudge(ServingSignals& signals) {
    signals.nudges.fetch_add(1, std::memory_order_seq_cst);
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&signals.nudges), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr,
              0);
}

void sleep_on_region(std::uint64_t* words, std::uint32_t studio, ServingSignals& signals, std::uint32_t nudged) {
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
    // Word 4 is shared with the studio's process; the nudge count is this
    // process's own.
    futex_waitv both[2] = {
        {studio, reinterpret_cast<std::uintptr_t>(words + bridge::region_words::studio_position), FUTEX_32, 0},
        {nudged, reinterpret_cast<std::uintptr_t>(&signals.nudges), FUTEX_32 | FUTEX_PRIVATE_FLAG, 0},
    };
    // Returns on a wake, on a word that already differs, or on a signal; only a kernel without
    // futex_waitv falls to the single-word wait, which is skipped when a nudge has already come.
    if (::syscall(SYS_futex_waitv, both, 2, 0, nullptr, 0) >= 0 || errno != ENOSYS) return;
    if (signals.nudges.load(std::memory_order_seq_cst) == nudged)
        (void)bridge::region_words::futex_wait(words + bridge::region_words::studio_position, studio,
                                               std::chrono::milliseconds(20));
}

}  // namespace morvalet::plugin_host
