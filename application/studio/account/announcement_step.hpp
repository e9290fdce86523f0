#pragma once
// One step through the announcements the studio may show: every update
// entry, then the notices that both identifier lists name while the flag
// is set. What the lists and the flag mean is the caller's.
#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace morvalet::announcements {

// `Entry` has a text `id`; only the notices' identifiers are read.
template <class Entry>
struct EntrySteps {
    std::deque<Entry> updates;
    std::deque<Entry> notices;
    bool flag = false;
    std::vector<std::string> first_ids;
    std::vector<std::string> second_ids;
};

// The next entry; none once both lists are used up.
template <class Entry>
std::optional<Entry> next_entry(EntrySteps<Entry>& steps) {
    const auto named = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    if (!steps.updates.empty()) {
        Entry entry = std::move(steps.updates.front());
        steps.updates.pop_front();
        return entry;
    }
    while (!steps.notices.empty()) {
        Entry entry = std::move(steps.notices.front());
        steps.notices.pop_front();
        if (steps.flag && named(steps.first_ids, entry.id) && named(steps.second_ids, entry.id)) return entry;
    }
    return std::nullopt;
}

}  // namespace morvalet::announcements
