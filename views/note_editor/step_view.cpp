/*
 * Builds the pad layout of the open clip and turns presses and drags on it into edit actions.
 * layout() is recomputed for each hit, press and move from the view and model. It takes the step
 * from the selection's grid, or a quarter beat if none, and counts columns across the clip
 * including a partial last one. It then splits the rect into header, names, ruler and grid, widens
 * the zoom so a column is at least 8 px, and gathers the rows. press starts either a row-name
 * preview or a PaintPads drag whose erase mode is fixed by whether the first pad was lit. move
 * walks the straight line of pads since the last event, and paint_pad emits one gesture Begin,
 * then a Step per newly visited pad carrying every note added or removed so far.
 */
#include "views/note_editor/step_view.hpp"

#include <algorithm>
#include <cmath>

#include "model/device.hpp"
#include "views/helpers.hpp"
#include "views/note_editor/drums.hpp"
#include "views/note_editor/input.hpp"
#include "views/note_editor/pads.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::step_view {
namespace {

using studio::Action;
using studio::GestureStep;
using units::Rational;
namespace edit = command::edit;

// Caps a column before it is cast to an unsigned integer, so a huge beat-to-step ratio cannot
// overflow the conversion.
constexpr double column_limit = 1e9;

std::optional<std::size_t> row_at(const StepLayout& layout, float y) {
    // Example: y = 156 with the grid at 48 and no scroll gives 108 / 24 = 4.5, so row 4.
    const double row = std::floor((static_cast<double>(layout.pad_scroll_y) + y - layout.grid.y) / 24);
    // The negated test also rejects NaN.
    if (!(row >= 0) || row >= static_cast<double>(layout.rows.size())) return std::nullopt;
    return static_cast<std::size_t>(row);
}

std::optional<std::uint64_t> column_at(const StepLayout& layout, float x) {
    const double beats = (static_cast<double>(x) - layout.grid.x + layout.scroll_x) / layout.pixels_per_beat;
    // The 1e-9 nudge keeps a position that lands exactly on a column boundary, give or take
    // rounding, in that column; e.g. 4.875 beats with the window at 4 and a 0.25 step gives column
    // 3.
    const double column = std::min(std::floor((beats - layout.window_start + 1e-9) / layout.step), column_limit);
    if (!(column >= 0) || column >= static_cast<double>(layout.columns)) return std::nullopt;
    return static_cast<std::uint64_t>(column);
}

// isnormal rules out zero, subnormals, infinities and NaN.
bool normal_positive(double value) { return std::isnormal(value) && value > 0; }

void preview(const StepLayout& layout, std::int32_t semitone, views::Actions& actions) {
    note_editor::preview_pitch(layout.open.track->id, semitone, actions);
}

}  // namespace

// A per-clip entry in layouts wins; otherwise pads are used when the clip's track plays drums, and
// never when no clip is open.
bool is_active(const std::map<model::ObjectId, bool>& layouts, const studio::ViewModel& model) {
    const std::optional<note_editor::OpenNotes> open = note_editor::open_clip_notes(*model.project, model.selection);
    if (!open) return false;
    if (auto entry = layouts.find(open->clip->id); entry != layouts.end()) return entry->second;
    return note_editor::plays_drums(model, open->clip->track);
}

std::uint64_t note_column(const model::NoteRecord& note, const model::ClipRecord& clip, double step) {
    // Example: a note at content beat 1 with offset 0.5 and step 0.25 gives column 2. A negative
    // or NaN result falls to column 0.
    const double column = std::floor(
        (rational::to_beats(note.start) - rational::to_beats(clip.content_offset) + 1e-9) / step);
    if (!(column > 0)) return 0;  // before the offset, or not a number
    return static_cast<std::uint64_t>(std::min(column, column_limit));
}

std::vector<model::ObjectId> notes_in_pad(const model::NoteMap& notes, const model::ClipRecord& clip,
                                          const StepLayout& window, std::int32_t semitone, std::uint64_t column) {
    std::vector<model::ObjectId> ids;
    for (const auto& [id, note] : notes) {
        if (note_editor::semitone_of(note.pitch) != semitone) continue;
        const std::uint64_t c = note_column(note, clip, window.step);
        // The c < columns test drops notes that start past the clip's end.
        if (c == column && c < window.columns) ids.push_back(id);
    }
    return ids;
}

std::optional<StepLayout> layout(const NoteEditorView& view, const studio::ViewModel& model, Rect rect) {
    const std::optional<note_editor::OpenNotes> open = note_editor::open_clip_notes(*model.project, model.selection);
    if (!open) return std::nullopt;
    const model::ProjectRecord& song = *model.project;
    StepLayout layout;
    layout.open = *open;
    const model::ClipRecord& clip = *open->clip;
    layout.step_exact = views::grid_step(model.selection.grid, song.time_signature.beat_unit,
                                         song.time_signature.beats_per_bar)
                            .value_or(rational::exact(1, 4));
    layout.step = rational::to_beats(layout.step_exact);
    // column_at subtracts this from a song-beat position, so pads count from the clip's start in
    // the song.
    layout.window_start = rational::to_beats(clip.start);
    layout.window_length = rational::to_beats(clip.length);
    layout.pixels_per_beat = view.pixels_per_beat;
    layout.scroll_x = view.scroll_x;

    const Rational zero{};
    // The column count is whole steps plus one for any remainder. Example: 33/8 beats at a
    // quarter-beat step gives 16 whole steps covering 4 beats, less than 33/8, so 17 columns. A
    // failed floor_div or multiply leaves zero columns and the view unavailable.
    if (layout.step_exact > zero && clip.length > zero) {
        const std::optional<std::int64_t> whole = rational::floor_div(clip.length, layout.step_exact);
        if (whole && *whole >= 0) {
            const std::optional<Rational> covered =
                rational::checked_mul(layout.step_exact, rational::exact(*whole, 1));
            if (covered) {
                layout.columns = static_cast<std::uint64_t>(*whole) + (*covered < clip.length ? 1 : 0);
                layout.available = layout.columns >= 1 && layout.columns <= note_editor::max_pad_columns &&
                                   normal_positive(layout.step);
            }
        }
    }
    // Zeroing the count when unavailable means notes_in_pad and paint_pad find no pads.
    if (!layout.available) layout.columns = 0;

    const float x = rect.x;
    const float y = rect.y;
    const float w = rect.width;
    const float h = rect.height;
    // The names column takes up to 112 px and the grid the rest. The header is up to 32 px tall,
    // with a 16 px ruler below it, and the grid starts 48 px down. The lane and velocity rects
    // have zero height at the bottom.
    const float nw = std::fmin(w, 112.0f);
    const float gw = std::fmax(w - nw, 0.0f);
    const float gh = std::fmax(h - 48, 0.0f);
    layout.header = {x, y, w, std::fmin(h, 32.0f)};
    layout.names_column = {x, y + 48, nw, gh};
    layout.ruler = {x + nw, y + 32, gw, 16};
    layout.grid = {x + nw, y + 48, gw, gh};
    layout.lane_label = {x, y + h, nw, 0};
    layout.velocity_lane = {x + nw, y + h, gw, 0};
    // An unavailable layout returns with its rects but no rows and no zoom change.
    if (!layout.available) return layout;

    // Zoom and scroll are scaled by the same factor. Example: a 0.25 step at 2 px per beat is 0.5
    // px wide, so k = 16, giving 32 px per beat and scroll 10 becomes 160; the zoom is capped at
    // 640.
    const double column_width = layout.step * view.pixels_per_beat;
    if (normal_positive(column_width) && column_width < 8) {
        const double k = 8 / column_width;
        layout.pixels_per_beat = static_cast<float>(std::min(view.pixels_per_beat * k, 640.0));
        layout.scroll_x = static_cast<float>(view.scroll_x * k);
    }

    // While a paint drag on this clip runs, its rows are used, so erasing the last note of a row
    // does not remove the row under the pointer.
    const auto* painting = view.drag ? std::get_if<PaintPads>(&*view.drag) : nullptr;
    if (painting != nullptr && painting->clip == clip.id) {
        layout.rows = painting->rows;
    } else {
        // Only notes inside a column give a row, so a note past the clip's end adds none.
        for (const auto& [id, note] : *open->notes)
            if (note_column(note, clip, layout.step) < layout.columns)
                layout.rows.push_back(note_editor::semitone_of(note.pitch));
        const model::DeviceRecord* instrument = model::track_instrument(song, clip.track);
        if (instrument != nullptr && instrument->kind == model::DeviceKind::drums) {
            layout.rows.insert(layout.rows.end(), {36, 38, 39, 42, 46});
        } else if (note_editor::plays_drums(model, clip.track) || layout.rows.empty()) {
            layout.rows.insert(layout.rows.end(), {46, 42, 38, 36});
        }
        // Sorting highest first and then removing adjacent repeats leaves each semitone once.
        std::sort(layout.rows.begin(), layout.rows.end(), std::greater<>());
        layout.rows.erase(std::unique(layout.rows.begin(), layout.rows.end()), layout.rows.end());
    }
    // Example: five rows take 120 px in a 352 px grid, so nothing can scroll and the clamp gives
    // 0; a NaN scroll also becomes 0.
    const float most = std::fmax(static_cast<float>(layout.rows.size()) * note_editor::pad_row_height - gh, 0.0f);
    layout.pad_scroll_y = std::isnan(view.pad_scroll_y) ? 0 : std::clamp(view.pad_scroll_y, 0.0f, most);
    return layout;
}

bool hit(const NoteEditorView& view, const studio::ViewModel& model, Rect rect, Point point) {
    const std::optional<StepLayout> pads = layout(view, model, rect);
    if (!pads || !pads->available) return false;
    return !std::holds_alternative<note_editor::PadHit::Nothing>(
        note_editor::pad_cell_at(*pads, pads->rows.size(), point.x, point.y).value);
}

void paint_pad(PaintPads& drag, const StepLayout& layout, std::size_t row, std::uint64_t column,
               views::Actions& actions) {
    // Guards against indexing past the rows held by the drag.
    if (row >= drag.rows.size()) return;
    const std::int32_t semitone = drag.rows[row];
    // The visited set is keyed by semitone and column, so each pad acts at most once per gesture,
    // even when the pointer returns to it.
    if (!drag.visited.insert({semitone, column}).second) return;
    const model::ClipRecord& clip = *layout.open.clip;
    const std::vector<model::ObjectId> in_pad = notes_in_pad(*layout.open.notes, clip, layout, semitone, column);

    std::optional<command::EditCommand> edit;
    if (drag.erase) {
        if (in_pad.empty()) return;
        drag.removed.insert(drag.removed.end(), in_pad.begin(), in_pad.end());
        // Each step sends the whole list removed so far, not just this pad's notes.
        edit = edit::DeleteNotes{layout.open.content, drag.removed};
    } else {
        // Paint mode only fills empty pads inside the clip's columns.
        if (!in_pad.empty() || column >= layout.columns || semitone < 0) return;
        const std::optional<Rational> start =
            rational::checked_mul(layout.step_exact, rational::exact(static_cast<std::int64_t>(column), 1));
        if (!start) return;
        const std::optional<Rational> left = rational::checked_sub(clip.length, *start);
        const std::optional<Rational> content_start = rational::checked_add(clip.content_offset, *start);
        if (!left || !content_start || !(*left > Rational{})) return;
        // The length is clipped to what remains of the clip. Example: 33/8 beats, column 16 starts
        // at 4, leaving 1/8. Any overflow in the checked arithmetic drops the pad, though it is
        // already marked visited.
        const Rational length = std::min(layout.step_exact, *left);
        // The pitch is the semitone times 100, and the velocity is 100.
        drag.added.push_back({*content_start, length, static_cast<std::uint32_t>(semitone) * 100, 100});
        edit = edit::AddNotes{layout.open.content, drag.added};
    }
    // Begin is sent only before the first step, so a gesture that changes nothing emits nothing.
    if (!drag.begun) {
        drag.begun = true;
        actions.push_back(Action{Action::Gesture{GestureStep{GestureStep::Begin{}}}});
    }
    actions.push_back(Action{Action::Gesture{GestureStep{GestureStep::Step{std::move(*edit)}}}});
    if (!drag.erase) preview(layout, semitone, actions);
}

void press(NoteEditorView& view, const studio::ViewModel& model, Rect rect, views::Actions& actions, Point point) {
    const std::optional<StepLayout> pads = layout(view, model, rect);
    if (!pads || !pads->available) return;
    // Pressing a row name only sounds its pitch and starts a preview drag; no edit follows.
    if (point_inside(pads->names_column, point.x, point.y)) {
        const std::optional<std::size_t> row = row_at(*pads, point.y);
        if (!row) return;
        preview(*pads, pads->rows[*row], actions);
        view.drag = note_editor::NoteDrag{note_editor::PadRowPreview{pads->rows[*row]}};
        return;
    }
    if (!point_inside(pads->grid, point.x, point.y)) return;
    const std::optional<std::size_t> row = row_at(*pads, point.y);
    const std::optional<std::uint64_t> column = column_at(*pads, point.x);
    if (!row || !column) return;
    PaintPads drag;
    drag.rows = pads->rows;
    drag.last_row = *row;
    drag.last_column = *column;
    drag.clip = pads->open.clip->id;
    // Whether the pressed pad is lit fixes erase or paint for the whole drag.
    drag.erase = !notes_in_pad(*pads->open.notes, *pads->open.clip, *pads, pads->rows[*row], *column).empty();
    paint_pad(drag, *pads, *row, *column, actions);
    view.drag = note_editor::NoteDrag{std::move(drag)};
}

void move(NoteEditorView& view, const studio::ViewModel& model, Rect rect, views::Actions& actions, Point point) {
    if (!view.drag) return;
    const std::optional<StepLayout> pads = layout(view, model, rect);
    if (!pads || !pads->available) return;
    if (auto* row_preview = std::get_if<note_editor::PadRowPreview>(&*view.drag)) {
        const std::optional<std::size_t> row = row_at(*pads, point.y);
        if (row && pads->rows[*row] != row_preview->pitch) {
            row_preview->pitch = pads->rows[*row];
            preview(*pads, row_preview->pitch, actions);
        }
        return;
    }
    auto* painting = std::get_if<PaintPads>(&*view.drag);
    // Painting ignores moves over the names column or outside the grid.
    if (painting == nullptr || point_inside(pads->names_column, point.x, point.y) || !point_inside(pads->grid, point.x, point.y)) return;
    const std::optional<std::size_t> row = row_at(*pads, point.y);
    const std::optional<std::uint64_t> column = column_at(*pads, point.x);
    if (!row || !column) return;
    const double r0 = static_cast<double>(painting->last_row);
    const double c0 = static_cast<double>(painting->last_column);
    const double r1 = static_cast<double>(*row);
    const double c1 = static_cast<double>(*column);
    // n is the larger of the row and column distances; each of the n steps rounds its interpolated
    // cell. Example: from row 0, column 1 to row 3, column 7 gives n = 6 and the cells (1,2),
    // (1,3), (2,4), (2,5), (3,6), (3,7).
    const double n = std::max(std::fabs(r1 - r0), std::fabs(c1 - c0));
    // Every pad on the straight line from the last one, so that a fast
    // movement leaves no gaps.
    for (double i = 1; i <= n; ++i) {
        const double r = std::round(r0 + (r1 - r0) * i / n);
        const double c = std::round(c0 + (c1 - c0) * i / n);
        paint_pad(*painting, *pads, static_cast<std::size_t>(r), static_cast<std::uint64_t>(c), actions);
    }
    // The anchor moves only when at least one pad was stepped over.
    if (n > 0) {
        painting->last_row = *row;
        painting->last_column = *column;
    }
}

}  // namespace morvalet::step_view
