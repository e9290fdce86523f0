#pragma once
// What the history keeps besides its transactions: what happened to ideas
// and named versions, the ideas this computer works on, and contests (an
// object deleted on one computer while another changed it).
#include <cstdint>
#include <string>
#include <variant>

#include "commands/covers.hpp"
#include "commands/timestamp.hpp"
#include "model/object_id.hpp"
#include "versioning/history_ids.hpp"

namespace morvalet::versioning {

using commands::Covers;
using commands::Timestamp;
using model::ObjectId;

namespace idea_change {
struct Started {
    std::string name;
    Covers started_from;
    friend bool operator==(const Started&, const Started&) = default;
};
struct Joined {
    friend bool operator==(const Joined&, const Joined&) = default;
};
struct Renamed {
    std::string name;
    friend bool operator==(const Renamed&, const Renamed&) = default;
};
struct Released {
    Covers covered;
    friend bool operator==(const Released&, const Released&) = default;
};
struct Kept {
    Covers covered;
    friend bool operator==(const Kept&, const Kept&) = default;
};
struct Reopened {
    friend bool operator==(const Reopened&, const Reopened&) = default;
};
struct LeftAsIs {
    Covers covered;
    friend bool operator==(const LeftAsIs&, const LeftAsIs&) = default;
};
}  // namespace idea_change

// The variant's index is its stored number.
using IdeaChange = std::variant<idea_change::Started, idea_change::Joined, idea_change::Renamed,
                                idea_change::Released, idea_change::Kept, idea_change::Reopened,
                                idea_change::LeftAsIs>;

struct IdeaEvent {
    IdeaId idea;
    Timestamp stamp;  // when it happened
    IdeaChange change;
    friend bool operator==(const IdeaEvent&, const IdeaEvent&) = default;
};

// An idea this computer works on, with the replica its edits there carry.
struct JoinedIdea {
    IdeaId idea;
    std::uint64_t author = 0;
    friend bool operator==(const JoinedIdea&, const JoinedIdea&) = default;
};

namespace version_change {
struct Named {
    std::string name;
    Covers covers;  // of the song it marks
    friend bool operator==(const Named&, const Named&) = default;
};
struct Renamed {
    std::string name;
    friend bool operator==(const Renamed&, const Renamed&) = default;
};
}  // namespace version_change

using VersionChange = std::variant<version_change::Named, version_change::Renamed>;

struct VersionEvent {
    VersionId version;
    Timestamp stamp;  // when it happened
    VersionChange change;
    friend bool operator==(const VersionEvent&, const VersionEvent&) = default;
};

namespace deleted {
struct Track {
    ObjectId id;
    friend bool operator==(const Track&, const Track&) = default;
};
struct Clip {
    ObjectId clip;
    ObjectId content;  // the content it plays
    friend bool operator==(const Clip&, const Clip&) = default;
};
struct Content {
    ObjectId id;
    friend bool operator==(const Content&, const Content&) = default;
};
struct Note {
    ObjectId content;  // the notes content that held it
    ObjectId note;
    friend bool operator==(const Note&, const Note&) = default;
};
struct Send {
    ObjectId id;
    friend bool operator==(const Send&, const Send&) = default;
};
struct Marker {
    ObjectId id;
    friend bool operator==(const Marker&, const Marker&) = default;
};
struct TempoChange {
    ObjectId id;
    friend bool operator==(const TempoChange&, const TempoChange&) = default;
};
struct Device {
    ObjectId id;
    friend bool operator==(const Device&, const Device&) = default;
};
struct Point {
    ObjectId device;  // the automated device
    ObjectId point;
    friend bool operator==(const Point&, const Point&) = default;
};
}  // namespace deleted

using DeletedObject = std::variant<deleted::Track, deleted::Clip, deleted::Content, deleted::Note, deleted::Send,
                                   deleted::Marker, deleted::TempoChange, deleted::Device, deleted::Point>;

struct Contest {
    DeletedObject object;  // deleted on one side
    Timestamp deleted_by;  // the transaction that deleted it
    Timestamp changed_by;  // the transaction that changed it elsewhere
    friend bool operator==(const Contest&, const Contest&) = default;
};

}  // namespace morvalet::versioning
