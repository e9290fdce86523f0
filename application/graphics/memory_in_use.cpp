/*
 * Reads how much memory the process has resident from the second field of /proc/self/statm, a page
 * count, and turns it into bytes at 4096 bytes a page. memory_in_use reads the file whole and
 * hands the text to memory_from_statm, which gives nothing for a missing, malformed or overflowing
 * field.
 */
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "application/graphics/graphics_state.hpp"

namespace morvalet::graphics {

// Fields are split on spaces, tabs and line feeds, and the first is skipped unread: "1000 250 30"
// gives 250 pages, which is 1,024,000 bytes.
std::optional<std::uint64_t> memory_from_statm(std::string_view text) {
    auto skip_space = [&](std::size_t at) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
        return at;
    };
    std::size_t at = skip_space(0);
    while (at < text.size() && !(text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;  // total pages
    at = skip_space(at);
    std::size_t end = at;
    while (end < text.size() && !(text[end] == ' ' || text[end] == '\t' || text[end] == '\n')) ++end;
    std::string_view field = text.substr(at, end - at);
    // A leading '+' is allowed, so "1 +7" gives 28,672 bytes; a '-' or any other non-digit fails
    // the check below.
    if (field.starts_with('+')) field.remove_prefix(1);
    if (field.empty()) return std::nullopt;
    for (char c : field)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t pages = 0;
    auto [ptr, error] = std::from_chars(field.data(), field.data() + field.size(), pages);
    if (error != std::errc() || ptr != field.data() + field.size()) return std::nullopt;
    // Guards the multiplication, so a page count whose byte total would pass the uint64 maximum
    // gives nothing.
    if (pages > std::numeric_limits<std::uint64_t>::max() / 4096) return std::nullopt;
    return pages * 4096;
}

std::optional<std::uint64_t> memory_in_use() {
    std::ifstream file("/proc/self/statm");
    if (!file) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return memory_from_statm(text);
}

}  // namespace morvalet::graphics
