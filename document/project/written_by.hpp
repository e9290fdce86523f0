#pragma once
// The project folder's files carry the same writer description as the
// history's head; it is kept with the history's records.
#include "versioning/written_by.hpp"

namespace morvalet::document {

using versioning::read_written_by;
using versioning::WrittenBy;
using versioning::write_written_by;

}  // namespace morvalet::document
