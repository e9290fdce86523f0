/*
 * Keeps per-replica newest stamps: raise inserts a stamp or replaces a smaller one, merge raises
 * by each stamp of the other vector, and inclusion compares each of b's stamps with a's entry for
 * that replica.
 */
#include "commands/covers.hpp"

namespace morvalet::commands {

void raise_covers(Covers& covers, const Timestamp& stamp) {
    const auto [entry, inserted] = covers.entries.try_emplace(stamp.replica, stamp);
    if (!inserted && entry->second < stamp) entry->second = stamp;
}

void merge_covers(Covers& covers, const Covers& other) {
    for (const auto& [replica, stamp] : other.entries) raise_covers(covers, stamp);
}

bool covers_include(const Covers& a, const Covers& b) {
    for (const auto& [replica, stamp] : b.entries) {
        const auto seen = a.entries.find(stamp.replica);
        if (seen == a.entries.end() || seen->second < stamp) return false;
    }
    return true;
}

}  // namespace morvalet::commands
