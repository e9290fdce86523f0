/*
 * Splits one head line at its first colon into a lower-case name and a trimmed value, and drops
 * the line when the value holds bytes outside visible ASCII and tab.
 */
#include "network/answer_head.hpp"
#include "base/text.hpp"

#include <algorithm>

namespace morvalet::network {

namespace {

// A char above 0x7E is rejected whether char is signed or not: if signed it is negative, otherwise
// it is above 0x7E.
bool is_visible_or_tab(std::string_view value) {
    return std::all_of(value.begin(), value.end(),
                       [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E); });
}

// CR and LF count as blank here, so a line passed with its line end still gives a clean value.
std::string_view trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> read_header_line(std::string_view line) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    // The value is trimmed before it is checked, so the line end does not cause a refusal.
    // "Content-Type:  text/html\r\n" gives ("content-type", "text/html").
    std::string_view value = trim(line.substr(colon + 1));
    if (!is_visible_or_tab(value)) return std::nullopt;
    // The name is neither trimmed nor checked, only lower-cased, so "X : y" gives the name "x ".
    std::string name(line.substr(0, colon));
    for (char& c : name) c = base::ascii_lower(c);
    return std::pair{std::move(name), std::string(value)};
}

}  // namespace morvalet::network
