#pragma once
// Where the person is: the clip open in the note editor and the selected
// tracks, clips and notes, with the note editor's grid and strength. Views
// read it from the view model and push a whole new one to change it.
#include <cstdint>
#include <optional>
#include <set>

#include "model/object_id.hpp"
#include "model/records.hpp"

namespace morvalet::model {
struct ProjectRecord;
}

namespace morvalet::studio {

using IdSet = std::set<model::ObjectId>;

struct InterfacePlace {
    std::optional<model::ObjectId> editor_clip;  // the clip open in the note editor
    IdSet tracks;
    IdSet clips;
    IdSet notes;  // of every clip together
    // Grid kinds 0 to 6: "Bar", "Beat", "1/8", "1/16", "1/32", "1/8T", "Off".
    std::uint8_t grid = 3;
    std::uint8_t strength = 100;  // percent, for quantize and humanize

    friend bool operator==(const InterfacePlace&, const InterfacePlace&) = default;
};

// The views' name for the place they read and push.
using Selection = InterfacePlace;

}  // namespace morvalet::studio

namespace morvalet::views {

// Everything selected: with the editor panel focused on a clip of notes,
// every note of that clip (the clips stay as they were); otherwise every
// clip of the song and no notes. The open clip, tracks, grid and strength
// never change.
studio::Selection select_all(const studio::Selection& selection, const model::ProjectRecord& song,
                             bool editor_focused);

// A fresh selection on that clip, with its track, or an empty one when the
// clip does not exist; grid 1/16 and strength 100 either way.
studio::Selection selection_for_clip(const model::ProjectRecord& song, std::optional<model::ObjectId> clip);

// The first clip holding at least one note on any track whose instrument is
// the built-in device of `kind`, tracks from the master down.
std::optional<model::ObjectId> first_clip_of_kind(const model::ProjectRecord& song, model::DeviceKind kind);

// The clip a newly opened project shows first: a sampled instrument's, else
// a synthesiser's; drum kits are never chosen.
std::optional<model::ObjectId> first_clip_to_show(const model::ProjectRecord& song);

// Drops what the song no longer holds. Notes are kept only when they belong
// to the open clip's notes: a note of another clip is not one the editor
// can act on.
void prune_selection(studio::Selection& selection, const model::ProjectRecord& song);

}  // namespace morvalet::views
