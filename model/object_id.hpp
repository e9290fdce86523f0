#pragma once
// Identities of song objects and the source of new ones.
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

namespace morvalet::model {

// The replica (computer) that made the object and that replica's running
// number. Ordered by replica, then sequence.
struct ObjectId {
    std::uint64_t replica = 0;
    std::uint64_t sequence = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
    friend auto operator<=>(const ObjectId&, const ObjectId&) = default;
};

struct IdAllocator {
    std::uint64_t replica = 0;
    std::uint64_t next = 0;  // the sequence the next id gets

    // (replica, next), advancing `next`; none once `next` is 2^64 - 1, so the
    // largest sequence ever handed out is 2^64 - 2.
    std::optional<ObjectId> allocate() {
        if (next == std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
        return ObjectId{replica, next++};
    }
    friend bool operator==(const IdAllocator&, const IdAllocator&) = default;
};

}  // namespace morvalet::model
