/*
 * Makes fresh 64-bit numbers by hashing the current wall-clock time in nanoseconds together with
 * the process id, and builds 32-digit hexadecimal identities from pairs of them. Each thread fills
 * its key pair from getrandom on first use and moves its first key on after every call. Two calls
 * in the same clock tick therefore still hash under different keys. parse_identity checks the text
 * form and folds upper-case digits to lower case.
 */
#include "document/random_id.hpp"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fmt/format.h>

#include "base/panic.hpp"
#include "platform/siphash/siphash.hpp"

namespace morvalet::document {
namespace {

// drawn tells whether k0 and k1 hold random bytes yet; until then both are zero.
struct ThreadKeys {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
    bool drawn = false;
};

void draw_keys(ThreadKeys& keys) {
    unsigned char bytes[16];
    std::size_t have = 0;
    // getrandom may return fewer bytes than asked, or fail with EINTR when a signal arrives; the
    // loop retries until all 16 bytes are filled.
    while (have < sizeof bytes) {
        const ssize_t got = getrandom(bytes + have, sizeof bytes - have, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Without a random source no identity can be trusted to be fresh.
            base::panic("the system's random source cannot be read");
        }
        have += static_cast<std::size_t>(got);
    }
    std::memcpy(&keys.k0, bytes, 8);
    std::memcpy(&keys.k1, bytes + 8, 8);
    keys.drawn = true;
}

// Writes the low size bytes of value, least significant first, so the hashed input is the same on
// any byte order.
void put_le(unsigned char* out, unsigned __int128 value, int size) {
    for (int i = 0; i < size; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

std::uint64_t new_random_id() {
    thread_local ThreadKeys keys;
    if (!keys.drawn) draw_keys(keys);

    siphash::Hasher hasher = siphash::sip13(keys.k0, keys.k1);
    // The next call on this thread hashes under a different first key.
    keys.k0 += 1;

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned __int128 nanos = 0;
    // A clock before the epoch leaves nanos at 0 instead of converting a negative count.
    if (now.tv_sec >= 0) {
        nanos = static_cast<unsigned __int128>(now.tv_sec) * 1'000'000'000u + static_cast<unsigned>(now.tv_nsec);
    }
    // 16 bytes of time followed by 4 bytes of process id, 20 bytes in all.
    unsigned char bytes[20];
    put_le(bytes, nanos, 16);
    put_le(bytes + 16, static_cast<std::uint32_t>(getpid()), 4);
    hasher.write(bytes, sizeof bytes);

    const std::uint64_t value = hasher.finish();
    return value == 0 ? 1 : value;
}

std::string new_identity_text() {
    const std::uint64_t a = new_random_id();
    const std::uint64_t b = new_random_id();
    // Each number is padded to 16 digits, so leading zeros survive and the text is always 32
    // characters.
    return fmt::format("{:016x}{:016x}", a, b);
}

std::optional<std::string> parse_identity(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    std::string out(text);
    for (char& c : out) {
        if (c >= '0' && c <= '9') continue;
        if (c >= 'a' && c <= 'f') continue;
        // Upper-case A to F are folded in place, so "AB…" becomes "ab…"; any other byte, including
        // a non-ASCII one, rejects the whole text.
        if (c >= 'A' && c <= 'F') {
            c = static_cast<char>(c - 'A' + 'a');
            continue;
        }
        return std::nullopt;
    }
    return out;
}

}  // namespace morvalet::document
