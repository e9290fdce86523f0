/*
 * Applies song-wide edits, marker edits and tempo-change edits to an EditContext. Each overload
 * either appends operations to context.operations or fails with an EditError. Song settings go
 * through assign_if_changed on a song field; the tests show it appends nothing for an unchanged
 * value, one Assign otherwise, and out_of_range for values the readers refuse. Marker and
 * tempo-change edits look the object up first, so an unknown id reports missing before any range
 * check. Adds draw a fresh id before validating, so a refused add still uses up an id. Removals
 * carry the full record as found.
 */
#include "commands/song_setting_rules.hpp"

#include <bit>

#include "commands/content_steps.hpp"
#include "commands/shared_steps.hpp"
#include "commands/storable_values.hpp"
#include "model/project.hpp"

namespace morvalet::command::rules {

namespace fv = field_value;
namespace op = operation;

namespace {

// Trimming and range checks happen inside assign_if_changed, not here. The tests see
// SetTempo{19.999} refused as out_of_range, and a padded copy of the current name append nothing.
EditOutcome assign_song(EditContext& context, FieldKind kind, FieldValue value) {
    return assign_if_changed(context, Field::song(kind), std::move(value));
}

// The song's own tempo holds at the start; a change lies after it.
bool after_start(units::Rational at) { return at.numerator() > 0; }

}  // namespace

EditOutcome apply(EditContext& context, const edit::RenameProject& command) {
    return assign_song(context, FieldKind::project_name, fv::Name{command.name});
}

EditOutcome apply(EditContext& context, const edit::WriteNote& command) {
    return assign_song(context, FieldKind::project_note, fv::Note{command.note});
}

EditOutcome apply(EditContext& context, const edit::SetTempo& command) {
    // An identical bit pattern ends the edit with no operation before assign_if_changed runs, so
    // no range check applies in that case.
    if (same_bits(command.tempo, context.project.tempo_map.tempo)) return {};
    return assign_song(context, FieldKind::tempo, fv::Tempo{command.tempo});
}

EditOutcome apply(EditContext& context, const edit::SetTimeSignature& command) {
    return assign_song(context, FieldKind::time_signature, fv::TimeSignature{command.time_signature});
}

// Setting a loop also turns it on.
EditOutcome apply(EditContext& context, const edit::SetLoop& command) {
    // The range is assigned before the flag. A refused range, such as start 4 and end 2, fails the
    // whole edit with out_of_range before the flag is looked at.
    MORVALET_CHECK(assign_song(context, FieldKind::loop_range, fv::LoopRange{command.range}));
    // With the loop already on, only a range Assign remains; with an unchanged range and the loop
    // off, only this one does.
    return assign_song(context, FieldKind::loop_enabled, fv::Flag{true});
}

EditOutcome apply(EditContext& context, const edit::ToggleLoop& command) {
    return assign_song(context, FieldKind::loop_enabled, fv::Flag{command.on});
}

EditOutcome apply(EditContext& context, const edit::ToggleMetronome& command) {
    return assign_song(context, FieldKind::metronome, fv::Flag{command.on});
}

EditOutcome apply(EditContext& context, const edit::SetSwing& command) {
    return assign_song(context, FieldKind::swing, fv::Swing{command.swing});
}

EditOutcome apply(EditContext& context, const edit::SetKey& command) {
    return assign_song(context, FieldKind::key, fv::Key{command.key});
}

// --- Markers -------------------------------------------------------------------

EditOutcome apply(EditContext& context, const edit::AddMarker& command) {
    // The id is drawn before any check, so a refused add still moves the allocator on, for example
    // from 100 to 101.
    auto const id = MORVALET_TRY(draw_id(context));
    // Only negative positions are refused; a marker at beat 0 is accepted.
    if (is_negative(command.at)) return base::fail(EditError::out_of_range());
    auto name = storable_name(command.name);
    // A name that trims to nothing, such as " ", is refused here, because CreateMarker does not
    // pass through assign_if_changed.
    if (!name) return base::fail(EditError::out_of_range());
    context.operations.emplace_back(op::CreateMarker{{id, command.at, std::move(*name)}});
    return {};
}

EditOutcome apply(EditContext& context, const edit::RenameMarker& command) {
    // Existence is checked first, so an unknown marker with an empty name reports missing rather
    // than out_of_range.
    if (!model::find_marker(context.project, command.marker)) return base::fail(EditError::missing(command.marker));
    return assign_if_changed(context, Field::of(FieldKind::marker_name, command.marker), fv::Name{command.name});
}

EditOutcome apply(EditContext& context, const edit::MoveMarker& command) {
    if (!model::find_marker(context.project, command.marker)) return base::fail(EditError::missing(command.marker));
    // After the existence check, only a negative position is refused; beat 0 is allowed for
    // markers.
    if (is_negative(command.at)) return base::fail(EditError::out_of_range());
    return assign_if_changed(context, Field::of(FieldKind::marker_position, command.marker),
                             fv::Position{command.at});
}

EditOutcome apply(EditContext& context, const edit::RemoveMarker& command) {
    auto const* marker = model::find_marker(context.project, command.marker);
    if (!marker) return base::fail(EditError::missing(command.marker));
    // The operation holds a copy of the whole marker record as found, not just its id.
    context.operations.emplace_back(op::DeleteMarker{*marker});
    return {};
}

// --- Tempo changes -------------------------------------------------------------

EditOutcome apply(EditContext& context, const edit::AddTempoChange& command) {
    auto const id = MORVALET_TRY(draw_id(context));
    // The position must be strictly after beat 0: beats(0) is refused and beats(1, 8) is accepted.
    if (!after_start(command.at)) return base::fail(EditError::out_of_range());
    // The tempo is checked here directly because a creation is not an assign. 19 and NaN are
    // refused, 400 is accepted.
    if (!storable_tempo(command.tempo)) return base::fail(EditError::out_of_range());
    context.operations.emplace_back(op::CreateTempoChange{{id, command.at, command.tempo}});
    return {};
}

EditOutcome apply(EditContext& context, const edit::MoveTempoChange& command) {
    if (!tempo_map::find_change(context.project.tempo_map, command.tempo_change))
        return base::fail(EditError::missing(command.tempo_change));
    // Moving a change onto beat 0 is refused, just as adding one there is.
    if (!after_start(command.at)) return base::fail(EditError::out_of_range());
    return assign_if_changed(context, Field::of(FieldKind::tempo_change_position, command.tempo_change),
                             fv::Position{command.at});
}

EditOutcome apply(EditContext& context, const edit::SetTempoChange& command) {
    auto const* change = tempo_map::find_change(context.project.tempo_map, command.tempo_change);
    if (!change) return base::fail(EditError::missing(command.tempo_change));
    // Setting a change to the tempo it already holds, such as 90 on the fixture's change, appends
    // nothing.
    if (same_bits(command.tempo, change->tempo)) return {};
    // Out-of-range tempos such as 401 are refused inside assign_if_changed.
    return assign_if_changed(context, Field::of(FieldKind::tempo_change_tempo, command.tempo_change),
                             fv::Tempo{command.tempo});
}

EditOutcome apply(EditContext& context, const edit::RemoveTempoChange& command) {
    auto const* change = tempo_map::find_change(context.project.tempo_map, command.tempo_change);
    if (!change) return base::fail(EditError::missing(command.tempo_change));
    // Like marker removal, the operation carries the complete tempo-change record.
    context.operations.emplace_back(op::DeleteTempoChange{*change});
    return {};
}

}  // namespace morvalet::command::rules
