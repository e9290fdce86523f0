/*
 * Finds the desktop's scale in RESOURCE_MANAGER text by reading it line by line for lines that
 * begin exactly with "Xft.dpi:". The last dpi that parses and lies between 0 and 1536 wins and is
 * divided by 96, so "Xft.dpi:\t144" gives 1.5.
 */
#include "platform/window/x11_resources.hpp"

#include <charconv>
#include <cmath>

namespace morvalet::window_shell {

double scale_factor_of_resources(std::string_view resources) {
    constexpr std::string_view name = "Xft.dpi:";
    double scale = 1.0;
    while (!resources.empty()) {
        std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        // With no newline left, the whole rest is taken as the final line; end + 1 on npos would
        // wrap to zero and the loop would never end.
        resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
        if (!line.starts_with(name)) continue;
        line.remove_prefix(name.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        double dpi = 0;
        auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), dpi);
        (void)rest;
        // A later line overrides an earlier one, as in the resource database.
        if (error == std::errc{} && std::isfinite(dpi) && dpi > 0 && dpi < 96.0 * 16) scale = dpi / 96.0;
    }
    return scale;
}

}  // namespace morvalet::window_shell
