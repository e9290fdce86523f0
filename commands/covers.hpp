#pragma once
// Version vectors: for each replica the newest stamp seen from it.
#include <cstdint>
#include <map>

#include "commands/timestamp.hpp"

namespace morvalet::commands {

struct Covers {
    // Keyed by replica, ascending; each stamp's replica equals its key.
    std::map<std::uint64_t, Timestamp> entries;
    friend bool operator==(const Covers&, const Covers&) = default;
};

// Notes that `stamp` has been seen.
void raise_covers(Covers& covers, const Timestamp& stamp);
// Notes every stamp of `other`.
void merge_covers(Covers& covers, const Covers& other);
// True when `a` has seen everything `b` has.
bool covers_include(const Covers& a, const Covers& b);

}  // namespace morvalet::commands
