#pragma once
// Deletions that must not be carried out: one computer deleted an object
// while another, not knowing of it, went on changing it. The song then keeps
// the object whole, with the change, and a contest is recorded for the person
// to settle later.
#include <compare>
#include <cstddef>
#include <map>
#include <span>

#include "commands/operation.hpp"
#include "versioning/history.hpp"

namespace morvalet::versioning {

// One operation of the journal: its transaction and its place in that
// transaction's list, from 0. Ordered by stamp, then position.
struct OperationKey {
    Timestamp transaction;
    std::size_t position = 0;
    friend bool operator==(const OperationKey&, const OperationKey&) = default;
    friend auto operator<=>(const OperationKey&, const OperationKey&) = default;
};

// The deleting operations among `transactions` (in stamp order) that are
// contested, each with its contest. Every deleting operation of a transaction
// that belongs to a contested root (a deleted group with its tracks, clips,
// devices, sends, contents and points) is listed, so the root survives whole;
// all of them name the root.
std::map<OperationKey, Contest> contested_deletions(std::span<const Transaction* const> transactions);

// True when the operation changes the object or makes something depend on it.
// A removed automation point is never touched by itself.
bool operation_touches(const DeletedObject& object, const command::Operation& operation);

// True for the fields a device holds: its parameters through its place.
bool is_device_field(command::FieldKind kind);

}  // namespace morvalet::versioning
