#pragma once
// The places history: where each view was and what was selected, so that
// "view.back" and "view.forward" can return there like a browser's history.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "application/studio/record/place_history.hpp"
#include "views/interface/view.hpp"
#include "views/view_model/selection.hpp"

namespace morvalet::model {
struct ProjectRecord;
}
namespace morvalet::studio {
class StudioUi;
}

namespace morvalet::places {

// Where every view that gives a place is now, in view-name order; views
// that give none are left out.
std::vector<studio::ViewPlace> current_place(studio::StudioUi& ui);

// Gives each named view its place back, in the list's order; a name that
// matches no view is skipped.
void find_place(std::map<std::string, std::unique_ptr<views::View>>& views, std::vector<studio::ViewPlace> places);

// True while the entry still names something of the song: one of its
// tracks, one of its clips or its editor clip.
bool place_still_valid(const studio::PlaceEntry& entry, const model::ProjectRecord& song);

// When the views move to a new place: the views' places are kept in the
// entry at the cursor, and unless that entry already shows the same editor
// clip, tracks and clips, the entries ahead are dropped and the new place
// is appended (the oldest going beyond 50). The cursor ends on the place.
void record_place(studio::StudioUi& ui, const studio::InterfacePlace& place);

// Moves to the nearest usable entry after the cursor (or before it, going
// back): the views' places are kept at the cursor, the entry's selection
// becomes the place (no notes) and the views get their places back. With no
// usable entry nothing changes; false then.
bool go_to_usable_entry(studio::StudioUi& ui, bool forward);

}  // namespace morvalet::places
