/*
 * Sleeps and wakes on a futex over the low 32 bits of a 64-bit region word, so one process can
 * wait for another to change a shared word.
 */
#include "plugins/protocol/region_words.hpp"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace morvalet::bridge::region_words {

// On a little-endian machine the first four bytes of a word are its low half, so the 32-bit
// pointer cast reaches it.
static_assert(std::endian::native == std::endian::little, "the futex word is the low half of word 4");

// The limit is split into whole seconds and the remaining nanoseconds, 20 ms giving {0,
// 20,000,000}; true when woken, when the word already differed (EAGAIN) or on a signal, false on
// timeout or any other error.
bool futex_wait(std::uint64_t* word, std::uint32_t expected, std::chrono::nanoseconds limit) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
    struct timespec relative{static_cast<time_t>(seconds.count()), static_cast<long>((limit - seconds).count())};
    const long result = ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAIT, expected,
                                  &relative, nullptr, 0);
    return result == 0 || errno == EAGAIN || errno == EINTR;
}

// Wakes at most one waiter.
void futex_wake(std::uint64_t* word) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

}  // namespace morvalet::bridge::region_words
