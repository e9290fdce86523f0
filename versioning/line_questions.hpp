#pragma once
// What the views ask of the line in use: the kinds of its recent edits, the
// last change of some objects, the earlier values of a field; and the two
// edits they offer: undoing the last edit of some objects made here, and
// setting a field back to an earlier value. Answered from the line's session
// alone: what the line in use recorded is what counts.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "commands/field.hpp"
#include "commands/field_value.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"

namespace morvalet::versioning {

struct LastChange {
    Timestamp stamp;
    command::EditKind kind = command::EditKind::rename_project;
    bool here = false;  // made on this computer, on the main line or in an idea it works on
};

struct EarlierValue {
    command::FieldValue from;  // the value the assignment replaced
    command::FieldValue to;    // the value it set
    Timestamp stamp;           // its transaction's id
    command::EditKind kind = command::EditKind::rename_project;
    bool here = false;
};

namespace undo_outcome {
struct Undone {
    command::EditKind kind;
    friend bool operator==(const Undone&, const Undone&) = default;
};
struct NothingOfMine {
    friend bool operator==(const NothingOfMine&, const NothingOfMine&) = default;
};
struct NothingLeft {
    command::EditKind kind;  // of the edit that was tried
    friend bool operator==(const NothingLeft&, const NothingLeft&) = default;
};
}  // namespace undo_outcome

using UndoOutcome = std::variant<undo_outcome::Undone, undo_outcome::NothingOfMine, undo_outcome::NothingLeft>;

// True when the stamp is this computer's: its replica, or the author replica
// of an idea it works on.
bool made_here(const History& history, const Timestamp& stamp);

// The kinds of the last `count` transactions, oldest first.
std::vector<command::EditKind> recent_kinds(const History& history, std::size_t count);

// The newest transaction that touches any of the objects.
std::optional<LastChange> last_change(const History& history, std::span<const ObjectId> objects);

// Every assignment of the field, newest first.
std::vector<EarlierValue> earlier_values(const History& history, const command::Field& field);

base::Result<UndoOutcome, VersioningError> undo_last_edit_of(History& history, std::span<const ObjectId> objects,
                                                             std::uint64_t now);

// Sets the field back to `value`; none when the field's object is gone or it
// already holds the value.
base::Result<std::optional<Timestamp>, VersioningError> restore_earlier_value(History& history,
                                                                              const command::Field& field,
                                                                              const command::FieldValue& value,
                                                                              std::uint64_t now);

}  // namespace morvalet::versioning
