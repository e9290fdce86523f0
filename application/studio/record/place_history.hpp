#pragma once
// The places history: where the person was, so that "back" and "forward"
// can return there. Each entry keeps the selection and where every view was.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/object_id.hpp"
#include "views/interface/events.hpp"
#include "views/view_model/selection.hpp"

namespace morvalet::studio {

// Where one view was: the view's name in the interface's map of views and
// what the view gave for it (its content is the view's own).
struct ViewPlace {
    std::string view;
    views::ViewPlace saved;
    friend bool operator==(const ViewPlace&, const ViewPlace&) = default;
};

struct PlaceEntry {
    std::optional<model::ObjectId> editor_clip;
    std::vector<ViewPlace> view_places;
    IdSet tracks;
    IdSet clips;
    friend bool operator==(const PlaceEntry&, const PlaceEntry&) = default;
};

inline constexpr std::size_t most_place_entries = 50;

struct PlacesHistory {
    std::vector<PlaceEntry> entries;  // oldest first, at most `most_place_entries`
    std::size_t current_index = 0;    // the entry shown now
};

}  // namespace morvalet::studio
