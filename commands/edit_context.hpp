#pragma once
// What the command application works with while it turns one command into
// operations: the song it reads, the allocator it draws new ids from, and the
// list it appends to. The song is never changed here.
#include <vector>

#include "base/result.hpp"
#include "commands/edit_error.hpp"
#include "commands/operation.hpp"
#include "model/records.hpp"

namespace morvalet::command {

struct EditContext {
    const model::ProjectRecord& project;
    // The session's own allocator for an edit, a copy for a gesture step.
    // Ids drawn stay drawn even when the command is refused afterwards.
    model::IdAllocator& ids;
    std::vector<Operation> operations;
};

using EditOutcome = base::Status<EditError>;

}  // namespace morvalet::command
