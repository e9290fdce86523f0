#pragma once
// How an operation that could not be applied is reported as a refused edit.
#include "commands/operation.hpp"

namespace morvalet::session {

inline command::EditError refusal_of(const command::ApplyFailure& failure) {
    using Kind = command::ApplyFailure::Kind;
    switch (failure.kind) {
        case Kind::refused_value: return command::EditError::out_of_range();
        case Kind::absent: return command::EditError::missing(failure.id);
        case Kind::edit: return failure.error;
    }
    return command::EditError::out_of_range();
}

}  // namespace morvalet::session
