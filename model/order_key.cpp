/*
 * Builds order keys that sort between two neighbours. between picks the case, and between_raw then
 * either extends past the lower key with after or walks both keys with step. Both produce byte
 * strings that do not end in 0, and from_bytes checks this before they become keys.
 */
#include "model/order_key.hpp"

#include <algorithm>

#include "base/panic.hpp"

namespace morvalet::model {

std::optional<OrderKey> OrderKey::from_bytes(std::vector<std::uint8_t> bytes) {
    // A trailing 0 byte is refused because no key could then fit between it and its prefix:
    // nothing lies between [0x80] and [0x80, 0x00].
    if (bytes.empty() || bytes.back() == 0) return std::nullopt;
    return OrderKey(std::move(bytes));
}

}  // namespace morvalet::model

namespace morvalet::order_key {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes rest_from(const Bytes& bytes, std::size_t from) {
    if (from >= bytes.size()) return {};
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

Bytes prefixed(std::uint8_t first, Bytes rest) {
    rest.insert(rest.begin(), first);
    return rest;
}

// A key after `lo` with no upper neighbour.
Bytes after(const Bytes& lo) {
    // With no lower key the middle byte is used; otherwise a byte halfway from lo[0] to 0x100 is
    // used. For example, 0x40 gives 0xA0, which is always above lo[0] and never 0.
    if (lo.empty()) return {0x80};
    // 0xFF has no byte above it, so it is kept and the key goes on past the rest: after [0xFF] is
    // [0xFF, 0x80].
    if (lo[0] == 0xFF) return prefixed(0xFF, after(rest_from(lo, 1)));
    return {static_cast<std::uint8_t>(lo[0] / 2 + 0x80)};
}

Bytes step(const Bytes& lo, const Bytes& hi) {
    if (hi.empty()) {
        // Not reached from between() with keys that obey the rules.
        if (lo.empty()) return {0x00, 0x80};
        if (lo[0] == 0) return prefixed(0x00, after(rest_from(lo, 1)));
        return {static_cast<std::uint8_t>(lo[0] / 2)};
    }
    // The common prefix, lo read as padded with zero bytes, at most hi's length.
    std::size_t n = 0;
    while (n < hi.size() && hi[n] == (n < lo.size() ? lo[n] : 0)) ++n;
    // With a shared prefix, keep it and step between the tails. For example, lo [0x80] and hi
    // [0x80, 0x40] share one byte, then step([], [0x40]) gives 0x20, so the result is [0x80,
    // 0x20].
    if (n > 0) {
        Bytes result(hi.begin(), hi.begin() + static_cast<std::ptrdiff_t>(n));
        const Bytes tail = step(rest_from(lo, n), rest_from(hi, n));
        result.insert(result.end(), tail.begin(), tail.end());
        return result;
    }
    const unsigned a = lo.empty() ? 0 : lo[0];
    const unsigned b = hi[0];
    // A gap of at least 2 leaves room for a byte between them: lo [0x10] and hi [0x90] give 0x50.
    if (b < a || b - a >= 2) return {static_cast<std::uint8_t>((a + b) / 2)};
    // Neighbouring bytes with a one-byte hi: stay on a and go past lo's rest, so [0x80] and [0x81]
    // give [0x80, 0x80].
    if (hi.size() == 1) return prefixed(static_cast<std::uint8_t>(a), after(rest_from(lo, 1)));
    // When hi is longer, its first byte alone lies above lo and, as a proper prefix, below hi.
    return {static_cast<std::uint8_t>(b)};
}

}  // namespace

std::vector<std::uint8_t> between_raw(const std::vector<std::uint8_t>& lower,
                                      const std::optional<std::vector<std::uint8_t>>& upper) {
    if (!upper) return after(lower);
    return step(lower, *upper);
}

model::OrderKey between(const std::optional<model::OrderKey>& lower, const std::optional<model::OrderKey>& upper) {
    Bytes bytes;
    // For equal or reversed bounds, appending 0x80 to lower gives a key just after it, since a
    // proper prefix sorts first.
    if (lower && upper && !(*lower < *upper)) {
        bytes = lower->bytes();
        bytes.push_back(0x80);
    } else {
        bytes = between_raw(lower ? lower->bytes() : Bytes{},
                            upper ? std::optional<Bytes>(upper->bytes()) : std::nullopt);
    }
    auto key = model::OrderKey::from_bytes(std::move(bytes));
    // A result ending in 0 would break the key rule, so the program stops here instead of
    // returning such a key.
    if (!key) base::panic("an order key between two keys ended in byte 0");
    return *key;
}

}  // namespace morvalet::order_key
