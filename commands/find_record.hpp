#pragma once
// Looking a record up by its id in one of the song's maps.
#include "model/object_id.hpp"

namespace morvalet::command {

// The record `id` names in `map`, or null; const when the map is.
template <class Map>
auto* find_in(Map& map, model::ObjectId id) {
    auto const found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace morvalet::command
