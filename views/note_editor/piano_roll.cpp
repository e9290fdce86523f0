/*
 * Paints the piano-roll editor for one open clip and reports whether the velocity label showed
 * uncut. Clipped to the notes area it draws pitch rows shaded by the song key, grid lines, shading
 * outside the clip, notes, a marquee, an empty hint and the playhead, each layer over the ones
 * before. The key column, borders, velocity label and velocity bars follow outside that clip.
 * notes_by_velocity orders bars loudest first, so quieter, shorter bars are painted over louder
 * ones.
 */
#include "views/note_editor/piano_roll.hpp"

#include <algorithm>
#include <cmath>

#include "localization/localizer.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "units/key.hpp"
#include "views/helpers.hpp"
#include "views/note_editor/colors.hpp"
#include "views/note_editor/layout.hpp"
#include "views/note_editor/open_clip.hpp"
#include "views/note_editor/ruler.hpp"
#include "views/note_editor/view.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::note_editor {
namespace {

using render::Color;
using render::Painter;
using render::Theme;

// Pitch classes 1, 3, 6, 8 and 10 counting from C; the double modulo keeps negative pitches in 0 …
// 11.
bool black_key(std::int32_t pitch) {
    const std::int32_t pitch_class = ((pitch % 12) + 12) % 12;
    return pitch_class == 1 || pitch_class == 3 || pitch_class == 6 || pitch_class == 8 || pitch_class == 10;
}

void outline(Painter& painter, Rect box, Color color) {
    painter.fill_rect({box.x, box.y, box.width, 1}, color, 0);
    painter.fill_rect({box.x, box.bottom() - 1, box.width, 1}, color, 0);
    painter.fill_rect({box.x, box.y, 1, box.height}, color, 0);
    painter.fill_rect({box.right() - 1, box.y, 1, box.height}, color, 0);
}

// The loop stops at the first row below the area, which relies on lower pitches lying further
// down. Rows outside the key, or black-key rows without a key, are darkened; tonic rows get an 8 %
// track tint.
void draw_rows(const studio::ViewModel& model, Painter& painter, const Rect& notes, float scroll_y, Color track) {
    const Theme& theme = model.theme;
    const std::optional<units::KeyRecord> key = model.project->key;
    for (std::int32_t p = 127; p >= 0; --p) {
        const float y = row_top(notes, p, scroll_y);
        if (y >= notes.bottom()) break;
        if (y + row_height <= notes.y) continue;
        const bool outside = key ? !key::contains_pitch(*key, p) : black_key(p);
        if (outside) painter.fill_rect({notes.x, y, notes.width, row_height}, with_alpha(theme.surface_window, 0.8f), 0);
        if (key && ((p - key->tonic) % 12 + 12) % 12 == 0)
            painter.fill_rect({notes.x, y, notes.width, row_height}, with_alpha(track, 0.08f), 0);
        painter.fill_rect({notes.x, y, notes.width, 1}, with_alpha(theme.border_subtle, 0.5f), 0);
    }
}

// The spacing is the grid step when finer than a beat and at least 6 px, else the beat when 6 px
// wide, else the bar. At 48 px per beat a 1/16 step is 12 px and wins; at 20 px per beat it is 5
// px, so lines fall on beats.
void draw_grid_lines(const NoteEditorView& view, const studio::ViewModel& model, Painter& painter, const Rect& notes) {
    const Theme& theme = model.theme;
    const model::TimeSignatureRecord& signature = model.project->time_signature;
    const double bar = rational::to_beats(rational::note_values_length(signature.beat_unit, signature.beats_per_bar));
    const double beat = rational::to_beats(rational::note_values_length(signature.beat_unit, 1));
    const double ppb = view.pixels_per_beat;
    const std::optional<units::Rational> step =
        views::grid_step(model.selection.grid, signature.beat_unit, signature.beats_per_bar);
    double s = bar;
    if (step && rational::to_beats(*step) < beat && rational::to_beats(*step) * ppb >= 6)
        s = rational::to_beats(*step);
    else if (beat * ppb >= 6)
        s = beat;
    // Zero, negative or NaN spacing or scale draws no lines.
    if (!(s > 0) || !(ppb > 0)) return;
    // Starts at the last line at or left of the view's edge; the cap keeps the index within
    // std::int64_t and also rejects NaN.
    const double first = std::floor(std::max(0.0, view.scroll_x / ppb / s));
    if (!(first < 1e12)) return;
    for (auto k = static_cast<std::int64_t>(first);; ++k) {
        const double t = static_cast<double>(k) * s;
        const float x = x_of_beat(t, notes.x, view.pixels_per_beat, view.scroll_x);
        if (!(x <= notes.right())) break;
        auto whole = [](double v) { return std::fabs(v - std::round(v)) <= 1e-9; };
        // Bar lines are strongest, beat lines subtle, finer ones fainter; the tolerance lets beat
        // 8 in 4/4 count as bar 2.
        const Color color = whole(t / bar)    ? theme.border_panel
                            : whole(t / beat) ? theme.border_subtle
                                              : with_alpha(theme.border_subtle, 0.45f);
        painter.fill_rect({x, notes.y, 1, notes.height}, color, 0);
    }
}

// Each note sits at the clip origin plus its start, at least 2 px wide with a 1 px gap, and is
// skipped when wholly left or right of the area. Notes starting before content_offset or at or
// after content_offset + length keep 35 % of their opacity, so velocity 127 there shows at 0.35.
void draw_notes(const NoteEditorView& view, const studio::ViewModel& model, Painter& painter, const Rect& notes,
                const OpenNotes& open, Color track, std::optional<ObjectId> hovered) {
    const Theme& theme = model.theme;
    const double origin = clip_origin(*open.clip);
    const units::Rational window_end = rational::add(open.clip->content_offset, open.clip->length);
    for (const auto& [id, note] : *open.notes) {
        const double start = origin + rational::to_beats(note.start);
        const float x0 = x_of_beat(start, notes.x, view.pixels_per_beat, view.scroll_x);
        const float x1 = x_of_beat(start + rational::to_beats(note.length), notes.x, view.pixels_per_beat, view.scroll_x);
        const float width = std::fmax(2.0f, x1 - x0 - 1);
        if (x0 + width < notes.x || x0 > notes.right()) continue;
        const float top = row_top(notes, semitone_of(note.pitch), view.scroll_y);
        float a = 0.3f + 0.7f * static_cast<float>(note.velocity) / 127;
        if (note.start < open.clip->content_offset || !(note.start < window_end)) a *= 0.35f;
        const bool selected = model.selection.notes.contains(id);
        // Selection outranks hover; other notes get a faint dark edge.
        const Color edge = selected ? theme.text_primary
                           : hovered == id ? lighter(track)
                                           : Color{0, 0, 0, 0.25f};
        outline(painter, {x0 - 1, top, width + 2, 12}, edge);
        painter.fill_rect({x0, top + 1, width, 10}, with_alpha(selected ? lighter(track) : track, a), 1);
    }
}

// Without piano keys each pitch gets a 12 px band shaded by black_key, the pressed pitch tinted
// and each C labelled, 60 giving C4. With piano keys each octave is drawn as a keyboard: white
// keys from the table, then black keys on top at their own rows, 60 % as wide.
void draw_key_column(const NoteEditorView& view, const studio::ViewModel& model, Painter& painter, const Rect& k,
                     const Rect& notes, std::optional<std::int32_t> pressed) {
    const Theme& theme = model.theme;
    painter.fill_rect(k, theme.surface_window, 0);
    render::ClipScope scope(painter, k);
    auto octave_label = [](std::int32_t c) { return "C" + std::to_string(c / 12 - 1); };
    if (!view.piano_keys) {
        for (std::int32_t p = 127; p >= 0; --p) {
            const float y = row_top(notes, p, view.scroll_y);
            if (y >= k.bottom()) break;
            if (y + row_height <= k.y) continue;
            painter.fill_rect({k.x, y, k.width, 12}, black_key(p) ? theme.surface_window : theme.surface_raised, 0);
            if (pressed == p) painter.fill_rect({k.x, y, k.width, 12}, with_alpha(theme.accent, 0.5f), 0);
            if (p % 12 == 0) {
                const std::string label = octave_label(p);
                const float width = render::text::measure(painter, label, render::TextStyle::Mono, theme.text_caption).width;
                painter.draw_text(label, {k.x + k.width - width - 4, y, width + 2, 12}, render::TextStyle::Mono,
                                  theme.text_tertiary, theme.text_caption);
                painter.fill_rect({k.x, y + 11, k.width, 1}, theme.border_subtle, 0);
            }
        }
        return;
    }
    // A light theme swaps the colours so white keys stay light and black keys dark.
    const bool light_theme = render::is_light(theme);
    const Color background = light_theme ? theme.border_strong : theme.surface_window;
    const Color white = light_theme ? theme.surface_raised : theme.text_primary;
    const Color black = light_theme ? theme.text_primary : theme.surface_window;
    const Color label_color = light_theme ? theme.text_tertiary : theme.surface_active;
    painter.fill_rect(k, background, 0);
    const float kw = k.width - 1 / painter.scale;
    struct WhiteKey {
        std::int32_t offset;
        float lower;
        float upper;
    };
    // Each white key spans lower … upper in 6 px units up from the octave's bottom; the seven
    // spans fill 24 units, 144 px, so C takes 18 px and D 24 px. The −1 leaves a 1 px gap between
    // keys.
    static constexpr WhiteKey whites[] = {{0, 0, 3}, {2, 3, 7}, {4, 7, 10}, {5, 10, 13}, {7, 13, 17}, {9, 17, 21}, {11, 21, 24}};
    for (std::int32_t o = 0; o <= 10; ++o) {
        const std::int32_t c = 12 * o;
        const float bottom = row_top(notes, c, view.scroll_y) + row_height;
        // Skips octaves whose bottom is above the area or whose top, 150 px up, is below the
        // column.
        if (bottom < notes.y || bottom - 150 > k.bottom()) continue;
        for (const WhiteKey& key : whites) {
            const std::int32_t pitch = c + key.offset;
            // Octave 10 reaches only to G (127).
            if (pitch > 127) continue;
            painter.fill_rect({k.x - 4, bottom - key.upper * 6, kw + 4, (key.upper - key.lower) * 6 - 1},
                              pressed == pitch ? theme.accent_strong : white, 2);
        }
        const std::string label = octave_label(c);
        const float width = render::text::measure(painter, label, render::TextStyle::Mono, theme.text_caption).width;
        painter.draw_text(label, {k.x + kw - width - 4, bottom - 12, width + 2, 11}, render::TextStyle::Mono,
                          label_color, theme.text_caption);
        for (std::int32_t offset : {1, 3, 6, 8, 10}) {
            const std::int32_t pitch = c + offset;
            if (pitch > 127) continue;
            painter.fill_rect({k.x - 4, row_top(notes, pitch, view.scroll_y), kw * 0.6f + 4, 12},
                              pressed == pitch ? theme.accent : black, 2);
        }
    }
}

// Bars rise from the lane's bottom by velocity over the lane height less 3 px: in a 67 px lane
// velocity 127 is 64 px and 64 about 32 px, never under 2 px high or 3 px wide. Selected bars get
// a light fill, 2 px cap and frame; others a faint fill and a cap that lightens on hover.
void draw_velocity_bars(const NoteEditorView& view, const studio::ViewModel& model, Painter& painter,
                        const Rect& lane, const Rect& notes, const OpenNotes& open, Color track,
                        std::optional<ObjectId> hovered) {
    const Theme& theme = model.theme;
    const float h = std::fmax(1.0f, lane.height - 3);
    const double origin = clip_origin(*open.clip);
    for (const model::NoteRecord* note : notes_by_velocity(*open.notes)) {
        const double start = origin + rational::to_beats(note->start);
        const float x = x_of_beat(start, notes.x, view.pixels_per_beat, view.scroll_x);
        const float end = x_of_beat(start + rational::to_beats(note->length), notes.x, view.pixels_per_beat, view.scroll_x);
        const float w = std::fmax(3.0f, end - x - 1);
        if (x + w < lane.x || x > lane.right()) continue;
        const float v = static_cast<float>(note->velocity) * h / 127;
        const Rect bar{x, lane.bottom() - v, w, std::fmax(2.0f, v)};
        if (model.selection.notes.contains(note->id)) {
            painter.fill_rect(bar, with_alpha(lighter(track), 0.4f), 1);
            painter.fill_rect({x, bar.y, w, 2}, lighter(track), 1);
            outline(painter, bar, theme.text_primary);
        } else {
            painter.fill_rect(bar, with_alpha(track, 0.22f), 1);
            painter.fill_rect({x, bar.y, w, 2}, hovered == note->id ? lighter(track) : track, 1);
        }
    }
}

}  // namespace

// Pointers into the map, valid while it is unchanged, loudest first with ties in map order; both
// branches are stable and give the same order.
std::vector<const model::NoteRecord*> notes_by_velocity(const model::NoteMap& notes) {
    std::vector<const model::NoteRecord*> order;
    order.reserve(notes.size());
    for (const auto& entry : notes) order.push_back(&entry.second);
    auto louder = [](const model::NoteRecord* a, const model::NoteRecord* b) { return a->velocity > b->velocity; };
    if (order.size() > 20) {
        std::stable_sort(order.begin(), order.end(), louder);  // a merge sort
        return order;
    }
    // Few bars: an insertion sort, stable because it moves a bar only past
    // strictly quieter ones.
    for (std::size_t i = 1; i < order.size(); ++i) {
        const model::NoteRecord* bar = order[i];
        std::size_t j = i;
        // Velocities 50, 90, 90 become 90, 90, 50: the second 90 passes 50 but stops behind the
        // first.
        for (; j > 0 && louder(bar, order[j - 1]); --j) order[j] = order[j - 1];
        order[j] = bar;
    }
    return order;
}

// Hover is tested in a rectangle rebuilt from the header's top to the lane's bottom. A begun
// MoveNotes drag marks its sounded semitone as pressed, a KeyPreview its pitch.
bool draw_piano_roll(const NoteEditorView& view, const studio::ViewModel& model, Painter& painter,
                     const PianoRollLayout& layout, const OpenNotes& open) {
    const Theme& theme = model.theme;
    const Rect& notes = layout.notes;
    const std::size_t color_index = std::min<std::size_t>(static_cast<std::size_t>(open.track->color), 11);
    const Color track = theme.tracks[color_index];
    const Rect view_rect{layout.header.x, layout.header.y, layout.header.width,
                         layout.velocity_lane.bottom() - layout.header.y};
    const std::optional<ObjectId> hovered = view.hovered_note(*model.project, model.selection, view_rect);
    std::optional<std::int32_t> pressed;
    if (view.drag) {
        if (const auto* key = std::get_if<KeyPreview>(&*view.drag)) pressed = key->pitch;
        if (const auto* moving = std::get_if<MoveNotes>(&*view.drag); moving && moving->begun)
            pressed = moving->sounded_semitone;
    }

    draw_ruler(model, painter, layout.ruler, view.pixels_per_beat, view.scroll_x);
    painter.fill_rect(notes, theme.surface_panel, 0);
    {
        render::ClipScope scope(painter, notes);
        draw_rows(model, painter, notes, view.scroll_y, track);
        draw_grid_lines(view, model, painter, notes);
        // Time outside the clip is shaded over the rows and grid but under the notes.
        const float xs = x_of_beat(rational::to_beats(open.clip->start), notes.x, view.pixels_per_beat, view.scroll_x);
        const float xe = x_of_beat(rational::to_beats(open.clip->end), notes.x, view.pixels_per_beat, view.scroll_x);
        const Color shade = with_alpha(theme.surface_window, 0.55f);
        if (xs > notes.x) painter.fill_rect({notes.x, notes.y, xs - notes.x, notes.height}, shade, 0);
        if (xe < notes.right()) painter.fill_rect({xe, notes.y, notes.right() - xe, notes.height}, shade, 0);
        draw_notes(view, model, painter, notes, open, track, hovered);
        if (view.drag) {
            if (const auto* band = std::get_if<Marquee>(&*view.drag)) {
                // Normalised so a drag in any direction gives a positive size.
                const Rect box{std::fmin(band->start.x, band->current.x), std::fmin(band->start.y, band->current.y),
                               std::fabs(band->start.x - band->current.x), std::fabs(band->start.y - band->current.y)};
                painter.fill_rect(box, with_alpha(theme.text_primary, 0.05f), 0);
                outline(painter, box, with_alpha(theme.text_secondary, 0.6f));
            }
        }
        if (open.notes->empty()) {
            const std::string hint = localization::format_message(*model.localizer, "note-editor-empty-clip");
            const float width = render::text::measure(painter, hint, render::TextStyle::Ui, theme.text_body).width;
            painter.draw_text(hint, {notes.x + (notes.width - width) / 2, notes.y + notes.height / 2 - 10, width + 1, 20},
                              render::TextStyle::Ui, theme.text_tertiary, theme.text_body);
        }
        if (model.playback.playing || model.playback.position > 0) {
            const float x = x_of_beat(model.playback.position, notes.x, view.pixels_per_beat, view.scroll_x);
            if (notes.x <= x && x <= notes.right()) painter.fill_rect({x, notes.y, 1, notes.height}, theme.accent, 0);
        }
    }
    draw_key_column(view, model, painter, layout.key_column, notes, pressed);

    const Rect& lane = layout.velocity_lane;
    // Borders, the ruler's corner above the key column and the lane panels are painted over what
    // the ruler or rows left there.
    painter.fill_rect({notes.x - 1, notes.y, 1, notes.height}, theme.border_panel, 0);
    painter.fill_rect({layout.header.x, layout.ruler.y, layout.key_column.width, layout.ruler.height}, theme.surface_panel, 0);
    painter.fill_rect(layout.lane_label, theme.surface_panel, 0);
    painter.fill_rect(lane, theme.surface_panel, 0);
    painter.fill_rect({layout.header.x, lane.y, layout.key_column.width + lane.width, 1}, theme.border_subtle, 0);
    const std::string velocity = localization::format_message(*model.localizer, "note-editor-velocity");
    // Right-aligned to the notes, inside the label column. A label longer
    // than the column ("Сила нажатия") takes the lines above, up to the
    // lane's top; a word too long for the column is cut with an ellipsis
    // rather than at the view's edge.
    const float velocity_room = std::fmax(notes.x - 5 - (layout.lane_label.x + 2), 0.0f);
    // Room runs from 2 px inside the label column to 5 px left of the notes.
    std::vector<std::string> velocity_lines =
        render::text::wrap_lines(painter, velocity, render::TextStyle::Ui, theme.text_caption, velocity_room);
    // Lines fitting above the bottom one: a 64 px lane gives floor(42.5 / 14) = 3, so up to four
    // lines. More than that falls back to one unwrapped line for fitted_text to shorten.
    const auto lines_above = static_cast<std::size_t>(std::fmax(std::floor((lane.height - 21.5f) / 14), 0.0f));
    if (velocity_lines.size() > lines_above + 1) velocity_lines = {velocity};
    bool velocity_whole = true;
    for (std::size_t i = 0; i < velocity_lines.size(); ++i) {
        const std::string shown = widgets::fitted_text(painter, velocity_lines[i], render::TextStyle::Ui,
                                                       theme.text_caption, velocity_room);
        velocity_whole = velocity_whole && shown == velocity_lines[i];
        const float width =
            std::fmin(render::text::measure(painter, shown, render::TextStyle::Ui, theme.text_caption).width,
                      velocity_room);
        // Lines stack up from lane.bottom() − 17.5, 14 px apart, ending 5 px left of the notes.
        const float top = lane.bottom() - 17.5f - 14 * static_cast<float>(velocity_lines.size() - 1 - i);
        painter.draw_text(shown, {notes.x - 5 - width, top, width + 2, 14}, render::TextStyle::Ui, theme.text_tertiary,
                          theme.text_caption);
    }
    painter.fill_rect({notes.x - 1, lane.y, 1, lane.height}, theme.border_panel, 0);
    {
        render::ClipScope scope(painter, lane);
        draw_velocity_bars(view, model, painter, lane, notes, open, track, hovered);
        // A begun velocity drag shows its value 8 px right of the pointer at the lane's top.
        if (view.drag && view.pointer_inside) {
            if (const auto* velocity_drag = std::get_if<VelocityDrag>(&*view.drag); velocity_drag && velocity_drag->begun)
                painter.draw_text(std::to_string(velocity_drag->shown_velocity),
                                  {view.last_pointer.x + 8, lane.y + 2, 40, 16}, render::TextStyle::Mono,
                                  theme.text_primary, theme.text_caption);
        }
    }
    return velocity_whole;
}

}  // namespace morvalet::note_editor
