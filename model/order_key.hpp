#pragma once
// Keys that order sibling tracks and the devices of a chain. A key strictly
// between any two neighbours can always be made, so nothing is renumbered.
#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

namespace morvalet::model {

// A non-empty byte string whose last byte is not 0, compared byte by byte
// with a proper prefix first.
class OrderKey {
public:
    // None for an empty string or one ending in byte 0.
    static std::optional<OrderKey> from_bytes(std::vector<std::uint8_t> bytes);

    // The middle key [0x80], the master's.
    static OrderKey middle() { return OrderKey({0x80}); }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    friend bool operator==(const OrderKey&, const OrderKey&) = default;
    friend auto operator<=>(const OrderKey&, const OrderKey&) = default;

private:
    explicit OrderKey(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::vector<std::uint8_t> bytes_;
};

}  // namespace morvalet::model

namespace morvalet::order_key {

// A key strictly between `lower` and `upper` (none: no neighbour on that
// side). When `lower` is not below `upper`, a key just after `lower`.
model::OrderKey between(const std::optional<model::OrderKey>& lower, const std::optional<model::OrderKey>& upper);

// The step itself, for callers that know lower < upper; a missing lower is
// the empty string. The bytes of a valid key when the bounds are valid keys.
std::vector<std::uint8_t> between_raw(const std::vector<std::uint8_t>& lower,
                                      const std::optional<std::vector<std::uint8_t>>& upper);

}  // namespace morvalet::order_key
