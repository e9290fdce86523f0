/*
 * Applies edit commands to a history being built during an import. Refused edits become remarks
 * and do not stop the import. perform runs one command through versioning::perform_command at
 * building.now. perform_import_edit turns a failure into an edit_refused remark. The create and
 * add helpers find the new object by comparing the project before and after the edit. The
 * demo-song helpers pass versioning errors up with MORVALET_TRY, but return none for values they
 * reject.
 */
#include "document/imports/import_edits.hpp"

#include <cmath>
#include <limits>

#include "commands/edit_kind.hpp"
#include "model/names.hpp"
#include "model/project.hpp"
#include "units/rational.hpp"
#include "versioning/debug_text.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::document {
namespace {

namespace edit = command::edit;
using versioning::VersioningError;
using Step = base::Result<std::optional<model::ObjectId>, VersioningError>;

// Collects the ids of every clip in the project, so that perform_create_clip can compare them
// before and after an edit.
std::set<model::ObjectId> clip_ids(const model::ProjectRecord& song) {
    std::set<model::ObjectId> ids;
    for (const auto& [id, clip] : song.clips) ids.insert(id);
    return ids;
}

// Ticks of 960 per beat as beats; none beyond what a position can hold.
std::optional<units::Rational> beats_of_ticks(std::uint64_t ticks) {
    // A larger tick count would wrap when cast to int64. Otherwise 1440 ticks gives 1440/960, one
    // and a half beats.
    if (ticks > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return rational::from_parts({static_cast<std::int64_t>(ticks), 960});
}

base::Status<VersioningError> perform(BuildingHistory& building, const command::EditCommand& command) {
    auto performed = versioning::perform_command(building.history, command, building.now);
    if (!performed) return base::fail(std::move(performed.error()));
    return {};
}

}  // namespace

bool perform_import_edit(BuildingHistory& building, const command::EditCommand& edit) {
    const auto performed = perform(building, edit);
    if (performed) return true;
    // The reason in words: an edit of an import is refused by the song's
    // rules, which the session words; anything else keeps its own form.
    const versioning::VersioningError& error = performed.error();
    const auto* session = std::get_if<versioning::VersioningError::Session>(&error.value);
    // Three cases: a non-session error gives its debug text, a refused session edit gives its
    // refusal reason, and other session errors give their description.
    std::string reason = !session ? versioning::debug_text(error)
                         : session->error.kind == session::SessionError::Kind::refused
                             ? session::refusal_reason(session->error.refusal)
                             : session::describe(session->error);
    // The remark names the edit by its kind name.
    building.remarks.push_back({.kind = ImportRemarkKind::edit_refused,
                                .name = std::string(command::kind_name(command::kind_of(edit))),
                                .reason = std::move(reason)});
    return false;
}

std::optional<model::ObjectId> perform_create_clip(BuildingHistory& building, const command::EditCommand& edit) {
    // The new clip is the first id that was not there before. An edit that adds no clip gives
    // none.
    const auto before = clip_ids(versioning::current_project(building.history));
    if (!perform_import_edit(building, edit)) return std::nullopt;
    for (const model::ObjectId id : clip_ids(versioning::current_project(building.history)))
        if (!before.contains(id)) return id;
    return std::nullopt;
}

std::set<model::ObjectId> track_ids(const versioning::History& history) {
    std::set<model::ObjectId> ids;
    for (const auto& [id, track] : versioning::current_project(history).tracks) ids.insert(id);
    return ids;
}

Step demo_song_add_track(BuildingHistory& building, std::string_view name,
                         std::optional<model::InstrumentSettings> instrument, std::uint8_t color, float volume,
                         float pan) {
    auto trimmed = model::trim_name(name);
    // A name that trim_name rejects gives none without performing any edit.
    if (!trimmed) return std::nullopt;
    MORVALET_TRY(perform(building, edit::AddTrack{std::nullopt, {}, std::move(*trimmed), std::move(instrument)}));
    // The added track is taken to be the last one in track order.
    const auto tracks = model::tracks_in_order(versioning::current_project(building.history));
    if (tracks.empty()) return std::nullopt;
    const model::ObjectId track = tracks.back()->id;
    MORVALET_TRY(perform(building, edit::SetTrackColor{track, color}));
    // Volume is checked only after the track and its color are in the history, so a volume outside
    // -60 to 12 returns none but leaves the track added.
    if (!std::isfinite(volume) || volume < -60.0f || volume > 12.0f) return std::nullopt;
    MORVALET_TRY(perform(building, edit::SetVolume{track, volume}));
    // A pan of zero performs no SetPan edit.
    if (pan == 0.0f) return track;
    if (!std::isfinite(pan) || std::fabs(pan) > 1.0f) return std::nullopt;
    MORVALET_TRY(perform(building, edit::SetPan{track, pan}));
    return track;
}

Step demo_song_add_clip(BuildingHistory& building, model::ObjectId track, std::uint64_t start_ticks,
                        std::uint64_t length_ticks, std::string_view name) {
    const auto start = beats_of_ticks(start_ticks);
    const auto length = beats_of_ticks(length_ticks);
    if (!start || !length) return std::nullopt;
    auto trimmed = model::trim_name(name);
    if (!trimmed) return std::nullopt;
    MORVALET_TRY(perform(building, edit::CreateNotesClip{track, *start, *length, std::move(*trimmed), {}}));
    // Matches only by start; when several clips on the track share it, the first in clips_on_track
    // order is used. The result is the clip's content, not its own id.
    for (const model::ClipRecord* clip : model::clips_on_track(versioning::current_project(building.history), track))
        if (clip->start == *start) return clip->content;
    return std::nullopt;
}

}  // namespace morvalet::document
