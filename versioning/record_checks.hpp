#pragma once
// The checks the readers apply to one whole record after reading it: a clip,
// the notes of a content and a device. Each gives the checked value or the
// text of the first rule broken.
#include <vector>

#include "base/result.hpp"
#include "model/records.hpp"
#include "model/rule_error.hpp"

namespace morvalet::versioning {

// In this order: start, length and end; content offset; fades. Fills in the
// clip's end.
base::Result<model::ClipRecord, model::RuleError> check_clip(model::ClipRecord clip);

// The note map of a notes content; a note id given twice fails.
base::Result<model::NoteMap, model::RuleError> notes_from_list(std::vector<model::NoteRecord> notes);

// The device rebuilt from its kind's catalogue entry or its plug-in's
// identity, with the stored parameters laid over the defaults.
base::Result<model::DeviceRecord, model::RuleError> check_device(model::DeviceRecord device);

}  // namespace morvalet::versioning
