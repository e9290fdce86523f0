#pragma once
// Large fresh buffers written once front to back (decoded recordings,
// downloaded bundles, rendered songs) fault in one 4 KiB page at a time, which
// on a virtual machine can cost more than the work that fills them. Where the
// system offers large pages for memory that asks for them, this asks, before
// the buffer is first touched.
#include <cstddef>

namespace morvalet::base {

// Advises the whole 2 MiB pages that lie inside the `bytes` from `start`;
// only a hint, whose refusal changes nothing.
void prefer_large_pages(void* start, std::size_t bytes) noexcept;

}  // namespace morvalet::base
