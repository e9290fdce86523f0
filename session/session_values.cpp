/*
 * Defines out of line the constructors, copies, moves and destructors of Transaction, Gesture and
 * Session. All of them are the compiler's member-wise defaults except the two value constructors,
 * which move each argument into its field.
 */
#include "session/session.hpp"
#include "session/transaction.hpp"

#include <utility>

namespace morvalet::session {

// Each argument is taken by value and moved into the field of the same name, so a caller that
// passes temporaries or uses std::move pays for no extra copy of the operations.
Transaction::Transaction(std::optional<Timestamp> undoes, std::vector<Operation> operations, Timestamp id,
                         Covers seen, EditKind kind) noexcept
    : undoes(std::move(undoes)), operations(std::move(operations)), id(std::move(id)), seen(std::move(seen)),
      kind(kind) {}
Transaction::Transaction(const Transaction&) = default;
Transaction::Transaction(Transaction&&) noexcept = default;
Transaction& Transaction::operator=(const Transaction&) = default;
Transaction& Transaction::operator=(Transaction&&) noexcept = default;
Transaction::~Transaction() = default;

// The provisional record and the optional command are moved in the same way as in Transaction's
// constructor.
Gesture::Gesture(model::ProjectRecord provisional, std::optional<command::EditCommand> command) noexcept
    : provisional(std::move(provisional)), command(std::move(command)) {}
Gesture::Gesture(const Gesture&) = default;
Gesture::Gesture(Gesture&&) noexcept = default;
Gesture& Gesture::operator=(const Gesture&) = default;
Gesture& Gesture::operator=(Gesture&&) noexcept = default;
Gesture::~Gesture() = default;

// Copying or moving a Session copies or moves each of its members in turn, its transactions
// included.
Session::Session(const Session&) = default;
Session::Session(Session&&) noexcept = default;
Session& Session::operator=(const Session&) = default;
Session& Session::operator=(Session&&) noexcept = default;
Session::~Session() = default;

}  // namespace morvalet::session
