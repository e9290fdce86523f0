#include "formats/instruments/safe_relative_path.hpp"

namespace morvalet::instruments {

bool is_safe_relative_path(std::string_view path) {
    // A NUL would cut the name short in every system call that uses it:
    // "..\0" would be looked up as "..".
    constexpr std::string_view backslash_or_nul("\\\0", 2);
    if (path.empty() || path.front() == '/' || path.find_first_of(backslash_or_nul) != std::string_view::npos)
        return false;
    for (;;) {
        auto slash = path.find('/');
        auto piece = path.substr(0, slash);
        if (piece.empty() || piece == "." || piece == "..") return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace morvalet::instruments
