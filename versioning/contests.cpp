/*
 * Turns each divergence into the person's two answers and records them in the history. For value,
 * deletion and instrument items, keep_as_is_command and bring_back_command build a settling edit
 * against the song the line in use shows, which perform_edit then records: keeping assigns a field
 * its own current value, while bringing back assigns the other value, swaps the other instrument
 * back in or deletes the object with an ordinary delete command. Idea items instead store an idea
 * event stamped from the history's event clock, or widen the main line's covers and rebuild its
 * song, and then refresh the ideas. A false result means the answer recorded nothing.
 */
#include "versioning/contests.hpp"

#include <type_traits>
#include <utility>

#include "commands/operation.hpp"
#include "versioning/checkpoint.hpp"
#include "versioning/divergence.hpp"
#include "versioning/ideas.hpp"

namespace morvalet::versioning {

namespace {

namespace op = command::operation;
namespace edit = command::edit;
using command::EditKind;
using command::Field;
using command::FieldKind;

// The field whose current value a confirming assignment reads: one that every
// object of the kind has, so that assigning it to itself changes nothing but
// tells a later rebuild that both sides were seen. Contents and points have no
// such field of their own.
std::optional<Field> confirming_field(const DeletedObject& object) {
    return std::visit(
        []<class Deleted>(const Deleted& d) -> std::optional<Field> {
            if constexpr (std::is_same_v<Deleted, deleted::Track>) return Field::of(FieldKind::track_name, d.id);
            else if constexpr (std::is_same_v<Deleted, deleted::Clip>) return Field::of(FieldKind::clip_name, d.clip);
            else if constexpr (std::is_same_v<Deleted, deleted::Note>)
                return Field::of_note(FieldKind::note_pitch, d.content, d.note);
            else if constexpr (std::is_same_v<Deleted, deleted::Send>) return Field::of(FieldKind::send_level, d.id);
            else if constexpr (std::is_same_v<Deleted, deleted::Marker>)
                return Field::of(FieldKind::marker_name, d.id);
            else if constexpr (std::is_same_v<Deleted, deleted::TempoChange>)
                return Field::of(FieldKind::tempo_change_tempo, d.id);
            else if constexpr (std::is_same_v<Deleted, deleted::Device>)
                return Field::of(FieldKind::device_enabled, d.id);
            else
                return std::nullopt;
        },
        object);
}

// Reads the field in state; when it can't be read, as for an object no longer in the song, there
// is nothing to confirm and no edit. Otherwise from and to are both that value, e.g. a volume held
// at -6 gives Assign{volume, -6, -6}, which leaves the song as it is.
std::optional<Edit> confirm(const model::ProjectRecord& state, const Field& field) {
    auto current = command::read_field(state, field);
    if (!current) return std::nullopt;
    std::vector<command::Operation> operations;
    operations.push_back(op::Assign{field, *current, *current});
    return Edit{OperationsEdit{EditKind::keep_as_is, std::move(operations)}};
}

// The command a person gives to delete the object, so that its transaction
// and its undo are those of an ordinary deletion.
std::optional<command::EditCommand> deleting_again(const DeletedObject& object) {
    // Contents and points reach the last branch: with no deleting command, bringing back their
    // deletion records nothing.
    return std::visit(
        []<class Deleted>(const Deleted& d) -> std::optional<command::EditCommand> {
            if constexpr (std::is_same_v<Deleted, deleted::Track>) return edit::DeleteTrack{{d.id}};
            else if constexpr (std::is_same_v<Deleted, deleted::Clip>) return edit::DeleteClip{{d.clip}};
            else if constexpr (std::is_same_v<Deleted, deleted::Note>) return edit::DeleteNotes{d.content, {d.note}};
            else if constexpr (std::is_same_v<Deleted, deleted::Send>) return edit::RemoveSend{d.id};
            else if constexpr (std::is_same_v<Deleted, deleted::Marker>) return edit::RemoveMarker{d.id};
            else if constexpr (std::is_same_v<Deleted, deleted::TempoChange>) return edit::RemoveTempoChange{d.id};
            else if constexpr (std::is_same_v<Deleted, deleted::Device>) return edit::RemoveDevice{d.id};
            else
                return std::nullopt;
        },
        object);
}

// Assigns value.other over what the song holds now, e.g. -6 held and -3 other gives Assign{field,
// -6, -3}. None when the field can't be read or already equals the other value, as when the person
// had already set -3 by hand.
std::optional<Edit> bring_back_value(const Divergence::Value& value, const model::ProjectRecord& state) {
    auto current = command::read_field(state, value.field);
    if (!current || command::field_values_equal(*current, value.other)) return std::nullopt;
    std::vector<command::Operation> operations;
    operations.push_back(op::Assign{value.field, std::move(*current), value.other});
    return Edit{OperationsEdit{EditKind::keep_other_version, std::move(operations)}};
}

// Deletes the device holding the instrument now and creates the other one in the same edit,
// deletion first. None when the kept device is no longer in the song or the other device's id is
// already there, so a second bring-back of the same item records nothing.
std::optional<Edit> bring_back_instrument(const Divergence::Instrument& instrument,
                                          const model::ProjectRecord& state) {
    auto const held = state.devices.find(instrument.kept_device);
    if (held == state.devices.end() || state.devices.contains(instrument.other.id)) return std::nullopt;
    std::vector<command::Operation> operations;
    operations.push_back(op::DeleteDevice{held->second});
    operations.push_back(op::CreateDevice{instrument.other});
    return Edit{OperationsEdit{EditKind::keep_other_version, std::move(operations)}};
}

// Keyed by the event's stamp; insert_or_assign replaces an event already stored at that stamp.
void store_idea_event(History& history, IdeaId idea, const Timestamp& stamp, IdeaChange change) {
    history.idea_events.insert_or_assign(stamp, IdeaEvent{idea, stamp, std::move(change)});
}

// No settling edit is a success with false and the history untouched. An error from perform_edit
// is returned through MORVALET_TRY; otherwise the answer counts as recorded only when perform_edit
// yields a value.
Settled perform_settling(History& history, const std::optional<Edit>& settling, std::uint64_t now) {
    if (!settling) return false;
    auto const performed = MORVALET_TRY(perform_edit(history, *settling, now));
    return performed.has_value();
}

// Gathers the idea's later edits into one covers value, so the LeftAsIs event says exactly which
// edits were seen and left. The stamp is taken before anything is stored, so a failing event clock
// returns its error with no event recorded.
Settled leave_idea_as_is(History& history, const Divergence::Idea& idea, std::uint64_t now) {
    Covers covered;
    for (auto const& stamp : idea.later_edits) commands::raise_covers(covered, stamp);
    auto const stamp = MORVALET_TRY(next_event_stamp(history, history.replica, now));
    store_idea_event(history, idea.idea, stamp, idea_change::LeftAsIs{std::move(covered)});
    MORVALET_CHECK(refresh_ideas(history));
    return true;
}

// The main line takes in the idea's later edits: its covers widen by the
// idea's and its song is rebuilt under them. The history changes only when
// the rebuild succeeds.
Settled take_in_kept_idea(History& history, IdeaId idea) {
    // Works on the idea states derived from the stored events; an idea not among them, or whose
    // covers can't be formed from the stored transactions, records nothing.
    auto const states = idea_states(history.idea_events);
    auto const found = states.find(idea);
    if (found == states.end()) return false;
    auto const covers = idea_covers(found->second, history.stored);
    if (!covers) return false;

    LineOfWork widened = history.main;
    commands::merge_covers(widened.covers, *covers);
    // Covers that don't grow mean the main line already holds every edit the idea has, as when the
    // same answer is given twice; nothing is rebuilt.
    if (widened.covers == history.main.covers) return false;
    MORVALET_CHECK(rebuild_session(widened, history.stored));
    history.main = std::move(widened);
    take_checkpoint_if_due(history, true);
    MORVALET_CHECK(refresh_ideas(history));
    return true;
}

// Takes the stamp before storing, as leave_idea_as_is does; the refreshed ideas then hold the idea
// open again with its later edits in its covers.
Settled reopen_idea(History& history, IdeaId idea, std::uint64_t now) {
    auto const stamp = MORVALET_TRY(next_event_stamp(history, history.replica, now));
    store_idea_event(history, idea, stamp, idea_change::Reopened{});
    MORVALET_CHECK(refresh_ideas(history));
    return true;
}

}  // namespace

// When in_use names an idea, only that line's divergences are listed and no idea divergences;
// otherwise the main line's come first and the idea divergences after them.
std::vector<Divergence> list_contests(const History& history) {
    if (history.in_use) return line_in_use(history).divergences;
    auto listed = history.main.divergences;
    listed.insert(listed.end(), history.idea_divergences.begin(), history.idea_divergences.end());
    return listed;
}

// Idea items are answered here, since both command builders return none for them.
Settled keep_as_is(History& history, const Divergence& divergence, std::uint64_t now) {
    if (auto const* idea = std::get_if<Divergence::Idea>(&divergence.item))
        return leave_idea_as_is(history, *idea, now);
    // Built against current_project, so during a drag the keep edit confirms the dragged value.
    return perform_settling(history, keep_as_is_command(divergence, current_project(history)), now);
}

// An idea answer first closes any open gesture; a kept idea then widens the main line and one let
// go is reopened.
Settled bring_back_other(History& history, const Divergence& divergence, std::uint64_t now) {
    if (auto const* idea = std::get_if<Divergence::Idea>(&divergence.item)) {
        MORVALET_CHECK(close_gestures(history, now));
        if (idea->kept) return take_in_kept_idea(history, idea->idea);
        return reopen_idea(history, idea->idea, now);
    }
    return perform_settling(history, bring_back_command(divergence, current_project(history)), now);
}

// Deletion items use the kind's confirming field, so contents and points get no keep edit; an
// instrument item confirms the enabled flag of the device now holding the instrument.
std::optional<Edit> keep_as_is_command(const Divergence& divergence, const model::ProjectRecord& state) {
    return std::visit(
        [&]<class Item>(const Item& item) -> std::optional<Edit> {
            if constexpr (std::is_same_v<Item, Divergence::Value>) {
                return confirm(state, item.field);
            } else if constexpr (std::is_same_v<Item, Divergence::Deletion>) {
                auto const field = confirming_field(item.object);
                return field ? confirm(state, *field) : std::nullopt;
            } else if constexpr (std::is_same_v<Item, Divergence::Instrument>) {
                return confirm(state, Field::of(FieldKind::device_enabled, item.kept_device));
            } else {
                return std::nullopt;
            }
        },
        divergence.item);
}

// Value and instrument items become operations under keep_other_version, while a deletion becomes
// the EditCommand itself, held in the Edit, the same command a person would give.
std::optional<Edit> bring_back_command(const Divergence& divergence, const model::ProjectRecord& state) {
    return std::visit(
        [&]<class Item>(const Item& item) -> std::optional<Edit> {
            if constexpr (std::is_same_v<Item, Divergence::Value>) {
                return bring_back_value(item, state);
            } else if constexpr (std::is_same_v<Item, Divergence::Deletion>) {
                // Deleting what is no longer there could only be refused.
                if (!song_holds(state, item.object)) return std::nullopt;
                auto command = deleting_again(item.object);
                return command ? std::optional<Edit>(std::move(*command)) : std::nullopt;
            } else if constexpr (std::is_same_v<Item, Divergence::Instrument>) {
                return bring_back_instrument(item, state);
            } else {
                return std::nullopt;
            }
        },
        divergence.item);
}

}  // namespace morvalet::versioning
