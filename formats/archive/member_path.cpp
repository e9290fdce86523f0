#include "formats/archive/member_path.hpp"

namespace morvalet::archive {

bool is_safe_member_path(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // A NUL would cut the name short wherever it reaches the system.
    if (name.find('\0') != std::string_view::npos) return false;
    for (;;) {
        auto slash = name.find('/');
        auto component = name.substr(0, slash);
        if (component.empty() || component == "." || component == "..") return false;
        if (slash == std::string_view::npos) return true;
        name.remove_prefix(slash + 1);
    }
}

}  // namespace morvalet::archive
