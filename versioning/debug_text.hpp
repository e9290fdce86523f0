#pragma once
// The debug texts of the history's values and errors: one line each, a
// variant's name with its payload in parentheses ("Clock(CounterExhausted)").
// They reach people inside the history's and the studio's own messages, so
// their form is fixed.
#include <cstdint>
#include <string>

#include "commands/edit_error.hpp"
#include "commands/timestamp.hpp"
#include "model/edit_refusal.hpp"
#include "model/object_id.hpp"
#include "session/session_error.hpp"
#include "versioning/history_error.hpp"
#include "versioning/history_ids.hpp"

namespace morvalet::versioning {

struct Divergence;

// The low 32 bits of the replica as eight hexadecimal digits, ".", the
// sequence in decimal: 0000002a.17.
std::string debug_text(model::ObjectId id);
// "replica " and all 64 bits as sixteen hexadecimal digits.
std::string replica_debug_text(std::uint64_t replica);
std::string debug_text(IdeaId idea);
// Timestamp { physical: P, logical: L, replica: R }.
std::string debug_text(const commands::Timestamp& stamp);
std::string debug_text(const VersionId& version);
std::string debug_text(const model::EditRefusal& refusal);
std::string debug_text(const command::EditError& error);
std::string debug_text(commands::ClockError error);
std::string debug_text(const session::SessionError& error);
std::string debug_text(const VersioningError& error);
// The kind and every field in declaration order: "Value { field: …, kept: …,
// other: …, kept_stamp: Timestamp { … }, other_stamp: Timestamp { … } }";
// values that are records are written in their stored JSON form, object ids
// with all 64 bits of their replica. Equal divergences give equal texts.
std::string debug_text(const Divergence& divergence);

}  // namespace morvalet::versioning
