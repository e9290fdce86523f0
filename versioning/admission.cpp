// Admission of transactions from elsewhere.
//
// A transaction may join the journal once every stamp in its `seen` is
// journalled. Rather than walking the whole waiting list again after every
// pass, each waiting transaction keeps a count of the stamps it still misses,
// and each missing stamp the list of transactions that wait for it. When a
// stamp joins, its waiters' counts go down, and those reaching zero form the
// next round. Every round is handled in stamp order against the journal as
// the earlier rounds left it, so the outcome is that of repeated passes.
#include <algorithm>
#include <limits>
#include <set>

#include "versioning/merge.hpp"

namespace morvalet::versioning {

namespace {

// For each writer of a waiting transaction, the stamps the journal holds
// from it.
using WriterIndex = std::map<std::uint64_t, std::set<Timestamp>>;

WriterIndex index_writers(const Journal& journal, const WaitingList& waiting) {
    WriterIndex index;
    for (const auto& [stamp, transaction] : waiting) index.try_emplace(stamp.replica);
    for (const auto& [stamp, transaction] : journal)
        if (auto found = index.find(stamp.replica); found != index.end()) found->second.insert(stamp);
    return index;
}

// A writer's transactions form one line: each has seen the one before it.
// One that does not follow its writer's previous transaction, or that the
// writer's next transaction did not see, comes from a forked line.
bool breaks_writers_line(const Transaction& transaction, const Journal& journal, const std::set<Timestamp>& own) {
    const auto later = own.upper_bound(transaction.id);
    if (later != own.end() && !covers_include_stamp(journal.at(*later).seen, transaction.id)) return true;
    if (later != own.begin() && !covers_include_stamp(transaction.seen, *std::prev(later))) return true;
    return false;
}

// The distinct stamps a transaction has seen.
std::vector<Timestamp> seen_stamps(const Transaction& transaction) {
    std::vector<Timestamp> stamps;
    stamps.reserve(transaction.seen.entries.size());
    for (const auto& [replica, stamp] : transaction.seen.entries) stamps.push_back(stamp);
    std::ranges::sort(stamps);
    stamps.erase(std::ranges::unique(stamps).begin(), stamps.end());
    return stamps;
}

void admit_waiting(Admission& admission) {
    Journal& journal = admission.stored.journal;
    WaitingList& waiting = admission.waiting;
    WriterIndex writers = index_writers(journal, waiting);

    std::map<Timestamp, std::size_t> missing;                  // waiting stamp → stamps it still lacks
    std::map<Timestamp, std::vector<Timestamp>> waiting_for;   // lacking stamp → who waits for it
    std::vector<Timestamp> round;
    for (const auto& [stamp, transaction] : waiting) {
        std::size_t lacking = 0;
        for (const Timestamp& seen : seen_stamps(transaction)) {
            if (journal.contains(seen)) continue;
            ++lacking;
            waiting_for[seen].push_back(stamp);
        }
        if (lacking == 0) round.push_back(stamp);  // already in stamp order
        else missing.emplace(stamp, lacking);
    }

    while (!round.empty()) {
        std::vector<Timestamp> next;
        for (const Timestamp& stamp : round) {
            Transaction transaction = std::move(waiting.extract(stamp).mapped());
            // A copy of something the journal received since it began to wait.
            if (journal.contains(stamp)) continue;
            std::set<Timestamp>& own = writers[stamp.replica];
            if (breaks_writers_line(transaction, journal, own)) {
                admission.report.refused.push_back(stamp);
                continue;
            }
            own.insert(stamp);
            journal.emplace(stamp, std::move(transaction));
            admission.reached.push_back(stamp);
            ++admission.report.added;

            const auto waiters = waiting_for.find(stamp);
            if (waiters == waiting_for.end()) continue;
            for (const Timestamp& waiter : waiters->second)
                if (--missing.at(waiter) == 0) next.push_back(waiter);
            waiting_for.erase(waiters);
        }
        std::ranges::sort(next);
        round = std::move(next);
    }
}

}  // namespace

std::uint64_t latest_acceptable(std::uint64_t now) {
    constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    return now > largest - future_limit ? largest : now + future_limit;
}

Admission admit_transactions(const StoredPart& stored, const WaitingList& waiting, std::vector<Transaction> incoming,
                             std::uint64_t now) {
    Admission admission{stored, {}, {}, waiting};
    const std::uint64_t limit = latest_acceptable(now);
    for (Transaction& transaction : incoming) {
        const Timestamp stamp = transaction.id;
        if (stamp.physical > limit) {
            admission.report.too_far_ahead.push_back(stamp);
        } else if (admission.stored.journal.contains(stamp)) {
            ++admission.report.already_known;
            admission.reached.push_back(stamp);
        } else {
            // Of two copies under one stamp the later one given is kept.
            admission.waiting.insert_or_assign(stamp, std::move(transaction));
        }
    }

    admit_waiting(admission);

    admission.report.waiting.reserve(admission.waiting.size());
    for (const auto& [stamp, transaction] : admission.waiting) admission.report.waiting.push_back(stamp);
    return admission;
}

}  // namespace morvalet::versioning
