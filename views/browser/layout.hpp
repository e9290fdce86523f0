#pragma once
// Where the browser's parts lie in its pane: the header with the search
// field, the two tabs, the Samples tab's load button and library link, the
// scrolling list of 24 px rows and the footer. Computed whenever needed,
// never stored.
#include <array>
#include <cstddef>
#include <optional>

#include "render/geometry.hpp"
#include "views/browser_list.hpp"

namespace morvalet::browser {

using render::Rect;

struct BrowserLayout {
    Rect header;
    Rect search_icon;
    Rect search_field;
    std::array<Rect, 2> tabs;  // Samples, Project
    Rect separator;
    std::optional<Rect> load_button;   // the Samples tab only
    std::optional<Rect> library_link;  // the Samples tab only, when the build has its address
    Rect list;
    Rect footer;
};

// `library_link`: the build has the library page's address, so the link is
// offered.
BrowserLayout browser_layout(const views::BrowserState& state, Rect pane, bool library_link = true);

// Row `index` of the list scrolled by `offset`.
Rect row_rect(const BrowserLayout& layout, float offset, std::size_t index);

// The row of `count` under the point, which must lie in the list.
std::optional<std::size_t> row_at(const BrowserLayout& layout, float offset, std::size_t count, float x, float y);

}  // namespace morvalet::browser
