/*
 * Keeps the places history in step with the interface. record_place adds or refreshes entries as
 * the person moves, and go_to_usable_entry walks the cursor back or forward over them. Both first
 * save the views' current places into the entry at the cursor, so coming back to that entry
 * returns the views to where they were left. Entries naming deleted objects are never removed;
 * place_still_valid only decides whether a step may land on one.
 */
#include "application/studio/record/places.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "application/studio/window_pass/studio_ui.hpp"
#include "model/project.hpp"

namespace morvalet::places {

std::vector<studio::ViewPlace> current_place(studio::StudioUi& ui) {
    std::vector<studio::ViewPlace> places;
    for (auto& [name, view] : ui.views)
        if (auto saved = view->saved_place()) places.push_back({name, std::move(*saved)});
    return places;
}

void find_place(std::map<std::string, std::unique_ptr<views::View>>& views, std::vector<studio::ViewPlace> places) {
    for (auto& place : places)
        if (const auto found = views.find(place.view); found != views.end()) found->second->restore_place(place.saved);
}

bool place_still_valid(const studio::PlaceEntry& entry, const model::ProjectRecord& song) {
    for (const auto track : entry.tracks)
        if (model::find_track(song, track)) return true;
    for (const auto clip : entry.clips)
        if (model::find_clip(song, clip)) return true;
    // An entry that names no track, no clip and no editor clip is never usable, so a step always
    // passes over it.
    return entry.editor_clip && model::find_clip(song, *entry.editor_clip);
}

void record_place(studio::StudioUi& ui, const studio::InterfacePlace& place) {
    auto& history = ui.places_history;
    auto view_places = current_place(ui);
    if (history.current_index < history.entries.size()) {
        auto& here = history.entries[history.current_index];
        // The views' places are refreshed even when the selection turns out to be the same, so a
        // scroll on its own updates the entry without adding a new one.
        here.view_places = view_places;
        // Notes and grid are not compared, so a place that differs only in them counts as the same
        // entry.
        if (here.editor_clip == place.editor_clip && here.tracks == place.tracks && here.clips == place.clips) return;
        history.entries.erase(history.entries.begin() + static_cast<std::ptrdiff_t>(history.current_index) + 1,
                              history.entries.end());
    }
    history.entries.push_back({place.editor_clip, std::move(view_places), place.tracks, place.clips});
    // At most one entry can be over the limit here, so dropping the oldest leaves 50, and the
    // cursor then lands on index 49.
    if (history.entries.size() > studio::most_place_entries) history.entries.erase(history.entries.begin());
    history.current_index = history.entries.size() - 1;
}

bool go_to_usable_entry(studio::StudioUi& ui, bool forward) {
    auto& history = ui.places_history;
    const auto* song = ui.studio->song();
    if (!song) return false;
    // Entries whose objects were all deleted stay, but are stepped over.
    std::optional<std::size_t> usable;
    if (forward) {
        for (std::size_t at = history.current_index + 1; at < history.entries.size(); ++at)
            if (place_still_valid(history.entries[at], *song)) {
                usable = at;
                break;
            }
    } else {
        // The min guards against a cursor past the end. The post-decrement visits at-1 down to 0,
        // so from cursor 2 it checks 1 and then 0 and never reads the cursor's own entry.
        for (std::size_t at = std::min(history.current_index, history.entries.size()); at-- > 0;)
            if (place_still_valid(history.entries[at], *song)) {
                usable = at;
                break;
            }
    }
    if (!usable) return false;
    auto view_places = current_place(ui);
    if (history.current_index < history.entries.size())
        history.entries[history.current_index].view_places = std::move(view_places);
    history.current_index = *usable;
    const auto& entry = history.entries[*usable];
    ui.place.editor_clip = entry.editor_clip;
    ui.place.tracks = entry.tracks;
    ui.place.clips = entry.clips;
    // Entries keep no notes, so a note selection made elsewhere would not belong to the restored
    // clips.
    ui.place.notes.clear();
    find_place(ui.views, entry.view_places);
    return true;
}

}  // namespace morvalet::places

namespace morvalet::studio {

// The result is dropped, so with nothing usable ahead, going forward does nothing.
void StudioUi::go_forward() { places::go_to_usable_entry(*this, true); }

}  // namespace morvalet::studio
