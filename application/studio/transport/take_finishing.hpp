#pragma once
// What finishing takes and keeping played notes share with the rest of the
// studio: the track that receives played notes, the loop range a take uses,
// and the body of the job that stores a finished audio take.
#include <filesystem>
#include <optional>

#include "model/object_id.hpp"
#include "model/records.hpp"
#include "playback/note_take.hpp"
#include "playback/take_store.hpp"
#include "views/view_model/file_job.hpp"
#include "views/view_model/selection.hpp"

namespace morvalet::studio {

// The armed track when it is in the song and has an instrument, else the
// first selected track, in id order, that is and has one.
std::optional<model::ObjectId> played_notes_track(const model::ProjectRecord& song,
                                                  std::optional<model::ObjectId> armed, const Selection& selection);

// The song's loop while it is switched on.
std::optional<note_take::LoopRange> take_loop(const model::ProjectRecord& song);

// Opens the store at `store_folder`, stores the take there and answers
// `TakeSaved` with the edit that places it, or the failure's text.
FileJobResult save_take(const takes::TakeToStore& take, const std::filesystem::path& store_folder,
                        const model::ProjectRecord& song, std::optional<double> extra_delay);

}  // namespace morvalet::studio
