#pragma once
// One row of the bookmarks list: newest first, each naming its place in the
// history's own list of bookmarks.
#include <cstddef>
#include <string>

namespace morvalet::studio {

struct BookmarkRow {
    std::string name;
    std::string age;    // how long ago it was set
    std::size_t index;  // in the history's list
    friend bool operator==(const BookmarkRow&, const BookmarkRow&) = default;
};

}  // namespace morvalet::studio
