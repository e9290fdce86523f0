#pragma once
// The identities of ideas and named versions.
#include <compare>
#include <cstdint>

#include "commands/timestamp.hpp"

namespace morvalet::versioning {

// An idea is named by a number that is also the replica its edits are
// stamped with on the computer that started it.
struct IdeaId {
    std::uint64_t value = 0;
    friend bool operator==(const IdeaId&, const IdeaId&) = default;
    friend auto operator<=>(const IdeaId&, const IdeaId&) = default;
};

// A named version is named by the stamp of the event that named it.
struct VersionId {
    commands::Timestamp stamp;
    friend bool operator==(const VersionId&, const VersionId&) = default;
    friend auto operator<=>(const VersionId&, const VersionId&) = default;
};

}  // namespace morvalet::versioning
