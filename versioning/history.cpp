/*
 * Compares divergences, answers whether covers include a stamp, and adds to or searches the
 * journal. Divergence equality first checks which alternative each side holds, then compares the
 * contents; field values are compared as numbers. Journal insertion relies on the journal map's
 * stamp order and has a fast path for appending at the end. newest_stamp_of reads that same order
 * from the newest end.
 */
#include "versioning/history.hpp"

#include <ranges>

namespace morvalet::versioning {

namespace {

// Value has no defaulted ==, so its two field values are compared with command::field_values_equal
// and every other member is compared plainly.
bool values_equal(const Divergence::Value& a, const Divergence::Value& b) {
    return a.field == b.field && command::field_values_equal(a.kept, b.kept) &&
           command::field_values_equal(a.other, b.other) && a.kept_stamp == b.kept_stamp &&
           a.other_stamp == b.other_stamp;
}

}  // namespace

bool operator==(const Divergence& a, const Divergence& b) {
    // Different alternatives are never equal, and checking the index first means
    // std::get<T>(b.item) below cannot throw.
    if (a.item.index() != b.item.index()) return false;
    return std::visit(
        [&b]<class T>(const T& left) {
            const T& right = std::get<T>(b.item);
            if constexpr (std::is_same_v<T, Divergence::Value>) return values_equal(left, right);
            else return left == right;
        },
        a.item);
}

bool covers_include_stamp(const Covers& covers, const Timestamp& stamp) {
    const auto entry = covers.entries.find(stamp.replica);
    // A replica with no entry is not included. An entry equal to the stamp counts as including it,
    // because only an entry ordered strictly before the stamp fails.
    return entry != covers.entries.end() && !(entry->second < stamp);
}

bool covers_equal(const Covers& a, const Covers& b) { return a.entries == b.entries; }

bool add_to_journal(StoredPart& stored, Transaction transaction) {
    const Timestamp id = transaction.id;
    // A journal read back from the store comes in stamp order: each new
    // stamp goes at the end without a search from the root.
    auto& journal = stored.journal;
    // The fast path applies only when the id is strictly greater than the last key, so it can
    // never meet a duplicate.
    if (journal.empty() || journal.key_comp()(journal.rbegin()->first, id)) {
        journal.emplace_hint(journal.end(), id, std::move(transaction));
        return true;
    }
    // Otherwise try_emplace leaves the journal and the transaction untouched when the id already
    // exists.
    return journal.try_emplace(id, std::move(transaction)).second;
}

std::optional<Timestamp> newest_stamp_of(const StoredPart& stored, std::uint64_t replica) {
    // Walking from the back makes the first match the greatest stamp of that replica; it returns
    // nullopt when the replica has none.
    for (const auto& [stamp, transaction] : std::views::reverse(stored.journal))
        if (stamp.replica == replica) return stamp;
    return std::nullopt;
}

}  // namespace morvalet::versioning
