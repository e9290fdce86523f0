#pragma once
// Building a new project from edits: the importers and the demo song perform
// ordinary edit commands on the new project's history one after the other,
// as a person's edits are performed, with a refused edit turned into a
// remark for the import report instead of a failure.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "commands/edit_command.hpp"
#include "document/imports/import_remark.hpp"
#include "model/instrument_settings.hpp"
#include "model/object_id.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"

namespace morvalet::document {

// The history of the project being built, the one time value every edit is
// given (the history's clock orders edits of the same time), and the
// remarks in the order they arose.
struct BuildingHistory {
    versioning::History history;
    std::uint64_t now = 0;
    std::vector<ImportRemark> remarks;
};

// Performs the edit; false when it was refused, which adds the remark
// that names the edit's kind and says in words why it was refused.
bool perform_import_edit(BuildingHistory& building, const command::EditCommand& edit);

// Performs an edit that creates one clip and gives the clip it made; none
// when the edit was refused or made no clip.
std::optional<model::ObjectId> perform_create_clip(BuildingHistory& building, const command::EditCommand& edit);

// Every track of the song of the line in use.
std::set<model::ObjectId> track_ids(const versioning::History& history);

// Adds a top-level track with its colour, volume (decibels) and pan. None
// when the name is blank, or the volume or pan cannot be set; a refused edit
// is passed on. Edits already performed stay.
base::Result<std::optional<model::ObjectId>, versioning::VersioningError> demo_song_add_track(
    BuildingHistory& building, std::string_view name, std::optional<model::InstrumentSettings> instrument,
    std::uint8_t color, float volume, float pan);

// Creates a notes clip on `track` at a position and length in ticks of 960
// per beat and gives the notes content of the first clip starting there.
base::Result<std::optional<model::ObjectId>, versioning::VersioningError> demo_song_add_clip(
    BuildingHistory& building, model::ObjectId track, std::uint64_t start_ticks, std::uint64_t length_ticks,
    std::string_view name);

}  // namespace morvalet::document
