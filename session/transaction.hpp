#pragma once
// One recorded edit: its stamp, its kind, its operations in the order
// applied, what the session had seen just before it, and the transaction it
// reverts when it is an undo or a redo.
#include <optional>
#include <vector>

#include "commands/covers.hpp"
#include "commands/edit_kind.hpp"
#include "commands/operation.hpp"
#include "commands/timestamp.hpp"

namespace morvalet::session {

using command::EditKind;
using command::Operation;
using commands::Covers;
using commands::Timestamp;

struct Transaction {
    std::optional<Timestamp> undoes;
    std::vector<Operation> operations;
    Timestamp id;
    Covers seen;  // without this transaction's own stamp
    EditKind kind = EditKind::rename_project;

    // Copied and moved out of line (session_values.cpp): the operations'
    // copies are large.
    Transaction() = default;
    Transaction(std::optional<Timestamp> undoes, std::vector<Operation> operations, Timestamp id, Covers seen,
                EditKind kind) noexcept;
    Transaction(const Transaction&);
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(const Transaction&);
    Transaction& operator=(Transaction&&) noexcept;
    ~Transaction();
};

}  // namespace morvalet::session
