#pragma once
// Advice for large buffers written once, front to back, into fresh memory:
// faulting such a buffer in 4 KiB pages, one fault per page, costs more than
// filling it (on a virtual machine several times more). Both calls are only
// hints; where the system refuses them the pages fault in as they are
// written, and nothing else changes.
#include <cstddef>

namespace morvalet::base {

// Asks for large pages over the whole large pages inside the buffer.
void prefer_large_pages(void* start, std::size_t bytes);

// Makes the buffer's pages present in one step.
void make_present(void* start, std::size_t bytes);

// Both: large pages where they fit, present at once. For a buffer that is
// about to be filled whole.
void prepare_fresh_pages(void* start, std::size_t bytes);

}  // namespace morvalet::base
