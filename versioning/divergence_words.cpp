// The words of a divergence, by its kind.
#include <type_traits>

#include "versioning/history.hpp"
#include "versioning/words.hpp"

namespace morvalet::versioning {
namespace {

// The kind of a deleted object and the id its words look up: a clip by the
// clip (not the content it played), a point by its member "device", which
// for a track's own curves is the track.
std::pair<DeletedKind, ObjectId> named_by(const DeletedObject& object) {
    return std::visit(
        []<class Deleted>(const Deleted& d) -> std::pair<DeletedKind, ObjectId> {
            if constexpr (std::is_same_v<Deleted, deleted::Track>) return {DeletedKind::track, d.id};
            else if constexpr (std::is_same_v<Deleted, deleted::Clip>) return {DeletedKind::clip, d.clip};
            else if constexpr (std::is_same_v<Deleted, deleted::Content>) return {DeletedKind::content, d.id};
            else if constexpr (std::is_same_v<Deleted, deleted::Note>) return {DeletedKind::note, d.note};
            else if constexpr (std::is_same_v<Deleted, deleted::Send>) return {DeletedKind::send, d.id};
            else if constexpr (std::is_same_v<Deleted, deleted::Marker>) return {DeletedKind::marker, d.id};
            else if constexpr (std::is_same_v<Deleted, deleted::TempoChange>)
                return {DeletedKind::tempo_change, d.id};
            else if constexpr (std::is_same_v<Deleted, deleted::Device>) return {DeletedKind::device, d.id};
            else
                return {DeletedKind::point, d.device};
        },
        object);
}

}  // namespace

DivergenceWords divergence_words(const model::ProjectRecord& state, const Divergence& divergence) {
    return std::visit(
        [&]<class Item>(const Item& item) -> DivergenceWords {
            if constexpr (std::is_same_v<Item, Divergence::Value>) {
                return value_divergence_words(state, item.field, item.kept, item.other);
            } else if constexpr (std::is_same_v<Item, Divergence::Deletion>) {
                auto const [kind, named] = named_by(item.object);
                return deletion_divergence_words(state, kind, named);
            } else if constexpr (std::is_same_v<Item, Divergence::Instrument>) {
                return instrument_divergence_words(state, item.other, item.track, item.kept_device);
            } else {
                return idea_divergence_words(item.name, item.later_edits.size(), item.kept);
            }
        },
        divergence.item);
}

}  // namespace morvalet::versioning
