#pragma once
#include <cstdint>
#include <string>

#include "commands/edit_error.hpp"
#include "commands/timestamp.hpp"

namespace morvalet::session {

struct SessionError {
    enum class Kind : std::uint8_t { refused, clock, gesture_open };
    Kind kind = Kind::refused;
    command::EditError refusal{};                // for refused
    commands::ClockError clock{};                // for clock

    static SessionError refused(command::EditError error) { return {Kind::refused, error, {}}; }
    static SessionError clock_failed(commands::ClockError error) { return {Kind::clock, {}, error}; }
    static SessionError gesture_open() { return {Kind::gesture_open, {}, {}}; }

    friend bool operator==(const SessionError& a, const SessionError& b) {
        if (a.kind != b.kind) return false;
        if (a.kind == Kind::refused) return a.refusal == b.refusal;
        if (a.kind == Kind::clock) return a.clock == b.clock;
        return true;
    }
};

// How a refusal is worded for a person belongs to the studio; these texts
// are for logs and the tools: which rule refused the edit, in a few words
// ("a value or a position lies outside what it allows").
std::string refusal_reason(const command::EditError& error);
// "the edit was refused: " and the reason, or what else went wrong.
std::string describe(const SessionError& error);

}  // namespace morvalet::session
