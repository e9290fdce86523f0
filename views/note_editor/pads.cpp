/*
 * Draws the step view's pads and maps points back to them, both through one StepLayout: rows
 * follow layout.rows down from the grid's top, shifted by pad_scroll_y, and columns start at
 * window_start and advance by layout.step beats. draw_pads gets that layout, paints the ruler and
 * grid background, then either a message when steps are unavailable or the clipped grid followed
 * by the names column. draw_grid reuses pad_contents for lit pads and pad_cell_at for the hovered
 * one, so drawing and hit testing share the same arithmetic.
 */
#include "views/note_editor/pads.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "localization/localizer.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "units/key.hpp"
#include "units/note_value.hpp"
#include "views/note_editor/colors.hpp"
#include "views/note_editor/drums.hpp"
#include "views/note_editor/layout.hpp"
#include "views/note_editor/ruler.hpp"
#include "views/note_editor/step_view.hpp"
#include "views/note_editor/view.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::note_editor {
namespace pads_drawing {

using render::Color;
using render::Painter;

// A percussion pitch and the localization message naming its sound.
struct DrumRow {
    std::int32_t pitch;
    std::string_view message;
};

// The General MIDI percussion map, in pitch order.
constexpr std::array<DrumRow, 47> drum_rows{{
    {35, "drums-key-kick-2"},           {36, "drums-key-kick"},
    {37, "drums-key-side-stick"},       {38, "drums-key-snare"},
    {39, "drums-key-clap"},             {40, "drums-key-snare-2"},
    {41, "drums-key-floor-tom-low"},    {42, "drums-key-closed-hat"},
    {43, "drums-key-floor-tom-high"},   {44, "drums-key-pedal-hat"},
    {45, "drums-key-tom-low"},          {46, "drums-key-open-hat"},
    {47, "drums-key-tom-low-mid"},      {48, "drums-key-tom-high-mid"},
    {49, "drums-key-crash"},            {50, "drums-key-tom-high"},
    {51, "drums-key-ride"},             {52, "drums-key-china"},
    {53, "drums-key-ride-bell"},        {54, "drums-key-tambourine"},
    {55, "drums-key-splash"},           {56, "drums-key-cowbell"},
    {57, "drums-key-crash-2"},          {58, "drums-key-vibraslap"},
    {59, "drums-key-ride-2"},           {60, "drums-key-bongo-high"},
    {61, "drums-key-bongo-low"},        {62, "drums-key-conga-high-muted"},
    {63, "drums-key-conga-high"},       {64, "drums-key-conga-low"},
    {65, "drums-key-timbale-high"},     {66, "drums-key-timbale-low"},
    {67, "drums-key-agogo-high"},       {68, "drums-key-agogo-low"},
    {69, "drums-key-cabasa"},           {70, "drums-key-maracas"},
    {71, "drums-key-whistle-short"},    {72, "drums-key-whistle-long"},
    {73, "drums-key-guiro-short"},      {74, "drums-key-guiro-long"},
    {75, "drums-key-claves"},           {76, "drums-key-wood-block-high"},
    {77, "drums-key-wood-block-low"},   {78, "drums-key-cuica-muted"},
    {79, "drums-key-cuica-open"},       {80, "drums-key-triangle-muted"},
    {81, "drums-key-triangle-open"},
}};

// Upper clamp for a hit column, so a huge quotient far right of the window still converts to an
// in-range std::uint64_t before the comparison with layout.columns.
constexpr double column_limit = 1e9;

bool finite_rect(const render::Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Floors (scroll + y − grid top) by the row height; the names column uses this too. With 24 px
// rows from y 48, y 60 gives 0.5, row 0, and a scroll of 30 gives 1.75, row 1. The negated test
// also rejects NaN.
std::optional<std::size_t> row_under(const StepLayout& layout, std::size_t row_count, float y) {
    const double row = std::floor((static_cast<double>(layout.pad_scroll_y) + y - layout.grid.y) / pad_row_height);
    if (!(row >= 0) || row >= static_cast<double>(row_count)) return std::nullopt;
    return static_cast<std::size_t>(row);
}

// Inverse of row_under: rows move up as pad_scroll_y grows.
float pad_row_top(const StepLayout& layout, std::size_t row) {
    return layout.grid.y + static_cast<float>(row) * pad_row_height - layout.pad_scroll_y;
}

void draw_grid(const NoteEditorView& view, const studio::ViewModel& model, Painter& painter, const StepLayout& layout,
               Color track) {
    const render::Theme& theme = model.theme;
    const render::Rect& grid = layout.grid;
    const model::TimeSignatureRecord& signature = model.project->time_signature;
    const double beat = rational::to_beats(rational::note_values_length(signature.beat_unit, 1));
    const double bar = rational::to_beats(rational::note_values_length(signature.beat_unit, signature.beats_per_bar));
    const double ppb = layout.pixels_per_beat;
    const double columns = static_cast<double>(layout.columns);
    // Clamps to 0 … columns and maps NaN to 0, so both casts stay in range and the loop never
    // passes the last column.
    auto limited = [&](double column) { return std::isnan(column) ? 0.0 : std::clamp(column, 0.0, columns); };
    const auto first_column = static_cast<std::uint64_t>(
        limited(std::floor((layout.scroll_x / ppb - layout.window_start) / layout.step)));
    const auto end_column = static_cast<std::uint64_t>(
        limited(std::ceil(((grid.width + layout.scroll_x) / ppb - layout.window_start) / layout.step)));

    const PadContents contents = pad_contents(layout, model.selection.notes);
    // Only a Cell hit highlights a pad; a Row hit over the names column does not.
    std::optional<PadHit::Cell> hovered;
    if (view.pointer_inside) {
        const PadHit hit = pad_cell_at(layout, layout.rows.size(), view.last_pointer.x, view.last_pointer.y);
        if (const auto* cell = std::get_if<PadHit::Cell>(&hit.value)) hovered = *cell;
    }
    const double window_end = layout.window_start + layout.window_length;
    // Rows run down the grid in order, so the first row starting at or below its bottom ends the
    // loop.
    for (std::size_t row = 0; row < layout.rows.size(); ++row) {
        const float top = pad_row_top(layout, row);
        if (top >= grid.bottom()) break;
        if (top + pad_row_height <= grid.y) continue;
        for (std::uint64_t c = first_column; c < end_column; ++c) {
            const double tc = layout.window_start + static_cast<double>(c) * layout.step;
            // Cut at the window's end, so the last column can be narrower: a 33/8-beat window in
            // 1/16 steps ends with a 1/8-beat column.
            const double te = std::min(layout.window_start + static_cast<double>(c + 1) * layout.step, window_end);
            const float x0 = x_of_beat(tc, grid.x, layout.pixels_per_beat, layout.scroll_x);
            const float x1 = x_of_beat(te, grid.x, layout.pixels_per_beat, layout.scroll_x);
            const render::Rect pad{x0 + 1, top + 1, std::fmax(1.0f, x1 - x0 - 2), 22};
            // Backgrounds alternate by the song beat holding the column's start, not by column
            // index; the offset keeps a start a hair under a whole beat out of the previous beat.
            // In 4/4 with 1/16 steps, starts at 4, 4.25, 4.5 and 4.75 share beat 4.
            const bool even_beat = static_cast<std::int64_t>(std::floor(tc / beat + 1e-9)) % 2 == 0;
            painter.fill_rect(pad, even_beat ? theme.surface_raised : theme.surface_window, 2);
            if (auto lit = contents.find({row, c}); lit != contents.end()) {
                // Opacity runs from 0.3 at velocity 0 to 1 at 127; 64 gives about 0.65.
                const float a = 0.3f + 0.7f * static_cast<float>(lit->second.velocity) / 127;
                painter.fill_rect(pad, with_alpha(lit->second.selected ? lighter(track) : track, a), 2);
            }
            if (hovered && hovered->row == row && hovered->column == c)
                painter.fill_rect(pad, with_alpha(theme.text_primary, 0.08f), 2);
        }
    }

    if (bar > 0) {
        // The window's own start and end get no line.
        const double first = std::floor((layout.window_start + 1e-9) / bar) + 1;
        const double end = std::ceil((window_end - 1e-9) / bar);
        // Bars left of the grid are skipped without visiting them one by one.
        const double visible = std::ceil(layout.scroll_x / ppb / bar);
        for (double k = std::max(first, visible); k < end; ++k) {
            const float x = x_of_beat(k * bar, grid.x, layout.pixels_per_beat, layout.scroll_x);
            // The negated test also stops on a NaN position.
            if (!(x <= grid.right())) break;
            if (x < grid.x) continue;
            painter.fill_rect({x - 0.5f, grid.y, 1, grid.height}, theme.border_panel, 0);
        }
    }

    // The playhead shows while playing or when stopped past beat 0, and only inside the grid's
    // width.
    if (model.playback.playing || model.playback.position > 0) {
        const float x = x_of_beat(model.playback.position, grid.x, layout.pixels_per_beat, layout.scroll_x);
        if (grid.x <= x && x <= grid.right()) painter.fill_rect({x, grid.y, 1, grid.height}, theme.accent, 0);
    }
}

void draw_names(const NoteEditorView& view, const studio::ViewModel& model, Painter& painter,
                const StepLayout& layout) {
    const render::Theme& theme = model.theme;
    const render::Rect& names = layout.names_column;
    painter.fill_rect(names, theme.surface_window, 0);
    render::ClipScope scope(painter, names);
    const bool drums = plays_drums(model, layout.open.clip->track);
    // Null unless the drag is a PadRowPreview; its pitch is matched against each row's pitch, not
    // its index.
    const auto* sounding = view.drag ? std::get_if<PadRowPreview>(&*view.drag) : nullptr;
    for (std::size_t row = 0; row < layout.rows.size(); ++row) {
        const float top = pad_row_top(layout, row);
        if (top >= names.bottom()) break;
        if (top + pad_row_height <= names.y) continue;
        const std::int32_t pitch = layout.rows[row];
        const bool previewed = sounding != nullptr && sounding->pitch == pitch;
        if (previewed) painter.fill_rect({names.x, top, names.width, pad_row_height}, with_alpha(theme.accent, 0.5f), 0);
        widgets::draw_fitted_line(painter, pad_row_name(model, drums, pitch),
                                  {names.x + 8, top, std::fmax(0.0f, names.width - 12), 24}, render::TextStyle::Ui,
                                  previewed ? theme.text_primary : theme.text_secondary, theme.text_caption);
        painter.fill_rect({names.x, top + 23, names.width, 1}, theme.border_subtle, 0);
    }
}

}  // namespace pads_drawing

// Non-finite input hits nothing. The names column is tested before the grid, so a point in it is
// only ever a Row hit. In the grid the 1e-9 nudge keeps a point exactly on a column boundary from
// flooring into the previous column, and negative columns clamp to 0.
PadHit pad_cell_at(const StepLayout& layout, std::size_t row_count, float x, float y) {
    using pads_drawing::row_under;
    if (!std::isfinite(x) || !std::isfinite(y) || !pads_drawing::finite_rect(layout.grid) ||
        !pads_drawing::finite_rect(layout.names_column))
        return {};
    const render::Rect& names = layout.names_column;
    if (names.width > 0 && names.height > 0 && point_inside(names, x, y)) {
        if (const std::optional<std::size_t> row = row_under(layout, row_count, y)) return {PadHit::Row{*row}};
        return {};
    }
    const render::Rect& grid = layout.grid;
    if (!(grid.width > 0 && grid.height > 0) || !point_inside(grid, x, y)) return {};
    const std::optional<std::size_t> row = row_under(layout, row_count, y);
    const double beats = (static_cast<double>(x) - grid.x + layout.scroll_x) / layout.pixels_per_beat;
    const double column = std::floor((beats - layout.window_start + 1e-9) / layout.step);
    // A NaN column, as from 0 / 0, hits nothing.
    if (!row || std::isnan(column)) return {};
    const double limited = std::clamp(column, 0.0, pads_drawing::column_limit);
    if (!(limited < static_cast<double>(layout.columns))) return {};
    return {PadHit::Cell{*row, static_cast<std::uint64_t>(limited)}};
}

// Empty when no clip is open. A note's semitone must equal a row exactly; several notes in one pad
// merge, keeping the highest velocity and selected when any is.
PadContents pad_contents(const StepLayout& layout, const studio::IdSet& selected_notes) {
    PadContents contents;
    if (layout.open.notes == nullptr || layout.open.clip == nullptr) return contents;
    for (const auto& [id, note] : *layout.open.notes) {
        const std::uint64_t column = step_view::note_column(note, *layout.open.clip, layout.step);
        if (column >= layout.columns) continue;
        const std::int32_t semitone = semitone_of(note.pitch);
        // Rows run from the highest pitch down.
        const auto found = std::lower_bound(layout.rows.begin(), layout.rows.end(), semitone, std::greater<>());
        if (found == layout.rows.end() || *found != semitone) continue;
        const auto row = static_cast<std::size_t>(found - layout.rows.begin());
        PadContent& pad = contents[{row, column}];
        pad.velocity = std::max(pad.velocity, note.velocity);
        pad.selected = pad.selected || selected_notes.contains(id);
    }
    return contents;
}

// Indexing by pitch − 35 works because the table holds one entry per pitch from 35 to 81, in
// order.
std::optional<std::string_view> drum_row_message(std::int32_t pitch) {
    using pads_drawing::drum_rows;
    if (pitch < drum_rows.front().pitch || pitch > drum_rows.back().pitch) return std::nullopt;
    return drum_rows[static_cast<std::size_t>(pitch - drum_rows.front().pitch)].message;
}

// A drum track still gets a note name for pitches outside the table.
std::string pad_row_name(const studio::ViewModel& model, bool drums, std::int32_t pitch) {
    if (drums)
        if (const std::optional<std::string_view> message = drum_row_message(pitch))
            return localization::format_message(*model.localizer, *message);
    // The class stays in 0 … 11 for negative pitches, and 60 is C4: 0 gives C-1, 127 gives G9.
    const std::int32_t pitch_class = ((pitch % 12) + 12) % 12;
    const std::int32_t octave = (pitch - pitch_class) / 12 - 1;
    std::string name(key::note_names(model.project->key)[static_cast<std::size_t>(pitch_class)]);
    name += std::to_string(octave);
    return name;
}

// Draws nothing without a layout. The grid's clip scope ends before the names are drawn, so pads,
// bar lines and the playhead never spill into the names column.
void draw_pads(const NoteEditorView& view, const studio::ViewModel& model, render::Painter& painter,
               render::Rect rect) {
    const std::optional<StepLayout> layout = step_view::layout(view, model, rect);
    if (!layout) return;
    const render::Theme& theme = model.theme;
    draw_ruler(model, painter, layout->ruler, layout->pixels_per_beat, layout->scroll_x);
    painter.fill_rect(layout->grid, theme.surface_panel, 0);
    if (!layout->available) {
        const std::string text = localization::format_message(*model.localizer, "note-editor-steps-unavailable");
        const float width = render::text::measure(painter, text, render::TextStyle::Ui, theme.text_body).width;
        const render::Rect& grid = layout->grid;
        painter.draw_text(text,
                          {grid.x + std::fmax(8.0f, (grid.width - width) / 2), grid.y + grid.height / 2 - 10,
                           std::fmax(0.0f, grid.width - 16), 20},
                          render::TextStyle::Ui, theme.text_tertiary, theme.text_body);
        return;
    }
    const std::size_t color_index = std::min<std::size_t>(static_cast<std::size_t>(layout->open.track->color), 11);
    {
        render::ClipScope scope(painter, layout->grid);
        pads_drawing::draw_grid(view, model, painter, *layout, theme.tracks[color_index]);
    }
    pads_drawing::draw_names(view, model, painter, *layout);
    const render::Rect& names = layout->names_column;
    painter.fill_rect({names.right() - 1, names.y, 1, names.height}, theme.border_panel, 0);
    // Painted last, covering the ruler band above the names column.
    painter.fill_rect({names.x, layout->ruler.y, names.width, layout->ruler.height}, theme.surface_panel, 0);
}

}  // namespace morvalet::note_editor
