// What the browser explains under the pointer, and the pointer's shape.
#include "localization/localizer.hpp"
#include "views/browser/layout.hpp"
#include "views/browser/view.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::browser {
namespace browser_help {

using views::HoverHelp;
using views::PointerShape;

// Builds help that sets only the pointer shape and leaves the title, text, keys and anchor at
// their defaults, so the tests can compare it whole against a HoverHelp that sets just the
// pointer.
HoverHelp shape(PointerShape pointer) {
    HoverHelp help;
    help.pointer = pointer;
    return help;
}

// The title is used as given, so callers localize it first or pass a sample name. The description
// is a message id that is localized here through the model's localizer. Every entry shows the hand
// pointer.
HoverHelp entry(const views::ViewModel& model, std::string title, std::string_view description,
                std::string_view anchor, Rect target) {
    HoverHelp help;
    help.title = std::move(title);
    help.description = localization::format_message(*model.localizer, description);
    help.manual_anchor = std::string(anchor);
    help.anchor = target;
    help.pointer = PointerShape::Hand;
    return help;
}

}  // namespace browser_help

// Parts are checked top to bottom, and the first hit wins. The layout is rebuilt with the same
// library-link flag that pointer uses, so help and clicks hit the same rectangles.
views::HoverHelp BrowserView::hover_help(const views::ViewModel& model, Rect rect, float x, float y) {
    using browser_help::entry;
    using browser_help::shape;
    using views::PointerShape;
    const BrowserLayout layout = browser_layout(state, rect, !library_page.empty());
    auto inside = [&](const Rect& r) { return Rect::contains(r, x, y); };
    if (inside(layout.header)) return shape(PointerShape::Text);
    for (const Rect& tab : layout.tabs)
        if (inside(tab)) return shape(PointerShape::Hand);
    if (state.tab == views::BrowserTab::Project) {
        // Project rows carry no help text: a hand over a row, and an arrow over the empty list and
        // everything else below the tabs.
        const std::size_t count = project_rows(state.search.text, *model.project).size();
        return shape(row_at(layout, state.offset, count, x, y) ? PointerShape::Hand : PointerShape::Arrow);
    }
    // Only the Samples tab gets here, and browser_layout always sets load_button on that tab.
    if (inside(*layout.load_button)) {
        views::HoverHelp help =
            entry(model, localization::format_message(*model.localizer, "browser-import-label"),
                  "browser-import-description", "samples#import", *layout.load_button);
        // Without shortcut labels in the model, keys stays empty.
        if (model.shortcut_labels) help.keys = model.shortcut_labels->keys_for("project.import-audio");
        return help;
    }
    if (layout.library_link && inside(*layout.library_link))
        return entry(model, localization::format_message(*model.localizer, "browser-library-label"),
                     "browser-library-description", "samples#what-is-a-sample", *layout.library_link);
    const std::vector<views::SampleRow> rows = matching_samples(*model.project, state.search.text);
    // The same search filter as in input is used, so *under indexes the rows as listed. The anchor
    // is the row as drawn at the current scroll offset.
    if (const auto under = row_at(layout, state.offset, rows.size(), x, y))
        return entry(model, rows[*under].name, "browser-sample-description", "samples#what-is-a-sample",
                     row_rect(layout, state.offset, *under));
    return shape(PointerShape::Arrow);
}

}  // namespace morvalet::browser
