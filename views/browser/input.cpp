// The browser's pointer events, keys, typed text, cancelled drags and the
// loss of the keyboard focus.
#include <cmath>

#include "model/project.hpp"
#include "views/browser/layout.hpp"
#include "views/browser/view.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::browser {
namespace browser_input {

using studio::Action;
using views::PointerKind;

bool inside(const Rect& rect, float x, float y) { return Rect::contains(rect, x, y); }

// A fresh selection of the row's track, or of the clip with its track; the
// grid stays the person's, the strength starts at 100.
studio::Selection selection_of_row(const studio::Selection& current, const views::ProjectRow& row, bool open_clip) {
    studio::Selection selection;
    selection.editor_clip = current.editor_clip;
    selection.grid = current.grid;
    selection.strength = 100;
    if (row.kind == views::RowKind::Track) {
        selection.tracks = {row.id};
    } else {
        selection.tracks = {row.track};
        selection.clips = {row.id};
        if (open_clip && row.holds_notes) selection.editor_clip = row.id;
    }
    return selection;
}

// The rows are rebuilt from the search text on each event, so a hit index matches the filtered
// list being drawn. Only move, press and leave events do anything here.
void project_pointer(views::BrowserState& state, const views::ViewModel& model, const views::PointerEvent& event,
                     const BrowserLayout& layout, views::Actions& actions) {
    const std::vector<views::ProjectRow> rows = project_rows(state.search.text, *model.project);
    const std::optional<std::size_t> under = row_at(layout, state.offset, rows.size(), event.x, event.y);
    switch (event.kind) {
    case PointerKind::Move: state.hover = under; break;
    case PointerKind::Press:
        if (under) {
            // A press of two or more clicks also opens a clip of notes in the editor; a single
            // press only selects.
            const bool open_clip = event.clicks >= 2;
            actions.push_back(Action{Action::GoToPlace{selection_of_row(model.selection, rows[*under], open_clip)}});
        }
        break;
    case PointerKind::Leave: state.hover.reset(); break;
    default: break;
    }
}

// Only the Samples tab calls this, so load_button is set. When a button reports that it fired, its
// action is the event's only effect and rows are not hit-tested.
void samples_pointer(BrowserView& view, const views::ViewModel& model, const views::PointerEvent& event,
                     const BrowserLayout& layout, views::Actions& actions) {
    views::BrowserState& state = view.state;
    if (widgets::button_pointer(state.import_button, event, *layout.load_button)) {
        actions.push_back(Action{Action::Command{"project.import-audio"}});
        return;
    }
    if (layout.library_link && widgets::button_pointer(state.library_link, event, *layout.library_link)) {
        actions.push_back(Action{Action::OpenPath{view.library_page}});
        return;
    }
    const std::vector<views::SampleRow> rows = matching_samples(*model.project, state.search.text);
    const std::optional<std::size_t> under = row_at(layout, state.offset, rows.size(), event.x, event.y);
    switch (event.kind) {
    case PointerKind::Move:
        state.hover = under;
        // A drag begins once, when the pointer is strictly farther than drag_distance from the
        // press point. Setting dragging stops later moves from pushing more SampleDrag actions.
        if (state.pressed_sample && !state.dragging &&
            std::hypot(event.x - state.pressed_sample->x, event.y - state.pressed_sample->y) > drag_distance) {
            state.dragging = true;
            const views::SampleRow& row = state.pressed_sample->row;
            actions.push_back(Action{Action::SampleDrag{studio::SampleDrag{row.hash, row.name}}});
        }
        break;
    case PointerKind::Press:
        // Every press forgets the previous press and drag first, so a press beside the rows leaves
        // nothing to drag.
        state.dragging = false;
        state.pressed_sample.reset();
        if (!under) break;
        // The pressed row is copied, so the drag carries the row under the press, not whatever row
        // the pointer reaches later.
        state.pressed_sample = views::PressedSample{rows[*under], event.x, event.y};
        // The press stays recorded after a placement, so a move right after a double click still
        // starts a drag.
        if (event.clicks >= 2)
            actions.push_back(Action{Action::CommandWithArgument{
                "sample.place", studio::CommandArgument{studio::CommandArgument::SamplePlacement{rows[*under].hash}}}});
        break;
    case PointerKind::Leave: state.hover.reset(); break;
    default: break;
    }
}

}  // namespace browser_input

// Steps run in order. Search focus and the caret come first, and a header press stops there. A tab
// press comes next, then the wheel, then the tab's own handler. The release cleanup runs last so
// the handlers still see the press during a release.
void BrowserView::pointer(const views::ViewModel& model, const views::PointerEvent& event, Rect rect,
                          views::Actions& actions) {
    using browser_input::inside;
    const BrowserLayout layout = browser_layout(state, rect, !library_page.empty());
    const bool press = event.kind == views::PointerKind::Press;

    // Only presses inside the pane change focus: one in the header takes it, one elsewhere in the
    // pane drops it, and one outside leaves it as it was.
    if (press && inside(rect, event.x, event.y)) state.search_focused = inside(layout.header, event.x, event.y);
    // The header is the field's: the icon beside the text places the caret too.
    if (state.search_focused || state.search.selecting)
        widgets::text_field::caret_at_x(state.search, event, layout.header, state.search_stops,
                                        layout.search_field.x);
    // The field widget reads its own focused flag, so it is kept equal to search_focused after
    // every event.
    state.search.focused = state.search_focused;
    if (press && inside(layout.header, event.x, event.y)) return;

    if (press)
        for (std::size_t i = 0; i < layout.tabs.size(); ++i)
            if (inside(layout.tabs[i], event.x, event.y)) {
                // This relies on the enum's values matching the tabs array's order, Samples then
                // Project.
                state.tab = static_cast<views::BrowserTab>(i);
                state.hover.reset();
                // Pressing the tab already shown still resets the offset, and the search text is
                // kept.
                state.offset = 0;
                return;
            }

    if (event.kind == views::PointerKind::Wheel) {
        if (!inside(layout.list, event.x, event.y)) return;
        // clamp_scroll bounds the new offset; in the tests, a NaN step leaves it unchanged and a
        // list shorter than its room stays at 0. Hover is cleared because other rows now lie under
        // the pointer.
        state.offset = clamp_scroll(state, *model.project, layout.list.height, state.offset + event.wheel_y);
        state.hover.reset();
        return;
    }

    if (state.tab == views::BrowserTab::Project)
        browser_input::project_pointer(state, model, event, layout, actions);
    else
        browser_input::samples_pointer(*this, model, event, layout, actions);

    // Cleared after the handlers so a release ends both the press and any drag.
    if (event.kind == views::PointerKind::Release) {
        state.pressed_sample.reset();
        state.dragging = false;
    }
}

bool BrowserView::key(const views::ViewModel&, const views::KeyEvent& event, views::Actions&) {
    // Returning false leaves the key to others: every key while unfocused, and Tab always.
    if (!state.search_focused || event.key == views::Key::Tab) return false;
    // A key may change the filter and so the rows, which makes the hovered index stale.
    state.hover.reset();
    // Escape acts in two steps: first it empties a non-empty search and keeps focus, and only on
    // an empty search does it leave the field.
    if (event.key == views::Key::Escape) {
        if (state.search.text.empty()) {
            state.search_focused = false;
        } else {
            state.search.text.clear();
            state.search.composition.clear();
            // Putting the caret and the anchor both at 0 leaves no selected text.
            state.search.caret = state.search.anchor = 0;
        }
    } else if (widgets::text_field::key(state.search, event, clipboard) == widgets::TextFieldResult::Submit) {
        state.search_focused = false;
    }
    state.search.focused = state.search_focused;
    return true;
}

bool BrowserView::ime(const views::ViewModel&, const views::TextInput& input, views::Actions&) {
    if (state.search_focused) widgets::text_field::ime_input(state.search, input);
    // The return value tells whether the text was taken, which happens only while the field has
    // focus.
    return state.search_focused;
}

// A cancelled drag forgets the press so later moves start nothing. It also ends any text selection
// and pushes no action.
void BrowserView::drag_ended(const views::ViewModel&, views::Actions&) {
    state.pressed_sample.reset();
    state.dragging = false;
    state.search.selecting = false;
}

void BrowserView::hover_changed(bool hovered, views::Actions&) {
    // Gaining hover changes nothing; only losing it resets the field, the hovered row and both
    // buttons' hover.
    if (hovered) return;
    // Keys go to another pane now: the field shows no caret.
    state.search_focused = false;
    state.search.focused = false;
    state.search.selecting = false;
    state.hover.reset();
    state.import_button.hovered = false;
    state.library_link.hovered = false;
}

}  // namespace morvalet::browser
