#pragma once
// The two families of the history's failures: HistoryError for loading and
// writing back a stored history, VersioningError for the operations on lines
// of work, ideas and named versions.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "session/session_error.hpp"
#include "storage/store_error.hpp"
#include "versioning/history_ids.hpp"
#include "versioning/written_by.hpp"

namespace morvalet::versioning {

// The newest head format this program reads and the one it writes.
inline constexpr std::uint32_t known_history_format = 2;

struct VersioningError {
    struct Session {
        session::SessionError error;
        friend bool operator==(const Session&, const Session&) = default;
    };
    struct NoSuchIdea {
        IdeaId idea;
        friend bool operator==(const NoSuchIdea&, const NoSuchIdea&) = default;
    };
    struct NotJoined {
        IdeaId idea;
        friend bool operator==(const NotJoined&, const NotJoined&) = default;
    };
    struct AlreadyJoined {
        IdeaId idea;
        friend bool operator==(const AlreadyJoined&, const AlreadyJoined&) = default;
    };
    struct IdentityTaken {
        std::uint64_t replica = 0;
        friend bool operator==(const IdentityTaken&, const IdentityTaken&) = default;
    };
    struct NoSuchVersion {
        VersionId version;
        friend bool operator==(const NoSuchVersion&, const NoSuchVersion&) = default;
    };
    std::variant<Session, NoSuchIdea, NotJoined, AlreadyJoined, IdentityTaken, NoSuchVersion> value;
    friend bool operator==(const VersioningError&, const VersioningError&) = default;
};

struct HistoryError {
    // The content store failed while history objects were read or written.
    struct Store {
        store::StoreError error;
    };
    // A stored object does not read, or could not be written as it should.
    struct Malformed {
        std::string text;
    };
    // The head's format is newer than this program knows.
    struct NewerFormat {
        std::optional<WrittenBy> written_by;  // the head's, when it had one
        std::uint32_t format = 0;
    };
    // What was read does not fit together when replayed.
    struct Inconsistent {
        VersioningError error;
    };
    std::variant<Store, Malformed, NewerFormat, Inconsistent> value;
};

inline HistoryError malformed(std::string text) { return {HistoryError::Malformed{std::move(text)}}; }

// The display text: the store's own text, "an object is not what it should
// be: …", "made with a newer Morvalet (0.9.0), in format 5 where this one
// knows up to 2", or "the history does not hold together: " with the debug
// text of the versioning error.
std::string describe(const HistoryError& error);

}  // namespace morvalet::versioning
