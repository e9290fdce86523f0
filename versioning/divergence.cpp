/*
 * Finds the divergences of a line from its covered transactions, its final song and the deletions
 * withheld on the way, in three passes that each append to one output vector. The value pass
 * groups assignments by field and compares each other computer's last assignment with the newest,
 * when neither had seen the other. The instrument pass replays instrument creations, edits and
 * deletions to keep a copy of every instrument the song lost, and pairs it with its track's kept
 * instrument. The deletion pass lists each contested object still in the song once. The last two
 * passes share one Settlements, which drops an item that a later confirming assignment has
 * answered.
 */
#include "versioning/divergence.hpp"

#include <map>
#include <set>
#include <tuple>

#include "model/device.hpp"
#include "versioning/contested_deletions.hpp"

namespace morvalet::versioning {

namespace {

namespace op = command::operation;
namespace fv = command::field_value;
using command::Field;
using command::FieldKind;
using command::FieldValue;
using command::Operation;

// --- Settling transactions ---------------------------------------------------

// Answers whether a divergence between two stamps was settled: a transaction
// that had seen both holds an assignment confirming the value the song keeps
// (`from` equal to `to`) and still counts, being neither undone nor an undo
// other than a redo.
class Settlements {
public:
    // Only the span is held, so the covered transactions must outlive this object.
    explicit Settlements(std::span<const Transaction* const> covered) : covered_(covered) {}

    template <class Confirms>
    bool settled(const Timestamp& first, const Timestamp& second, Confirms confirms) const {
        // Any one qualifying transaction settles the pair, so the order of `covered` does not
        // matter here.
        for (const Transaction* candidate : covered_) {
            // A transaction that missed either side cannot have answered the divergence.
            if (!covers_include_stamp(candidate->seen, first) || !covers_include_stamp(candidate->seen, second))
                continue;
            // The cheap assignment test runs first, so counts, and with it index, runs only for a
            // real candidate.
            if (!holds_confirming_assignment(*candidate, confirms) || !counts(*candidate)) continue;
            return true;
        }
        return false;
    }

private:
    template <class Confirms>
    static bool holds_confirming_assignment(const Transaction& transaction, Confirms confirms) {
        for (const Operation& operation : transaction.operations) {
            const auto* assign = std::get_if<op::Assign>(&operation);
            // An assignment whose from equals its to changes nothing and so records only the
            // person's choice; `confirms` limits it to the item's object.
            if (assign && command::field_values_equal(assign->from, assign->to) && confirms(*assign)) return true;
        }
        return false;
    }

    // Worked through with keep at 20, an undo at 21 of 20, and a redo at 22 of 21: 20 is undone
    // and never counts; 21 is an undo of a plain transaction and does not count; 22 undoes 21,
    // which is itself an undo, so 22 counts and settles again.
    bool counts(const Transaction& transaction) const {
        index();
        if (undone_.contains(transaction.id)) return false;
        if (!transaction.undoes) return true;
        const auto undone = by_id_.find(*transaction.undoes);
        // An undo whose target is not covered finds nothing and does not count.
        return undone != by_id_.end() && undone->second->undoes.has_value();  // a redo
    }

    // Made when first asked: most lines have nothing to settle, and a long
    // journal's index costs more than the rest of finding divergences.
    void index() const {
        if (indexed_) return;
        indexed_ = true;
        for (const Transaction* transaction : covered_) {
            by_id_.emplace(transaction->id, transaction);
            if (transaction->undoes) undone_.insert(*transaction->undoes);
        }
    }

    std::span<const Transaction* const> covered_;
    // Mutable so that the index can be filled from the const settled path.
    mutable bool indexed_ = false;
    mutable std::map<Timestamp, const Transaction*> by_id_;
    mutable std::set<Timestamp> undone_;
};

// --- Value divergences -------------------------------------------------------

// Fields by kind, then object, then the note of a note field and the
// parameter of a device parameter.
struct FieldLess {
    // Note and parameter parts take part in the key only for their own kinds, so a leftover value
    // in those members never splits one field into two groups.
    static auto key(const Field& field) {
        const bool note = command::is_note_field(field.kind);
        const bool parameter = field.kind == FieldKind::device_parameter;
        return std::tuple(field.kind, field.object, note ? field.note : ObjectId{},
                          parameter ? field.parameter : std::nullopt);
    }
    bool operator()(const Field& a, const Field& b) const { return key(a) < key(b); }
};

// Points into a covered transaction and its operation, valid only as long as they are.
struct Assignment {
    const Transaction* transaction;
    const FieldValue* to;
};

void add_value_divergences(std::span<const Transaction* const> covered, const model::ProjectRecord& state,
                           std::vector<Divergence>& out) {
    // Filled in covered order, which is stamp order, so the back of each group is the newest
    // assignment.
    std::map<Field, std::vector<Assignment>, FieldLess> groups;
    for (const Transaction* transaction : covered)
        for (const Operation& operation : transaction->operations)
            if (const auto* assign = std::get_if<op::Assign>(&operation))
                groups[assign->field].push_back({transaction, &assign->to});

    for (const auto& [field, assignments] : groups) {
        // No value means the field's object is gone from the song, and a deleted object gives no
        // item.
        const std::optional<FieldValue> current = command::read_field(state, field);
        if (!current) continue;
        const Assignment& newest = assignments.back();

        // insert_or_assign keeps only each replica's latest assignment; for one replica assigning
        // -3 at 11 and -2 at 14, only the -2 is compared.
        std::map<std::uint64_t, Assignment> last_by_replica;
        for (const Assignment& assignment : assignments)
            last_by_replica.insert_or_assign(assignment.transaction->id.replica, assignment);

        for (const auto& [replica, other] : last_by_replica) {
            // A computer cannot diverge from itself; its later assignment simply replaced its
            // earlier one.
            if (replica == newest.transaction->id.replica) continue;
            // If either side had seen the other, the later one was made knowing the earlier, so
            // there is nothing to answer.
            if (covers_include_stamp(other.transaction->seen, newest.transaction->id) ||
                covers_include_stamp(newest.transaction->seen, other.transaction->id))
                continue;
            // A side that reached the kept value, such as both setting -6, gives nothing.
            if (command::field_values_equal(*other.to, *current)) continue;
            out.push_back({Divergence::Value{field, *current, *other.to, newest.transaction->id,
                                             other.transaction->id}});
        }
    }
}

// --- Instrument divergences --------------------------------------------------

struct TrackedInstrument {
    Timestamp created;
    // Copied at creation and changed by follow_edit, so it ends as the song held it before it was
    // replaced.
    model::DeviceRecord record;  // as it stands after the edits seen so far
};

// Follows an edit of a tracked instrument with the device's own rules, so
// the copy is what the song held before the instrument was replaced.
void follow_edit(model::DeviceRecord& device, const op::Assign& assign) {
    // Only enabled, state, face and parameter assignments change the copy; other fields and
    // mismatched value types are ignored.
    switch (assign.field.kind) {
        case FieldKind::device_enabled:
            if (const auto* flag = std::get_if<fv::Flag>(&assign.to)) device.enabled = flag->on;
            break;
        case FieldKind::device_state:
            // Only a plug-in keeps a saved state; the song refuses it elsewhere.
            if (const auto* state = std::get_if<fv::State>(&assign.to); state && device.plugin)
                device.state = state->hash;
            break;
        case FieldKind::device_face:
            if (const auto* knobs = std::get_if<fv::Knobs>(&assign.to)) device::checked_face_knobs(device, knobs->ids);
            break;
        case FieldKind::device_parameter:
            if (const auto* parameter = std::get_if<fv::Parameter>(&assign.to); parameter && assign.field.parameter)
                device::set_parameter(device, *assign.field.parameter, parameter->value);
            break;
        default: break;
    }
}

bool withheld_device_deletion(std::span<const Contest> contests, ObjectId device, const Timestamp& deleting) {
    for (const Contest& contest : contests)
        if (contest.deleted_by == deleting && contest.object == DeletedObject{deleted::Device{device}}) return true;
    return false;
}

void add_instrument_divergences(std::span<const Transaction* const> covered, const model::ProjectRecord& state,
                                std::span<const Contest> contests, const Settlements& settlements,
                                std::vector<Divergence>& out) {
    // Walked in covered order, so each copy takes its edits in the order the song did.
    std::map<ObjectId, TrackedInstrument> tracked;
    for (const Transaction* transaction : covered) {
        for (const Operation& operation : transaction->operations) {
            if (const auto* created = std::get_if<op::CreateDevice>(&operation)) {
                if (device::is_instrument(created->device))
                    tracked.insert_or_assign(created->device.id, TrackedInstrument{transaction->id, created->device});
            } else if (const auto* assign = std::get_if<op::Assign>(&operation)) {
                if (!is_device_field(assign->field.kind)) continue;
                if (const auto entry = tracked.find(assign->field.object); entry != tracked.end())
                    follow_edit(entry->second.record, *assign);
            } else if (const auto* removed = std::get_if<op::DeleteDevice>(&operation)) {
                const ObjectId id = removed->device.id;
                // A deletion withheld as a contest keeps the device tracked; only deletions that
                // took effect drop it.
                if (!withheld_device_deletion(contests, id, transaction->id)) tracked.erase(id);
            }
        }
    }

    for (const auto& [id, other] : tracked) {
        // An instrument the song still holds was never replaced.
        if (state.devices.contains(id)) continue;
        const model::DeviceRecord* kept = model::track_instrument(state, other.record.track);
        if (!kept) continue;
        const auto kept_entry = tracked.find(kept->id);
        // The kept instrument must itself have been created in this line, or there is no creating
        // stamp to compare against.
        if (kept_entry == tracked.end()) continue;
        const Timestamp kept_stamp = kept_entry->second.created;
        const ObjectId kept_id = kept->id;
        // Only a confirming assignment on a field of the kept device settles a replaced
        // instrument.
        if (settlements.settled(kept_stamp, other.created, [kept_id](const op::Assign& assign) {
                return is_device_field(assign.field.kind) && assign.field.object == kept_id;
            }))
            continue;
        out.push_back({Divergence::Instrument{other.record, other.record.track, kept_id, kept_stamp, other.created}});
    }
}

// --- Deletion divergences ----------------------------------------------------

void add_deletion_divergences(const model::ProjectRecord& state, std::span<const Contest> contests,
                              const Settlements& settlements, std::vector<Divergence>& out) {
    // Points into `contests`, which outlives this loop, and is searched linearly.
    std::vector<const DeletedObject*> listed;
    for (const Contest& contest : contests) {
        // An object deleted again later, or otherwise gone, leaves nothing to show.
        if (!song_holds(state, contest.object)) continue;
        if (settlements.settled(contest.deleted_by, contest.changed_by, [&contest](const op::Assign& assign) {
                return operation_touches(contest.object, Operation{assign});
            }))
            continue;
        // Checked after settlement, so a settled contest does not hide a later unsettled one for
        // the same object.
        bool already = false;
        for (const DeletedObject* object : listed) already = already || *object == contest.object;
        if (already) continue;
        listed.push_back(&contest.object);
        out.push_back({Divergence::Deletion{contest.object, contest.deleted_by, contest.changed_by}});
    }
}

}  // namespace

bool song_holds(const model::ProjectRecord& state, const DeletedObject& object) {
    // Each alternative is looked up in its own collection of the song. A note needs both its
    // content and that content's note map, and the remaining alternative searches every automation
    // curve whose target is its device.
    return std::visit(
        [&state]<class T>(const T& o) -> bool {
            if constexpr (std::is_same_v<T, deleted::Track>) return state.tracks.contains(o.id);
            else if constexpr (std::is_same_v<T, deleted::Clip>) return state.clips.contains(o.clip);
            else if constexpr (std::is_same_v<T, deleted::Content>) return state.contents.contains(o.id);
            else if constexpr (std::is_same_v<T, deleted::Send>) return state.sends.contains(o.id);
            else if constexpr (std::is_same_v<T, deleted::Marker>) return state.markers.contains(o.id);
            else if constexpr (std::is_same_v<T, deleted::TempoChange>)
                return state.tempo_map.tempo_changes.contains(o.id);
            else if constexpr (std::is_same_v<T, deleted::Device>) return state.devices.contains(o.id);
            else if constexpr (std::is_same_v<T, deleted::Note>) {
                const auto content = state.contents.find(o.content);
                if (content == state.contents.end()) return false;
                const model::NoteMap* notes = content->second.notes();
                return notes && notes->contains(o.note);
            } else {
                for (const auto& [target, curve] : state.automation)
                    if (target.device == o.device && curve.contains(o.point)) return true;
                return false;
            }
        },
        object);
}

// The call order fixes the order of the items, and the one Settlements shares its lazy index
// between the last two passes.
std::vector<Divergence> line_divergences(std::span<const Transaction* const> covered,
                                         const model::ProjectRecord& state, std::span<const Contest> contests) {
    // Built once here so that its index is made at most once for the line.
    const Settlements settlements(covered);
    std::vector<Divergence> divergences;
    add_value_divergences(covered, state, divergences);
    add_instrument_divergences(covered, state, contests, settlements, divergences);
    add_deletion_divergences(state, contests, settlements, divergences);
    return divergences;
}

}  // namespace morvalet::versioning
