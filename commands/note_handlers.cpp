/*
 * Carries out the note edits that touch many notes at once: move, transpose, humanize, quantize
 * and paste. Each needs the content, or the clip's content, to hold notes. Move, transpose and
 * quantize work out every new value first and refuse the whole edit on a bad one before any
 * assign; humanize clamps into range as it goes. Changes to existing notes go through
 * assign_in_edit one field at a time, while paste appends InsertNote operations with ids drawn
 * from the context.
 */
#include "commands/note_handlers.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "commands/content_steps.hpp"
#include "commands/shared_steps.hpp"
#include "model/project.hpp"

namespace morvalet::command {

namespace fv = field_value;
namespace op = operation;
using units::Rational;

namespace {

Field note_field(FieldKind kind, ObjectId content, ObjectId note) {
    return Field::of_note(kind, content, note);
}

// The notes a humanize or quantize changes, in ascending note id order: the
// listed ones, or every note when none is listed.
std::vector<const model::NoteRecord*> chosen_notes(const model::NoteMap& notes,
                                                   std::span<const ObjectId> listed) {
    // Listed ids go into a set so duplicates collapse. Walking the note map rather than the list
    // yields each note at most once and skips listed ids the content lacks.
    std::set<ObjectId> const wanted(listed.begin(), listed.end());
    std::vector<const model::NoteRecord*> chosen;
    for (auto const& [id, note] : notes)
        if (wanted.empty() || wanted.contains(id)) chosen.push_back(&note);
    return chosen;
}

}  // namespace

EditOutcome move_notes(EditContext& context, ObjectId content,
                       std::span<const edit::NoteMove> moves) {
    auto const* notes = MORVALET_TRY(notes_of(context.project, content));
    std::vector<const edit::NoteMove*> kept;
    for (auto const& move : moves) {
        // Moves of notes the content lacks are dropped before their values are checked. A move of
        // a missing note with start -1 and pitch 99999 is therefore ignored rather than refused.
        if (!notes->contains(move.note)) continue;
        if (is_negative(move.start) || move.pitch > 12700)
            return base::fail(EditError::out_of_range());
        kept.push_back(&move);
    }
    // Each kept move gives a start assign and a pitch assign. A note moved twice gets assigns for
    // both moves, the second changing from the first one's value.
    for (auto const* move : kept) {
        MORVALET_CHECK(assign_in_edit(context,
                                      note_field(FieldKind::note_start, content, move->note),
                                      fv::Duration{move->start}));
        MORVALET_CHECK(assign_in_edit(context,
                                      note_field(FieldKind::note_pitch, content, move->note),
                                      fv::Pitch{static_cast<std::int32_t>(move->pitch)}));
    }
    return {};
}

EditOutcome transpose_notes(EditContext& context, ObjectId content,
                            std::span<const ObjectId> listed, std::int32_t amount) {
    auto const* notes = MORVALET_TRY(notes_of(context.project, content));
    std::vector<std::pair<ObjectId, std::int32_t>> pitches;
    for (auto const id : listed) {
        auto const held = notes->find(id);
        if (held == notes->end()) continue;
        std::int32_t pitch = 0;
        // The builtin catches int32 wrap-around, such as pitch 6000 plus INT32_MAX, before the 0
        // to 12700 range check. For example, 12600 + 100 gives 12700 and passes, while 12600 + 200
        // is refused.
        if (__builtin_add_overflow(held->second.pitch, amount, &pitch) || pitch < 0 ||
            pitch > 12700)
            return base::fail(EditError::out_of_range());
        pitches.emplace_back(id, pitch);
    }
    // Pitches are computed from the stored values before any assign. A repeated id therefore gets
    // the same target twice, 6000 + 100 = 6100 for both, and the tests expect only one assign from
    // it.
    for (auto const& [id, pitch] : pitches)
        MORVALET_CHECK(assign_in_edit(context, note_field(FieldKind::note_pitch, content, id),
                                      fv::Pitch{pitch}));
    return {};
}

HumanizeShift humanize_shift(ObjectId note, std::uint8_t amount) {
    // Mixes the id's two parts into one 64-bit value with unsigned wrap-around, so each id always
    // gives the same shift and nothing else feeds into it.
    std::uint64_t const h =
        note.sequence * 0x9E3779B97F4A7C15ull + note.replica * 0xBF58476D1CE4E5B9ull;
    // timing lies in -1000..1000, and spread, taken from higher bits of the same value, lies in
    // 0..2000.
    auto const timing = static_cast<std::int64_t>(h % 2001) - 1000;
    // With amount 100, timing 1000 gives 100000/3200000 = 1/32 beat. Spread 2000 gives (24000 -
    // 12000) * 100 / 100000 = 12, and spread 0 gives -12. The integer division truncates toward
    // zero, and amounts above 100 scale the shift past these bounds.
    auto const spread = static_cast<std::int64_t>((h >> 21) % 2001);
    // At 100 percent a note moves at most 1/32 beat and 12 velocity steps.
    return {rational::exact(timing * amount, 3'200'000), (12 * spread - 12000) * amount / 100000};
}

EditOutcome humanize_notes(EditContext& context, ObjectId content, std::span<const ObjectId> listed,
                           std::uint32_t amount) {
    auto const* notes = MORVALET_TRY(notes_of(context.project, content));
    // Only the low byte counts, so 0x100 becomes 0, which gives a zero shift for every note.
    auto const percent = static_cast<std::uint8_t>(amount & 0xFF);
    for (auto const* note : chosen_notes(*notes, listed)) {
        auto const shift = humanize_shift(note->id, percent);
        auto start = MORVALET_TRY(add_or(note->start, shift.start, EditError::out_of_range()));
        // A note pulled before the content's start is clamped to it rather than refusing the edit.
        if (is_negative(start)) start = Rational();
        // Clamped to 1..127, so velocity 120 + 10 gives 127 and 5 - 9 gives 1.
        auto const velocity = std::clamp<std::int64_t>(note->velocity + shift.velocity, 1, 127);
        MORVALET_CHECK(assign_in_edit(context, note_field(FieldKind::note_start, content, note->id),
                                      fv::Duration{start}));
        MORVALET_CHECK(assign_in_edit(context,
                                      note_field(FieldKind::note_velocity, content, note->id),
                                      fv::Velocity{static_cast<std::uint8_t>(velocity)}));
    }
    return {};
}

EditOutcome quantize_notes(EditContext& context, ObjectId clip_id, std::span<const ObjectId> listed,
                           Rational grid, std::uint32_t strength) {
    // Zero and negative grids are refused before the clip is even looked up.
    if (grid.numerator() < 1) return base::fail(EditError::out_of_range());
    auto const* clip = model::find_clip(context.project, clip_id);
    if (!clip) return base::fail(EditError::missing(clip_id));
    auto const* notes = MORVALET_TRY(notes_of(context.project, clip->content));
    // This is the low byte of strength as a fraction: 100 gives 1, 50 gives 1/2, and values past
    // 100 overshoot the grid line.
    auto const pull = rational::exact(strength & 0xFF, 100);
    // Where the content's zero lies in the song: the grid counts from the
    // song's start, not from the clip's.
    auto const origin =
        MORVALET_TRY(sub_or(clip->start, clip->content_offset, EditError::overflow()));

    std::vector<std::pair<ObjectId, Rational>> starts;
    for (auto const* note : chosen_notes(*notes, listed)) {
        auto const at = MORVALET_TRY(add_or(origin, note->start, EditError::overflow()));
        auto line = rational::round_to_step(at, grid);
        // A line before the content's zero cannot be reached, so the next line is used. With the
        // clip at 1/16 and grid 1/4, a note at song position 1/16 rounds to 0, moves up to 1/4,
        // and lands at content start 3/16.
        if (line < origin) line = MORVALET_TRY(add_or(line, grid, EditError::overflow()));
        auto const distance = MORVALET_TRY(sub_or(line, at, EditError::overflow()));
        auto const pulled = MORVALET_TRY(mul_or(distance, pull, EditError::out_of_range()));
        auto const moved = MORVALET_TRY(add_or(at, pulled, EditError::overflow()));
        // Worked example: clip start 4, offset 1, note at 9/8. The origin is 3 and the song
        // position 33/8, which rounds halfway up to 17/4, giving a content start of 17/4 - 3 =
        // 5/4.
        auto const start = MORVALET_TRY(sub_or(moved, origin, EditError::overflow()));
        // Overshooting a line below the note could put it before its content.
        if (is_negative(start)) return base::fail(EditError::out_of_range());
        starts.emplace_back(note->id, start);
    }
    // All starts are known before the first assign, so a refused note leaves no partial quantize.
    for (auto const& [id, start] : starts)
        MORVALET_CHECK(assign_in_edit(context, note_field(FieldKind::note_start, clip->content, id),
                                      fv::Duration{start}));
    return {};
}

EditOutcome paste_notes(EditContext& context, ObjectId content, std::span<const CopiedNote> copies,
                        std::optional<Rational> position) {
    (void)MORVALET_TRY(notes_of(context.project, content));
    for (auto const& copy : copies) {
        auto const start = position
                               ? MORVALET_TRY(add_or(*position, copy.offset, EditError::overflow()))
                               : copy.original_start;
        // Each copy gets a fresh id from the context, so pasting the same copies twice makes
        // distinct notes.
        auto const id = MORVALET_TRY(draw_id(context));
        if (!note_fits(start, copy.length, copy.pitch, copy.velocity))
            return base::fail(EditError::out_of_range());
        context.operations.emplace_back(
            op::InsertNote{content, {id, copy.pitch, start, copy.length, copy.velocity}});
    }
    return {};
}

}  // namespace morvalet::command
