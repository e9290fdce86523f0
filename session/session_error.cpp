/*
 * Words session errors for logs and tools: describe picks a text by the error's kind,
 * refusal_reason by the edit error's kind, and broken_rule by the kind of structural refusal, each
 * naming the object's id where the refusal carries one. Every switch is followed by a general
 * text, returned when the kind matches none of the listed cases.
 */
#include "session/session_error.hpp"

#include <fmt/format.h>

namespace morvalet::session {

namespace {

// The replica is written as eight zero-padded lowercase hex digits, then a dot and the decimal
// sequence: replica 0x2a with sequence 7 gives "the object 0000002a.7".
std::string object(model::ObjectId id) { return fmt::format("the object {:08x}.{}", id.replica, id.sequence); }

// Which of the song's rules the change would break.
std::string broken_rule(const model::EditRefusal& refusal) {
    using Kind = model::EditRefusal::Kind;
    switch (refusal.kind) {
        case Kind::AlreadyExists: return object(refusal.id) + " is there already";
        case Kind::Missing: return object(refusal.id) + " is not in the song";
        case Kind::MasterIsFixed: return "the master track stays as it is";
        case Kind::WouldNestInItself: return "a group would hold itself";
        case Kind::StillInUse: return object(refusal.id) + " is still in use";
        case Kind::WouldFeedBack: return "the signal would feed back into itself";
        case Kind::NotAutomatable: return object(refusal.id) + " has no such parameter to automate";
        case Kind::SecondInstrument: return object(refusal.id) + " has an instrument already";
    }
    return "the song's structure would break";
}

}  // namespace

std::string refusal_reason(const command::EditError& error) {
    using Kind = command::EditError::Kind;
    switch (error.kind) {
        case Kind::missing: return object(error.id) + " is not in the song";
        case Kind::no_such_parameter: return object(error.id) + " has no parameter of that name";
        case Kind::not_notes: return object(error.id) + " plays a recording, not notes";
        case Kind::not_audio: return object(error.id) + " plays no recording";
        case Kind::out_of_range: return "a value or a position lies outside what it allows";
        case Kind::master_is_fixed: return "the master track cannot take part in it";
        // Structural refusals carry their own kind in `refusal`, worded by broken_rule.
        case Kind::structure: return broken_rule(error.refusal);
        case Kind::identities_exhausted: return "no identifiers are left for new objects";
        case Kind::overflow: return "a time is too large to work with";
    }
    return "it breaks a rule of the song";
}

std::string describe(const SessionError& error) {
    switch (error.kind) {
        case SessionError::Kind::refused: return "the edit was refused: " + refusal_reason(error.refusal);
        // Clock failures are worded by the clock's own describe, without the refused prefix.
        case SessionError::Kind::clock: return commands::describe(error.clock);
        case SessionError::Kind::gesture_open: return "a gesture is still open";
    }
    return "the edit failed";
}

}  // namespace morvalet::session
