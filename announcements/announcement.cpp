#include "announcements/announcement.hpp"

#include <algorithm>

namespace morvalet::announcements::replace_failure {

bool operator==(const Folder& a, const Folder& b) {
    return std::equal(a.folder.begin(), a.folder.end(), b.folder.begin(), b.folder.end());
}

}  // namespace morvalet::announcements::replace_failure

namespace morvalet::studio {

bool announcement_state_equal(const std::optional<announcements::Announcement>& a,
                              const std::optional<announcements::Announcement>& b) {
    // Both absent, or the same kind with equal fields; the records compare
    // field by field, nested options and lists included.
    return a == b;
}

}  // namespace morvalet::studio
