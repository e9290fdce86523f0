#pragma once
// Whether a track plays drums, which decides how its clips open.
#include "model/object_id.hpp"

namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::note_editor {

// The track's instrument is the built-in drum machine, or its settings are a
// drum kit, or they name a sampled instrument of the library's "drums"
// category. False for a track without an instrument.
bool plays_drums(const studio::ViewModel& model, model::ObjectId track);

}  // namespace morvalet::note_editor
