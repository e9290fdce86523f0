#include "formats/instruments/safe_relative_path.hpp"

namespace morvalet::instruments {

bool is_safe_relative_path(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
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
