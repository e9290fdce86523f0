/*
 * Turns the journal and a line's covers into that line's song. covered_transactions picks the
 * line's transactions, and checkpoint_serves decides whether replay may start from the checkpoint
 * or must start from the first state. Contested deletions among the transactions still to replay
 * are withheld. Each remaining operation goes through replay_operation, which counts a failure
 * instead of stopping. Divergences are then worked out over all covered transactions and the song
 * just built.
 */
#include "versioning/materialize.hpp"

#include <limits>
#include <utility>

#include "commands/operation.hpp"
#include "model/device.hpp"
#include "versioning/contested_deletions.hpp"
#include "versioning/divergence.hpp"

namespace morvalet::versioning {

namespace {

namespace op = command::operation;

// Clamps at the largest value instead of wrapping: max - 3 plus 5 gives max.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// A device taken out of the song with the automation curves that target it,
// so that it can be put back exactly.
struct TakenDevice {
    model::DeviceRecord device;
    std::vector<std::pair<model::AutomationTarget, model::Curve>> curves;
};

// Precondition: id is in state.devices, since the extracted node is used without a check. The
// device's curves leave the automation before the device itself does.
TakenDevice take_device(model::ProjectRecord& state, ObjectId id) {
    TakenDevice taken;
    for (auto curve = state.automation.begin(); curve != state.automation.end();) {
        if (curve->first.device == id) {
            taken.curves.emplace_back(curve->first, std::move(curve->second));
            curve = state.automation.erase(curve);
        } else {
            ++curve;
        }
    }
    auto device = state.devices.extract(id);
    taken.device = std::move(device.mapped());
    return taken;
}

void put_back(model::ProjectRecord& state, TakenDevice taken) {
    const ObjectId id = taken.device.id;
    // emplace leaves an existing entry with the same key untouched.
    state.devices.emplace(id, std::move(taken.device));
    for (auto& [target, curve] : taken.curves) state.automation.emplace(target, std::move(curve));
}

// Applies one operation of the replay; false when it did not apply, leaving
// the state as it was. A new instrument replaces the one its track holds:
// two computers may each have given the track one.
bool replay_operation(model::ProjectRecord& state, const command::Operation& operation) {
    if (const auto* created = std::get_if<op::CreateDevice>(&operation); created && device::is_instrument(created->device)) {
        const model::DeviceRecord* held = model::track_instrument(state, created->device.track);
        // A creation carrying the held instrument's own id takes the plain path below and fails
        // there as a second creation of the same device.
        if (held && held->id != created->device.id) {
            // The old instrument goes only when the new one takes its place;
            // a creation that fails must not cost the track its instrument.
            TakenDevice taken = take_device(state, held->id);
            if (command::apply_operation(state, operation)) return true;
            put_back(state, std::move(taken));
            return false;
        }
    }
    return command::apply_operation(state, operation).has_value();
}

}  // namespace

std::vector<const Transaction*> covered_transactions(const Journal& journal, const Covers& covers) {
    std::vector<const Transaction*> covered;
    // Empty covers include nothing, so the journal is not walked.
    if (covers.entries.empty()) return covered;
    for (const auto& [id, transaction] : journal)
        if (covers_include_stamp(covers, id)) covered.push_back(&transaction);
    return covered;
}

bool checkpoint_serves(const Checkpoint& checkpoint, const Covers& covers,
                       std::span<const Transaction* const> covered) {
    // With checkpoint covers {10@1, 11@2} and count 2, a transaction 20@3 whose seen includes both
    // keeps the checkpoint usable. If 20@3 saw only 10@1, it may lack the checkpoint's content, so
    // the replay must start from the first state.
    if (!commands::covers_include(covers, checkpoint.covers)) return false;
    std::uint64_t under = 0;
    for (const Transaction* transaction : covered) {
        if (covers_include_stamp(checkpoint.covers, transaction->id)) ++under;
        else if (!commands::covers_include(transaction->seen, checkpoint.covers)) return false;
    }
    // The count catches covered transactions under its covers that the checkpoint did not fold in,
    // and counted ones that this line lacks.
    return under == checkpoint.transaction_count;
}

MaterialisedLine materialize_state(const StoredPart& stored, const Covers& covers) {
    const std::vector<const Transaction*> covered = covered_transactions(stored.journal, covers);

    MaterialisedLine line;
    std::vector<const Transaction*> to_apply;
    const Checkpoint* start = stored.checkpoint && checkpoint_serves(*stored.checkpoint, covers, covered)
                                  ? &*stored.checkpoint
                                  : nullptr;
    if (start) {
        line.state = start->state;
        line.contests = start->contests;
        line.skipped = start->skipped;
        // Only transactions outside the checkpoint's covers are replayed on top of its state.
        for (const Transaction* transaction : covered)
            if (!covers_include_stamp(start->covers, transaction->id)) to_apply.push_back(transaction);
    } else {
        line.state = stored.initial;
        to_apply = covered;
    }

    // Contests are looked for only among the transactions being replayed; those under the
    // checkpoint came with the checkpoint's own contests.
    const std::map<OperationKey, Contest> contested = contested_deletions(to_apply);
    std::uint64_t failed = 0;
    for (const Transaction* transaction : to_apply) {
        for (std::size_t position = 0; position < transaction->operations.size(); ++position) {
            if (contested.contains(OperationKey{transaction->id, position})) continue;
            if (!replay_operation(line.state, transaction->operations[position])) ++failed;
        }
    }
    // Failures are added to the checkpoint's own skipped count, or to zero when starting from the
    // first state.
    line.skipped = saturating_add(line.skipped, failed);
    for (const auto& [key, contest] : contested) line.contests.push_back(contest);

    // Divergences look at every covered transaction, not just the replayed ones.
    line.divergences = line_divergences(covered, line.state, line.contests);
    line.transactions.reserve(covered.size());
    // Copies, so the result refers to nothing in the stored part.
    for (const Transaction* transaction : covered) line.transactions.push_back(*transaction);
    return line;
}

}  // namespace morvalet::versioning
