/*
 * Draws the note editor each frame and keeps its per-clip view state in step with the selection.
 * Each draw first calls sync_open_clip, which acts only when the open clip changes: it drops an
 * unbegun drag, resets the pad scroll, and recentres the horizontal and vertical scroll on the
 * clip's start and notes. The draw then shows an empty-state message, or measures the header
 * labels and draws the header and body, recording whether the velocity label was cut. saved_place
 * and restore_place carry the zoom and scroll through the places history.
 */
#include "views/note_editor/view.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "localization/localizer.hpp"
#include "model/project.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "views/note_editor/body.hpp"
#include "views/note_editor/drums.hpp"
#include "views/note_editor/header.hpp"
#include "views/note_editor/layout.hpp"
#include "views/note_editor/open_clip.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {
namespace {

// Fills the view with the panel colour and centres one message. The audio-clip message shows when
// the selected clip's content holds audio. The nothing-open message covers every other case,
// including a clip or content that cannot be found.
void draw_empty_state(const studio::ViewModel& model, render::Painter& painter, Rect rect) {
    const render::Theme& theme = model.theme;
    painter.fill_rect(rect, theme.surface_panel, 0);
    bool audio = false;
    if (model.selection.editor_clip) {
        if (const model::ClipRecord* clip = model::find_clip(*model.project, *model.selection.editor_clip)) {
            const model::ContentRecord* content = model::find_content(*model.project, clip->content);
            audio = content != nullptr && content->audio() != nullptr;
        }
    }
    const std::string text =
        localization::format_message(*model.localizer, audio ? "note-editor-audio-clip" : "note-editor-nothing-open");
    const float width = render::text::measure(painter, text, render::TextStyle::Ui, theme.text_body).width;
    // The left edge centres the measured width but stays at least 8 px from the rect's left. A
    // message wider than the rect therefore starts at x + 8, in a box 16 px narrower than the
    // rect.
    painter.draw_text(text,
                      {rect.x + std::max(8.0f, (rect.width - width) / 2), rect.y + rect.height / 2 - 10,
                       rect.width - 16, 20},
                      render::TextStyle::Ui, theme.text_tertiary, theme.text_body);
}

}  // namespace

bool gesture_begun(const NoteDrag& drag) {
    return std::visit(
        [](const auto& d) {
            using D = std::decay_t<decltype(d)>;
            // Only these four kinds carry a begun flag. Previews, empty presses and marquees
            // always report false.
            if constexpr (std::is_same_v<D, MoveNotes> || std::is_same_v<D, ResizeNotes> ||
                          std::is_same_v<D, VelocityDrag> || std::is_same_v<D, PaintPads>)
                return d.begun;
            else
                return false;
        },
        drag);
}

void NoteEditorView::sync_open_clip(const model::ProjectRecord& song, std::optional<ObjectId> clip, float top,
                                    float height) {
    (void)top;  // the notes area depends on the height alone
    // The same clip as last followed, including no clip twice, changes nothing, so the person's
    // scroll and zoom survive every redraw.
    if (open_clip == clip) return;
    open_clip = clip;
    // A begun gesture stays until the next pointer event ends it: dropped
    // here, its provisional notes would go into whatever edit comes next.
    if (drag && !gesture_begun(*drag)) drag.reset();
    pad_scroll_y = 0;
    const std::optional<OpenNotes> open = open_clip_notes(song, clip);
    if (!open) return;

    // Converts the clip's start to pixels: a clip at beat 8 at 48 px per beat gives 384.
    const double start = static_cast<double>(pixels_per_beat) * rational::to_beats(open->clip->start);
    scroll_x = static_cast<float>(std::max(0.0, start));

    double middle = 60;
    // Takes the middle of the lowest and highest semitone, or 60 without notes. For example, C4
    // (60) to E4 (64) gives 62.
    if (!open->notes->empty()) {
        std::int32_t lowest = 127;
        std::int32_t highest = 0;
        bool first = true;
        for (const auto& [id, note] : *open->notes) {
            const std::int32_t semitone = semitone_of(note.pitch);
            lowest = first ? semitone : std::min(lowest, semitone);
            highest = first ? semitone : std::max(highest, semitone);
            first = false;
        }
        middle = (static_cast<double>(lowest) + static_cast<double>(highest)) / 2;
    }
    const double area = notes_height(height);
    // Places the middle row's centre at the centre of the notes area. With 12 px rows and a 296 px
    // area, middle 62 gives (127 − 62) × 12 + 6 − 148 = 638.
    const double centred = (127 - middle) * row_height + 6 - area / 2;
    // Clamps to 0 … rows_height − area, so high or low notes stop at the first or last row. An
    // area taller than all the rows gives 0.
    scroll_y = static_cast<float>(std::min(std::max(0.0, rows_height - area), std::max(0.0, centred)));
}

bool NoteEditorView::shows_pads(const views::ViewModel& model, ObjectId clip) const {
    // An explicit per-clip choice wins. Otherwise the track decides, and a clip missing from the
    // project shows as a piano roll.
    if (auto entry = layouts.find(clip); entry != layouts.end()) return entry->second;
    const model::ClipRecord* record = model::find_clip(*model.project, clip);
    return record != nullptr && plays_drums(model, record->track);
}

void NoteEditorView::draw(const views::ViewModel& model, render::Painter& painter, Rect rect) {
    // Syncs before reading the open notes, so a newly opened clip is never drawn with the previous
    // clip's scroll.
    sync_open_clip(*model.project, model.selection.editor_clip, rect.y, rect.height);
    const std::optional<OpenNotes> open = open_clip_notes(*model.project, model.selection);
    if (!open) {
        draw_empty_state(model, painter, rect);
        return;
    }
    const bool pads = shows_pads(model, open->clip->id);
    // Rewritten each draw, so the pointer and hover help use widths measured in the current
    // language.
    header_labels = measure_header_labels(painter, model);
    draw_header(painter, *this, model, rect, *open, pads);
    // draw_body returns false when it had to shorten the velocity label.
    velocity_label_cut = !draw_body(*this, model, painter, rect, *open, pads);
}

std::optional<views::ViewPlace> NoteEditorView::saved_place() {
    // Always yields a place, with an empty object when no clip is open.
    return views::ViewPlace{open_clip, pixels_per_beat, scroll_x, scroll_y};
}

void NoteEditorView::restore_place(const views::ViewPlace& place) {
    // Setting open_clip makes the next sync_open_clip see the same clip, so it keeps these values
    // instead of recentring.
    open_clip = place.object;
    pixels_per_beat = place.pixels_per_beat;
    scroll_x = place.scroll_x;
    scroll_y = place.scroll_y;
}

// Focus simply follows hover, and no actions are produced.
void NoteEditorView::hover_changed(bool hovered, views::Actions&) { focused = hovered; }

}  // namespace morvalet::note_editor
