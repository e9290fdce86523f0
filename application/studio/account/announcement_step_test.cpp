/*
 * Tests next_entry by draining copies of one set of steps: every update in order, then the notices
 * whose id both lists hold, and those only while the flag is set.
 */
#include "application/studio/account/announcement_step.hpp"

#include <gtest/gtest.h>

namespace morvalet::announcements {
namespace announcement_step_test {

struct Entry {
    std::string id;
    std::string kind;
};

// Takes the steps by value, so each case drains its own copy of the shared updates and notices;
// each entry is recorded as kind:id.
std::vector<std::string> all_ids(EntrySteps<Entry> steps) {
    std::vector<std::string> ids;
    while (auto entry = next_entry(steps)) ids.push_back(entry->kind + ":" + entry->id);
    // Used up, it stays ended.
    EXPECT_FALSE(next_entry(steps).has_value());
    return ids;
}

TEST(AnnouncementStep, UpdatesFirstThenTheNoticesBothListsNameWhileTheFlagIsSet) {
    const std::deque<Entry> updates = {{"u1", "update"}, {"u2", "update"}};
    const std::deque<Entry> notices = {{"a", "notice"}, {"b", "notice"}, {"c", "notice"}, {"d", "notice"}};
    const struct {
        bool flag;
        std::vector<std::string> first, second;
        std::vector<std::string> shown;
    } cases[] = {
        {true, {"a", "b", "d"}, {"d", "c", "a"}, {"update:u1", "update:u2", "notice:a", "notice:d"}},
        {false, {"a", "b", "d"}, {"d", "c", "a"}, {"update:u1", "update:u2"}},
        // A notice in one list only is skipped.
        {true, {"b"}, {"c"}, {"update:u1", "update:u2"}},
        {true, {}, {}, {"update:u1", "update:u2"}},
    };
    // In the first case only a and d are in both lists, and they come in notice order, after u1
    // and u2.
    for (const auto& c : cases) EXPECT_EQ(all_ids({updates, notices, c.flag, c.first, c.second}), c.shown);
    EXPECT_EQ(all_ids({{}, notices, true, {"c"}, {"c"}}), std::vector<std::string>{"notice:c"});
    EXPECT_TRUE(all_ids({}).empty());
}

}  // namespace announcement_step_test
}  // namespace morvalet::announcements
