/*
 * Turns the studio's track and marker requests into single edits on the open song. Each request
 * returns without editing in three cases: no song is open, it needs selected tracks and gets none,
 * or its localized name trims to nothing. Otherwise it builds one command::edit value and passes
 * it to apply_edit. Names come from created_name, which formats a message through the studio and
 * trims it; a new track's name is a message plus a count.
 */
#include "application/studio/requests/track_requests.hpp"

#include <string>
#include <utility>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "model/names.hpp"
#include "model/project.hpp"

namespace morvalet::studio {

std::optional<std::string> created_name(const Studio& studio, std::string_view message_id,
                                        std::initializer_list<localization::MessageArgument> arguments) {
    // Trimming happens after formatting, so only the ends of the whole message go: a name argument
    // of "  Bass " in the copy message gives "Bass  copy", with the inner spaces kept.
    return model::trim_name(studio.format(message_id, arguments));
}

void Studio::add_track(std::optional<model::InstrumentSettings> instrument, std::string_view base_name_id) {
    const model::ProjectRecord* now = song();
    if (!now) return;
    // The number counts the tracks there are, the master included, not those
    // ever made: a new song's first track is number 1.
    auto name = model::trim_name(format(base_name_id) + " " + std::to_string(now->tracks.size()));
    if (!name) return;
    apply_edit(command::edit::AddTrack{std::nullopt, command::Placement::last(), std::move(*name),
                                       std::move(instrument)});
}

void Studio::remove_tracks(const Selection& selection) {
    if (selection.tracks.empty() || !song()) return;
    // The selected ids go over in the selection's own iteration order, not in song order.
    apply_edit(command::edit::DeleteTrack{{selection.tracks.begin(), selection.tracks.end()}});
}

void Studio::duplicate_tracks(const Selection& selection) {
    if (selection.tracks.empty() || !song()) return;
    // Only the least selected track, however many are selected.
    const model::TrackRecord* track = model::find_track(*song(), *selection.tracks.begin());
    // A selected id that names no track in the song makes no copy.
    if (!track) return;
    auto name = created_name(*this, "track-name-copy", {{"name", track->name}});
    if (!name) return;
    apply_edit(command::edit::DuplicateTrack{track->id, std::move(*name)});
}

void Studio::group_tracks(const Selection& selection) {
    const model::ProjectRecord* now = song();
    if (!now) return;
    // In song order, whatever order they were selected in: the master first,
    // then depth first.
    std::vector<model::ObjectId> kept;
    if (selection.tracks.contains(now->master)) kept.push_back(now->master);
    for (const model::TrackRecord* track : model::tracks_in_order(*now))
        if (selection.tracks.contains(track->id)) kept.push_back(track->id);
    // Selected ids that match neither the master nor a track in the song are dropped above, so a
    // selection of only such ids edits nothing.
    if (kept.empty()) return;
    auto name = created_name(*this, "track-name-group");
    if (!name) return;
    apply_edit(command::edit::GroupTracks{std::move(kept), std::move(*name)});
}

void Studio::add_shared_reverb(const Selection& selection) {
    if (selection.tracks.empty() || !song()) return;
    auto name = created_name(*this, "track-name-shared-reverb");
    if (!name) return;
    apply_edit(command::edit::AddSharedReverb{{selection.tracks.begin(), selection.tracks.end()}, std::move(*name)});
}

void Studio::add_marker() {
    const model::ProjectRecord* now = song();
    if (!now) return;
    // The number is the count of markers plus one, whatever their names or the cursor's place:
    // with two markers, one of them named "Marker 7", the new one is "Marker 3".
    auto name = created_name(*this, "marker-name", {{"number", model::markers_in_order(*now).size() + 1}});
    if (!name) return;
    apply_edit(command::edit::AddMarker{cursor, std::move(*name)});
}

}  // namespace morvalet::studio
