/*
 * Splits the id into UTF-8 code points, giving none for invalid text or any length but 32, then
 * rebuilds it from the 16 character pairs in pair_order.
 */
#include "views/view_model/plugin_identity.hpp"

#include <array>
#include <vector>

#include "base/utf8.hpp"

namespace morvalet::application {

std::optional<std::string> swapped_class_id(std::string_view id) {
    std::vector<std::string_view> characters;
    std::size_t at = 0;
    while (at < id.size()) {
        const std::size_t start = at;
        if (!base::next_code_point(id, at)) return std::nullopt;
        characters.push_back(id.substr(start, at - start));
        if (characters.size() > 32) return std::nullopt;
    }
    if (characters.size() != 32) return std::nullopt;
    // As the test shows, the pairs AB CD EF 01 become 01 EF CD AB, so an id starting ABCDEF01
    // comes back starting 01EFCDAB.
    static constexpr std::array<std::size_t, 16> pair_order{3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::string swapped;
    swapped.reserve(id.size());
    for (const std::size_t pair : pair_order) {
        swapped += characters[2 * pair];
        swapped += characters[2 * pair + 1];
    }
    return swapped;
}

}  // namespace morvalet::application
