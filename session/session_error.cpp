#include "session/session_error.hpp"

namespace morvalet::session {

std::string describe(const SessionError& error) {
    switch (error.kind) {
        case SessionError::Kind::refused: return "the edit was refused";
        case SessionError::Kind::clock: return commands::describe(error.clock);
        case SessionError::Kind::gesture_open: return "a gesture is still open";
    }
    return "the edit failed";
}

}  // namespace morvalet::session
