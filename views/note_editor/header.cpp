/*
 * Lays out and draws the note editor's header. HeaderRects::of places every control at a fixed
 * offset from the view's right edge. It widens the key box and the labels leftwards, out of the
 * name area, when measured texts need it. measure_header_labels supplies those widths. draw_header
 * reads them from the view and paints hover and press fills, the pads symbol, the names clipped to
 * their area, the counts, the labels, the value boxes and Quantize. percent_text, key_text and
 * counts_text build the texts it shows.
 */
#include "views/note_editor/header.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "localization/localizer.hpp"
#include "model/records.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "views/note_editor/open_clip.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::note_editor {
namespace {

using render::Painter;
using render::TextStyle;
using render::Theme;

// Height of every header control rectangle and caption box.
constexpr float control_height = 24;

// The room a value box of `width` gives its value, before the chevron.
constexpr float value_room(float width) { return width - 21; }

// Measured in the Ui style that draw_caption draws with, so a measured width matches the drawn
// text.
float text_width(const Painter& painter, std::string_view text, float size) {
    return render::text::measure(painter, text, TextStyle::Ui, size).width;
}

// Cut with an ellipsis where the text is wider than its rectangle, so that
// a long translation never runs into the control beside it.
void draw_caption(Painter& painter, std::string_view text, Rect rect, render::Color color, const Theme& theme) {
    widgets::draw_fitted_line(painter, text, rect, TextStyle::Ui, color, theme.text_caption);
}

// A value box: the value, then a chevron at its right end. The value may
// reach up to a pixel before the chevron's stroke (3 px into its square), so
// that "100 %" fits the 52 px boxes whole.
void draw_box(Painter& painter, const Theme& theme, Rect box, std::string_view value) {
    // The value starts 5 px into the box. value_room leaves 21 px at the right, where the
    // chevron's 12 px square sits 18 px from the box's right edge.
    draw_caption(painter, value, {box.x + 5, box.y, value_room(box.width), box.height}, theme.text_primary, theme);
    painter.draw_icon(render::icons::chevron_down, {box.x + box.width - 18, box.y + 6, 12, 12}, theme.text_tertiary);
}

render::Color track_color(const Theme& theme, model::TrackColor color) {
    // Clamped to the last theme colour, so an index past the theme's list reuses it. theme.tracks
    // must not be empty, or size() - 1 wraps.
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(color), theme.tracks.size() - 1);
    return theme.tracks[index];
}

}  // namespace

HeaderRects HeaderRects::of(Rect view, const HeaderLabels& labels) {
    const float x = view.x;
    const float y = view.y + 4;
    const float r = view.x + view.width;
    auto at = [&](float left, float width) { return Rect{left, y, width, control_height}; };
    // What each label needs beyond its place: its text starts 4 px in and
    // ends no later than 3 px into its box, still 2 px before the box's
    // value (the English words fit so).
    const auto beyond = [](float text, float room) { return std::max(0.0f, std::ceil(text + 1 - room)); };
    // A label's base room in px. beyond() gives the whole pixels its text overflows; a 32 px grid
    // label needs ceil(32 + 1 - 23) = 10.
    constexpr float grid_room = 23, swing_room = 35, key_room = 21;
    float grid = beyond(labels.grid, grid_room), swing = beyond(labels.swing, swing_room),
          key = beyond(labels.key, key_room);
    // Width of the name area before labels take any: from 8 px after the key-style toggle to 8 px
    // before the counts. A 700 px view at x 20 gives (720 - 554) - 80 - 16 = 70, and it is clamped
    // at 0 in narrow views.
    const float names = std::max(0.0f, (r - 554) - (x + 60) - 16);
    // The key box's value ("Keine Tonart") widens the box leftwards before
    // any label is given room: the value is what the box is for.
    float value = beyond(labels.key_value, value_room(84));
    // A key value wider than all the name room gets nothing, and the box keeps 84 px, so the name
    // area's width never goes negative.
    if (value > names) value = 0;
    // Labels get room all together or not at all. Labels {key 65, swing 30, grid 32} need 45 + 0 +
    // 10 = 55; a 1000 px view has 370, so they fit and the name area shrinks to 315.
    const bool room = grid + swing + key + value <= names;
    if (!room) grid = swing = key = 0;
    // How far the counts, the key label and the name area's right end move left.
    const float left = grid + swing + key + value;
    HeaderRects rects;
    rects.layout = at(x + 8, 24);
    rects.key_style = at(x + 36, 24);
    rects.name_area = at(x + 68, names - left);
    rects.counts = at(r - 554 - left, 120);
    rects.key_label = at(r - 422 - left, 24 + key);
    // The key box grows left by the value's room and shifts by the grid and swing rooms of the
    // labels to its right.
    rects.key = at(r - 400 - grid - swing - value, 84 + value);
    rects.swing_label = at(r - 304 - grid - swing, 38 + swing);
    // The swing box moves only by the grid label's room; the grid box and the controls right of it
    // never move.
    rects.swing = at(r - 268 - grid, 52);
    rects.grid_label = at(r - 204 - grid, 30 + grid);
    rects.grid = at(r - 180, 47);
    rects.strength = at(r - 125, 52);
    rects.quantize = at(r - 71, 63);
    if (!room) {
        // Left out rather than cut to a stub: the value in the box and its
        // hover help still say what the box is.
        if (beyond(labels.grid, grid_room) > 0) rects.grid_label.width = 0;
        if (beyond(labels.swing, swing_room) > 0) rects.swing_label.width = 0;
        if (beyond(labels.key, key_room) > 0) rects.key_label.width = 0;
    }
    return rects;
}

Rect HeaderRects::control(HeaderControl which) const {
    switch (which) {
    case HeaderControl::layout: return layout;
    case HeaderControl::key_style: return key_style;
    case HeaderControl::quantize: return quantize;
    case HeaderControl::grid: return grid;
    case HeaderControl::strength: return strength;
    case HeaderControl::swing: return swing;
    case HeaderControl::key: return key;
    }
    // Reached only for a value outside the seven enumerators, which gets an empty rectangle.
    return {};
}

std::string percent_text(std::uint32_t percent) { return fmt::format("{} %", percent); }

std::string key_text(const localization::Localizer& localizer, std::optional<units::KeyRecord> key) {
    // A tonic above 11 is no pitch class, so it reads as no key, like an absent one.
    if (!key || key->tonic > 11) return localization::format_message(localizer, "note-editor-key-none");
    // note_names is given the key so that the spelling follows it, as in "E♭ major" against "F♯
    // major"; it is indexed by tonic 0 to 11.
    std::string text(key::note_names(key)[key->tonic]);
    text += ' ';
    text += units::key_mode_names[static_cast<std::size_t>(key->mode)];
    return text;
}

std::string counts_text(const localization::Localizer& localizer, const model::NoteMap& notes,
                        const studio::IdSet& selected) {
    std::size_t count = 0;
    // Walk the smaller of the two ordered sets.
    if (selected.size() < notes.size()) {
        for (const model::ObjectId& id : selected) count += notes.contains(id) ? 1 : 0;
    } else {
        for (const auto& entry : notes) count += selected.contains(entry.first) ? 1 : 0;
    }
    // Only selected ids that are notes of this content count. With two notes and only another
    // clip's note selected, count is 0 and the text is "2 notes".
    if (count > 0)
        return localization::format_message(localizer, "note-editor-selected",
                                            {{"count", static_cast<double>(count)}});
    return localization::format_message(localizer, "note-editor-notes",
                                        {{"count", static_cast<double>(notes.size())}});
}

// Returned in the order HeaderLabels takes them: the key, swing and grid labels, then the current
// key value, all at caption size. With no project open, the value measured is the no-key text.
HeaderLabels measure_header_labels(const render::Painter& painter, const studio::ViewModel& model) {
    const auto width = [&](std::string_view id) {
        return text_width(painter, localization::format_message(*model.localizer, id), model.theme.text_caption);
    };
    return {width("note-editor-key"), width("note-editor-swing"), width("note-editor-grid"),
            text_width(painter, key_text(*model.localizer, model.project ? model.project->key : std::nullopt),
                       model.theme.text_caption)};
}

// open.track, open.clip and open.notes and model.project are dereferenced without checks. The
// header band is at most 32 px tall.
void draw_header(Painter& painter, const NoteEditorView& view, const studio::ViewModel& model, Rect rect,
                 const OpenNotes& open, bool pads) {
    const Theme& theme = model.theme;
    const localization::Localizer& localizer = *model.localizer;
    const float hh = std::min(rect.height, 32.0f);
    painter.fill_rect({rect.x, rect.y, rect.width, hh}, theme.surface_panel, 0);
    painter.fill_rect({rect.x, rect.y + hh - 1, rect.width, 1}, theme.border_subtle, 0);

    // Places controls from the label widths kept on the view; nothing is measured here, so stale
    // widths give stale places.
    const HeaderRects rects = HeaderRects::of(rect, view.header_labels);
    for (std::size_t i = 0; i < header_control_count; ++i) {
        const auto which = static_cast<HeaderControl>(i);
        // With pads the key-style toggle is hidden, so its fill is skipped too, as is the piano
        // icon below.
        if (which == HeaderControl::key_style && pads) continue;
        const ControlState& state = view.header[i];
        if (state.pressed)
            painter.fill_rect(rects.control(which), theme.surface_active, theme.radius_control);
        else if (state.hovered)
            painter.fill_rect(rects.control(which), theme.surface_hover, theme.radius_control);
    }

    // The pads symbol: two rows of three squares.
    const render::Color symbol = pads ? theme.text_primary : theme.text_tertiary;
    // Squares of 4 px on a 6 px pitch from (12, 11) leave 2 px of panel between them, as at x 16.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            painter.fill_rect({rect.x + 12 + 6.0f * static_cast<float>(column), rect.y + 11 + 6.0f * static_cast<float>(row), 4, 4},
                              symbol, 1);

    {
        // The names never run into the controls on the right.
        render::ClipScope scope(painter, {rects.name_area.x, rect.y, rects.name_area.width, hh});
        // A radius of 4 on an 8 px square draws the track colour as a dot.
        painter.fill_rect({rect.x + 68, rect.y + 12, 8, 8}, track_color(theme, open.track->color), 4);
        const std::string& clip_name = open.clip->name;
        draw_caption(painter, clip_name, {rect.x + 84, rect.y + 4, rects.name_area.width - 16, control_height},
                     theme.text_primary, theme);
        const float clip_name_width = text_width(painter, clip_name, theme.text_caption);
        // The track name starts 8 px after the clip name's full measured width. The clip scope
        // cuts it where the name area ends.
        draw_caption(painter, open.track->name, {rect.x + 92 + clip_name_width, rect.y + 4, 200, control_height},
                     theme.text_tertiary, theme);
    }

    const std::string counts = counts_text(localizer, *open.notes, model.selection.notes);
    const float counts_width = text_width(painter, counts, theme.text_caption);
    // Right-aligned: the box ends at the counts rectangle's right edge and is the measured width
    // plus one pixel.
    draw_caption(painter, counts, {rects.counts.right() - counts_width, rect.y + 4, counts_width + 1, control_height},
                 theme.text_tertiary, theme);

    const std::pair<Rect, std::string_view> labels[] = {
        {rects.grid_label, "note-editor-grid"},
        {rects.swing_label, "note-editor-swing"},
        {rects.key_label, "note-editor-key"},
    };
    // A label left out by HeaderRects::of has width 0 and is not drawn; any other starts its text
    // 4 px in.
    for (const auto& [label_rect, id] : labels)
        if (label_rect.width > 0)
            draw_caption(painter, localization::format_message(localizer, id),
                         {label_rect.x + 4, label_rect.y, label_rect.width - 4, label_rect.height}, theme.text_tertiary,
                         theme);

    const std::uint8_t grid = model.selection.grid;
    // A grid index outside the seven names shows an empty box rather than reading past the array.
    draw_box(painter, theme, rects.grid, grid < grid_names.size() ? grid_names[grid] : std::string_view{});
    draw_box(painter, theme, rects.strength, percent_text(model.selection.strength));
    draw_box(painter, theme, rects.swing, percent_text(model.project->swing));
    draw_box(painter, theme, rects.key, key_text(localizer, model.project->key));

    if (!pads)
        painter.draw_icon(render::icons::piano, {rect.x + 41, rect.y + 9, 14, 14},
                          view.piano_keys ? theme.text_primary : theme.text_tertiary);

    const std::string quantize = localization::format_message(localizer, "note-editor-quantize");
    const float quantize_width = text_width(painter, quantize, theme.text_caption);
    // Centred in the Quantize button by its measured width.
    draw_caption(painter, quantize,
                 {rects.quantize.x + (rects.quantize.width - quantize_width) / 2, rects.quantize.y, quantize_width + 1,
                  control_height},
                 theme.text_secondary, theme);
}

}  // namespace morvalet::note_editor
