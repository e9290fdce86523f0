/*
 * Draws the browser pane: a header with the search field and the two tabs, then the load button
 * and library link when the layout gives them rectangles, the shown tab's list, and a footer.
 * BrowserView::draw measures the tab labels into state.tab_widths before it asks browser_layout
 * for rectangles, then clamps the scroll against the list's height. It writes the search field's
 * caret stops back into state, so code that places the caret later reads what the last draw
 * measured. The rows are rebuilt from the project with the current search text on every draw, so
 * state.hover indexes the filtered list of the shown tab.
 */
#include "views/browser/view.hpp"

#include <algorithm>
#include <cmath>

#include "localization/localizer.hpp"
#include "model/project.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/browser/layout.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/text_field.hpp"

#ifndef MORVALET_SAMPLE_LIBRARY_URL
#define MORVALET_SAMPLE_LIBRARY_URL ""
#endif

namespace morvalet::browser {
namespace browser_drawing {

using render::Color;
using render::Painter;
using render::TextStyle;
using render::Theme;

// Measures with the same text measurer the painter draws with, so right alignment and the fit test
// below agree with what is drawn.
float text_width(const Painter& painter, std::string_view text, TextStyle style, float size) {
    return render::text::measure(painter, text, style, size).width;
}

// Ends at `right`; gives the width it took.
float draw_right_aligned(Painter& painter, std::string_view text, float right, float y, float height,
                         TextStyle style, Color color, float size) {
    // The text box starts at right minus the width and is one unit wider than the measured text:
    // text 40 wide ending at 200 gets the box 160 to 201.
    const float width = text_width(painter, text, style, size);
    painter.draw_text(text, {right - width, y, width + 1, height}, style, color, size);
    return width;
}

// Draws the search icon, a placeholder, and the text field on top of it.
void draw_search(const views::BrowserState& state, const views::ViewModel& model, Painter& painter,
                 const BrowserLayout& layout) {
    const Theme& theme = model.theme;
    painter.draw_icon(render::icons::search, layout.search_icon, theme.text_tertiary);
    // The clip lasts to the end of the function, so the placeholder and the typed text are both
    // cut at the field's edges; the icon, drawn before it, is not.
    render::ClipScope clip(painter, layout.search_field);
    // The placeholder shows only when there is neither typed text nor an input-method composition
    // in progress, and its words depend on the tab.
    if (state.search.text.empty() && state.search.composition.empty()) {
        const char* placeholder =
            state.tab == views::BrowserTab::Samples ? "browser-search-samples" : "browser-search-project";
        painter.draw_text(localization::format_message(*model.localizer, placeholder), layout.search_field,
                          TextStyle::Ui, theme.text_tertiary, theme.text_body);
    }
    widgets::text_field::draw(state.search, painter, theme, layout.search_field, TextStyle::Ui, theme.text_body);
}

void draw_tabs(const views::BrowserState& state, const views::ViewModel& model, Painter& painter,
               const BrowserLayout& layout) {
    const Theme& theme = model.theme;
    const render::Icon* icons[] = {&render::icons::folder, &render::icons::layout_list};
    const char* labels[] = {"browser-tab-samples", "browser-tab-project"};
    // The loop index doubles as the BrowserTab value (Samples 0, Project 1), so layout.tabs, icons
    // and labels must keep that order.
    for (std::size_t i = 0; i < 2; ++i) {
        const Rect& tab = layout.tabs[i];
        const bool selected = static_cast<std::size_t>(state.tab) == i;
        if (selected) painter.fill_rect(tab, theme.surface_active, theme.radius_clip);
        const Color color = selected ? theme.text_primary : theme.text_tertiary;
        painter.draw_icon(*icons[i], {tab.x + 6, tab.y + 4, 12, 12}, color);
        painter.draw_text(localization::format_message(*model.localizer, labels[i]),
                          {tab.x + 22, tab.y, tab.width, 20}, TextStyle::Ui, color, theme.text_caption);
    }
}

// Draws the frame by filling the whole button in the border color, then an inset fill one unit in
// on each side with a radius one smaller.
void draw_load_button(const views::BrowserState& state, const views::ViewModel& model, Painter& painter,
                      const Rect& button) {
    const Theme& theme = model.theme;
    const bool hovered = state.import_button.hovered;
    painter.fill_rect(button, hovered ? theme.border_strong : theme.border_panel, theme.radius_control);
    painter.fill_rect({button.x + 1, button.y + 1, button.width - 2, button.height - 2}, theme.surface_panel,
                      theme.radius_control - 1);
    const std::string label = localization::format_message(*model.localizer, "browser-import");
    const float label_width = text_width(painter, label, TextStyle::Ui, theme.text_caption);
    // Centres the icon (12), the gap (6) and the label as one group: a button 120 wide with a
    // label 60 wide gives a group of 78 and left = x + 21; the label starts 18 past left.
    const float left = button.x + (button.width - (12 + 6 + label_width)) / 2;
    const Color color = hovered ? theme.text_primary : theme.text_secondary;
    painter.draw_icon(render::icons::upload, {left, button.y + 6, 12, 12}, color);
    painter.draw_text(label, {left + 18, button.y, label_width + 1, button.height}, TextStyle::Ui, color,
                      theme.text_caption);
}

// Lays the icon and label out from the pane's left edge rather than the link's own x, and puts the
// external-link icon after the label.
void draw_library_link(const views::BrowserState& state, const views::ViewModel& model, Painter& painter,
                       const Rect& link, Rect pane) {
    const Theme& theme = model.theme;
    const Color color = state.library_link.hovered ? theme.text_primary : theme.text_tertiary;
    const float icon_y = link.y + 6;
    painter.draw_icon(render::icons::library, {pane.x + 12, icon_y, 12, 12}, color);
    const std::string label = localization::format_message(*model.localizer, "browser-library-link");
    // The label gets the pane width less 60, never negative. The trailing icon follows the shown
    // width, capped by that room: a pane 200 wide with a label 170 wide gives room 140 and the
    // icon at pane.x + 176.
    const float room = std::max(pane.width - 60, 0.0f);
    const float shown = std::min(text_width(painter, label, TextStyle::Ui, theme.text_caption), room);
    {
        render::ClipScope clip(painter, {pane.x + 30, link.y, room, link.height});
        painter.draw_text(label, {pane.x + 30, link.y, room, link.height}, TextStyle::Ui, color, theme.text_caption);
    }
    painter.draw_icon(render::icons::external_link, {pane.x + 30 + shown + 6, icon_y, 12, 12}, color);
}

// Fills the row from the right: the uses count at the right edge less 8, then the detail (tempo
// and key) left of it if it fits, and the name in what is left, starting 26 in.
void draw_sample_row(const BrowserView& view, const views::ViewModel& model, Painter& painter, Rect row,
                     const views::SampleRow& sample, bool hovered) {
    const Theme& theme = model.theme;
    const float x = row.x, right = row.right() - 8;
    if (hovered) painter.fill_rect(row, theme.surface_hover, 0);
    painter.draw_icon(render::icons::audio_waveform, {x + 8, row.y + 6, 12, 12}, theme.text_tertiary);
    const float cw = draw_right_aligned(painter, std::to_string(sample.uses), right, row.y, row_height,
                                        TextStyle::Mono, theme.text_tertiary, theme.text_caption);
    // An empty analysis source gives no analysis, and the detail then rests on the row's own tempo
    // alone.
    const std::optional<SampleAnalysis> analysis =
        view.analysis ? view.analysis(model, sample.hash) : std::nullopt;
    const std::string detail = sample_detail(sample, analysis, *model.localizer);
    float taken = 0;
    if (!detail.empty()) {
        const float dw = text_width(painter, detail, TextStyle::Ui, theme.text_caption);
        // detail_fits repeats the name-width sum below, so the detail is dropped rather than
        // squeezing the name to 60 or less.
        if (detail_fits(row, cw, dw)) {
            draw_right_aligned(painter, detail, right - cw - 6, row.y, row_height, TextStyle::Ui,
                               theme.text_tertiary, theme.text_caption);
            // Reserves the detail and its gap; when the detail is dropped, taken stays 0 and the
            // name gets that space.
            taken = dw + 8;
        }
    }
    // The name's width is clamped at zero for very narrow rows, so the clip rectangle never has a
    // negative width.
    const Rect name{x + 26, row.y, std::max(right - cw - 6 - taken - (x + 26), 0.0f), row_height};
    render::ClipScope clip(painter, name);
    painter.draw_text(sample.name, name, TextStyle::Ui, theme.text_secondary, theme.text_body);
}

Color track_color(const Theme& theme, model::TrackColor color) {
    // A color index past the theme's list uses the last track color.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(color), theme.tracks.size() - 1);
    return theme.tracks[index];
}

// A row is highlighted as selected by looking up its id in the clip or track selection, whichever
// its kind uses; selected wins over hovered.
void draw_project_row(const views::ViewModel& model, Painter& painter, Rect row, const views::ProjectRow& entry,
                      bool hovered) {
    const Theme& theme = model.theme;
    const model::ProjectRecord& song = *model.project;
    const bool clip_row = entry.kind == views::RowKind::Clip;
    const bool selected =
        clip_row ? model.selection.clips.contains(entry.id) : model.selection.tracks.contains(entry.id);
    if (selected)
        painter.fill_rect(row, theme.surface_active, 0);
    else if (hovered)
        painter.fill_rect(row, theme.surface_hover, 0);
    const float x = row.x, right = row.right() - 8;
    // Clip rows carry one level more than their track, so taking one off gives them their track's
    // indent. The +20 name offset against the track's +16 sets the clip off. A clip at depth 3
    // (track at 2) indents 24.
    const std::uint32_t levels = clip_row ? (entry.depth > 0 ? entry.depth - 1 : 0) : entry.depth;
    const float indent = 12 * static_cast<float>(levels);

    if (!clip_row) {
        const model::TrackRecord* track = model::find_track(song, entry.id);
        if (!track) return;  // gone since the rows were listed
        painter.fill_rect({x + 8 + indent, row.y + 6, 2, 12}, track_color(theme, track->color), 1);
        // A track row's right-hand number is the count of clips on that track.
        const std::size_t clips = model::clips_on_track(song, track->id).size();
        const float cw = draw_right_aligned(painter, std::to_string(clips), right, row.y, row_height,
                                            TextStyle::Mono, theme.text_tertiary, theme.text_caption);
        const Rect name{x + 16 + indent, row.y, std::max(right - cw - 6 - (x + 16 + indent), 0.0f), row_height};
        render::ClipScope clip(painter, name);
        painter.draw_text(track->name, name, TextStyle::Ui, selected ? theme.text_primary : theme.text_secondary,
                          theme.text_body);
        return;
    }
    const model::ClipRecord* clip = model::find_clip(song, entry.id);
    // A clip that no longer exists leaves only the row's background.
    if (!clip) return;
    // Clip text is primary when selected, secondary when hovered, tertiary otherwise.
    const Color color = selected ? theme.text_primary : hovered ? theme.text_secondary : theme.text_tertiary;
    const std::string word =
        localization::format_message(*model.localizer, entry.holds_notes ? "browser-clip-notes" : "browser-clip-audio");
    const float tw =
        draw_right_aligned(painter, word, right, row.y, row_height, TextStyle::Ui, color, theme.text_caption);
    const Rect name{x + 20 + indent, row.y, std::max(right - tw - 6 - (x + 20 + indent), 0.0f), row_height};
    render::ClipScope scope(painter, name);
    painter.draw_text(clip->name, name, TextStyle::Ui, color, theme.text_caption);
}

// True when the row overlaps the list vertically; a row that only touches the list's edge is
// skipped.
bool visible(const Rect& row, const Rect& list) { return row.bottom() > list.y && row.y < list.bottom(); }

// Builds the shown tab's rows from the search text and draws only the visible ones, clipped to the
// list.
void draw_list(const BrowserView& view, const views::ViewModel& model, Painter& painter, const BrowserLayout& layout) {
    const views::BrowserState& state = view.state;
    const model::ProjectRecord& song = *model.project;
    std::size_t count = 0;
    {
        render::ClipScope clip(painter, layout.list);
        if (state.tab == views::BrowserTab::Samples) {
            const std::vector<views::SampleRow> rows = matching_samples(song, state.search.text);
            count = rows.size();
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (const Rect row = row_rect(layout, state.offset, i); visible(row, layout.list))
                    draw_sample_row(view, model, painter, row, rows[i], state.hover == i);
        } else {
            const std::vector<views::ProjectRow> rows = project_rows(state.search.text, song);
            count = rows.size();
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (const Rect row = row_rect(layout, state.offset, i); visible(row, layout.list))
                    draw_project_row(model, painter, row, rows[i], state.hover == i);
        }
    }
    // The empty-list text is drawn after the clip block closes, wrapped to the list width less 24
    // with 16-unit lines, and only when no row matched.
    if (count != 0) return;
    const Theme& theme = model.theme;
    widgets::draw_wrapped_text(painter, empty_list_text(state, *model.localizer), TextStyle::Ui, theme.text_tertiary,
                               layout.list.x + 12, layout.list.y + 12, std::max(layout.list.width - 24, 0.0f), 16,
                               theme.text_caption);
}

void draw_footer(const views::ViewModel& model, Painter& painter, const Rect& footer) {
    const Theme& theme = model.theme;
    painter.fill_rect({footer.x, footer.y, footer.width, 1}, theme.border_subtle, 0);
    // Counts every sample the song plays, not the search-filtered list, so the footer total does
    // not change while searching.
    const auto samples = static_cast<double>(song_samples(*model.project).size());
    painter.draw_text(localization::format_message(*model.localizer, "browser-sample-count", {{"count", samples}}),
                      {footer.x + 8, footer.y, footer.width - 16, 24}, TextStyle::Ui, theme.text_tertiary,
                      theme.text_caption);
    draw_right_aligned(painter, localization::format_message(*model.localizer, "browser-kept-with-project"),
                       footer.right() - 8, footer.y, 24, TextStyle::Ui, theme.text_tertiary, theme.text_caption);
}

}  // namespace browser_drawing

// The address is set at build time through MORVALET_SAMPLE_LIBRARY_URL, with a fallback when the
// build does not define it.
std::string library_page_address() { return MORVALET_SAMPLE_LIBRARY_URL; }

bool detail_fits(Rect row, float count_width, float detail_width) {
    const float right = row.right() - 8;
    // Same sum as draw_sample_row's name width with the detail taken: row x 0, width 300, count
    // 10, detail 80 gives 292 − 10 − 6 − 88 − 26 = 162 > 60, so it fits.
    return (right - count_width - 6 - (detail_width + 8)) - (row.x + 26) > 60;
}

void BrowserView::draw(const views::ViewModel& model, render::Painter& painter, Rect rect) {
    using namespace browser_drawing;
    const render::Theme& theme = model.theme;
    // The header is at most 36 high; its bottom border is one device pixel thick (1 / scale).
    const float hh = std::min(rect.height, 36.0f);
    const float pixel = 1 / painter.scale;
    painter.fill_rect(rect, theme.surface_panel, 0);
    painter.fill_rect({rect.x, rect.y + hh - pixel, rect.width, pixel}, theme.border_panel, 0);

    const char* labels[] = {"browser-tab-samples", "browser-tab-project"};
    // The tab widths must be measured before browser_layout, which reads them from state.
    for (std::size_t i = 0; i < 2; ++i)
        state.tab_widths[i] = text_width(painter, localization::format_message(*model.localizer, labels[i]),
                                         render::TextStyle::Ui, theme.text_caption) +
                              28;
    // Tells the layout whether a library page exists.
    const BrowserLayout layout = browser_layout(state, rect, !library_page.empty());
    // Re-clamped on every draw after the layout gives the list height, so a list shortened by a
    // search or a resize pulls the scroll back in.
    state.offset = clamp_scroll(state, *model.project, layout.list.height, state.offset);

    // The caret shows only while the field has the keys.
    state.search.focused = state.search_focused;
    draw_search(state, model, painter, layout);
    // Stores the stops of the typed text (not the composition) for the pointer handler to place
    // the caret.
    state.search_stops =
        render::text::measure(painter, state.search.text, render::TextStyle::Ui, theme.text_body).stops;
    draw_tabs(state, model, painter, layout);
    painter.fill_rect(layout.separator, theme.border_subtle, 0);
    if (layout.load_button) draw_load_button(state, model, painter, *layout.load_button);
    // The link is laid out against the whole pane rectangle, not only the link row.
    if (layout.library_link) draw_library_link(state, model, painter, *layout.library_link, rect);
    draw_list(*this, model, painter, layout);
    draw_footer(model, painter, layout.footer);
}

}  // namespace morvalet::browser
