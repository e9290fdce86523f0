#pragma once
// A project's history as held while the project is open: the journal of
// every transaction of every line of work, the stored part it is rebuilt
// from, the checkpoint, the divergences a replay finds, the lines of work and
// the ideas. Plain values: the owner holds the history whole and calls it on
// one thread; copies are deep. The copies and moves of the records below
// that hold songs or sessions are compiled once, in history_values.cpp.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "commands/covers.hpp"
#include "commands/field.hpp"
#include "commands/field_value.hpp"
#include "commands/timestamp.hpp"
#include "model/records.hpp"
#include "session/session.hpp"
#include "session/transaction.hpp"
#include "versioning/history_events.hpp"
#include "versioning/history_ids.hpp"

namespace morvalet::versioning {

using session::Transaction;

// Every transaction of every line, under its own id, in stamp order.
using Journal = std::map<Timestamp, Transaction>;

// The main line's song at one point, with what it took to get there.
struct Checkpoint {
    model::ProjectRecord state;
    std::vector<Contest> contests;        // deletions withheld on the way to `state`
    Covers covers;                        // the main line's covers when it was made
    std::uint64_t transaction_count = 0;  // journal transactions those covers include
    std::uint64_t skipped = 0;            // operations that failed to apply on the way

    Checkpoint() = default;
    Checkpoint(model::ProjectRecord state, std::vector<Contest> contests, Covers covers,
               std::uint64_t transaction_count, std::uint64_t skipped) noexcept;
    Checkpoint(const Checkpoint&);
    Checkpoint(Checkpoint&&) noexcept;
    Checkpoint& operator=(const Checkpoint&);
    Checkpoint& operator=(Checkpoint&&) noexcept;
    ~Checkpoint();
    friend bool operator==(const Checkpoint&, const Checkpoint&);
};

// What the history stores; every line's song is rebuilt from it.
struct StoredPart {
    model::ProjectRecord initial;  // the song before the first transaction
    std::uint64_t creator = 0;     // the replica that created the project
    std::optional<Checkpoint> checkpoint;
    Journal journal;

    StoredPart() = default;
    StoredPart(model::ProjectRecord initial, std::uint64_t creator, std::optional<Checkpoint> checkpoint,
               Journal journal) noexcept;
    StoredPart(const StoredPart&);
    StoredPart(StoredPart&&) noexcept;
    StoredPart& operator=(const StoredPart&);
    StoredPart& operator=(StoredPart&&) noexcept;
    ~StoredPart();
};

// One thing that work done apart on two computers left different.
struct Divergence {
    // A field set differently in two places; the song holds `kept`.
    struct Value {
        command::Field field;
        command::FieldValue kept;
        command::FieldValue other;
        Timestamp kept_stamp;   // the newest assignment of the field
        Timestamp other_stamp;  // the other computer's assignment
    };
    // A deletion withheld because the object was changed elsewhere.
    struct Deletion {
        DeletedObject object;
        Timestamp deleted_by;
        Timestamp changed_by;
        friend bool operator==(const Deletion&, const Deletion&) = default;
    };
    // A track's instrument replaced differently in two places.
    struct Instrument {
        model::DeviceRecord other;  // the replaced instrument, as it stood after its later edits
        ObjectId track;
        ObjectId kept_device;  // the instrument the track holds
        Timestamp kept_stamp;  // creation of the kept instrument
        Timestamp other_stamp;  // creation of the replaced one
        friend bool operator==(const Instrument&, const Instrument&) = default;
    };
    // An idea kept into the song or let go on one computer while edited on
    // another.
    struct Idea {
        std::string name;
        std::vector<Timestamp> later_edits;  // made to the idea elsewhere afterwards
        IdeaId idea;
        bool kept = false;  // true: kept into the song; false: let go
        friend bool operator==(const Idea&, const Idea&) = default;
    };

    std::variant<Value, Deletion, Instrument, Idea> item;

    // Field values compare as numbers (command::field_values_equal).
    friend bool operator==(const Divergence& a, const Divergence& b);
};

// One line of work: the main line or an idea.
struct LineOfWork {
    session::Session session;
    std::vector<Divergence> divergences;  // as the last materialisation found them
    Covers covers;                        // which journal transactions belong to the line

    LineOfWork() = default;
    LineOfWork(session::Session session, std::vector<Divergence> divergences, Covers covers) noexcept;
    LineOfWork(const LineOfWork&);
    LineOfWork(LineOfWork&&) noexcept;
    LineOfWork& operator=(const LineOfWork&);
    LineOfWork& operator=(LineOfWork&&) noexcept;
    ~LineOfWork();
};

struct IdeaLine {
    std::optional<LineOfWork> line;  // while this computer works on the idea
    std::string name;
    Covers started_from;
    Covers covers;  // as last formed or copied from its line

    IdeaLine() = default;
    IdeaLine(std::optional<LineOfWork> line, std::string name, Covers started_from, Covers covers) noexcept;
    IdeaLine(const IdeaLine&);
    IdeaLine(IdeaLine&&) noexcept;
    IdeaLine& operator=(const IdeaLine&);
    IdeaLine& operator=(IdeaLine&&) noexcept;
    ~IdeaLine();
};

// The stamp clock of idea and named-version events.
struct EventClock {
    std::uint64_t physical = 0;  // milliseconds
    std::uint32_t logical = 0;
    friend bool operator==(const EventClock&, const EventClock&) = default;
};

struct History {
    std::optional<IdeaId> in_use;  // none: the main line is in use
    LineOfWork main;
    StoredPart stored;
    std::vector<Divergence> idea_divergences;  // listed only with the main line
    std::uint64_t replica = 0;                 // this computer's
    std::map<IdeaId, IdeaLine> ideas;
    std::map<Timestamp, IdeaEvent> idea_events;
    std::map<IdeaId, std::uint64_t> joined_ideas;  // idea → author replica of its edits here
    std::map<Timestamp, VersionEvent> version_events;
    EventClock event_clock;
    std::map<Timestamp, Transaction> waiting;  // from elsewhere, waiting for earlier ones; never stored

    History() = default;
    History(const History&);
    History(History&&) noexcept;
    History& operator=(const History&);
    History& operator=(History&&) noexcept;
    ~History();
};

// True when the covers hold an entry for the stamp's replica that is not
// ordered before it.
bool covers_include_stamp(const Covers& covers, const Timestamp& stamp);

// The same entries, each with the whole stamp equal.
bool covers_equal(const Covers& a, const Covers& b);

// Adds the transaction under its id; false, and the journal unchanged, when
// the id is already there.
bool add_to_journal(StoredPart& stored, Transaction transaction);

// The greatest stamp of `replica` in the journal.
std::optional<Timestamp> newest_stamp_of(const StoredPart& stored, std::uint64_t replica);

}  // namespace morvalet::versioning
