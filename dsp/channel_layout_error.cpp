/*
 * Names each ChannelLayoutError by indexing a table kept in the enum's order.
 */
#include "dsp/channel_layout_error.hpp"

#include <iterator>

#include "base/panic.hpp"

namespace morvalet::dsp {

std::string_view describe(ChannelLayoutError error) {
    static constexpr std::string_view names[] = {"NoChannels", "TooManyChannels", "UnequalChannels"};
    const auto index = static_cast<std::size_t>(error);
    // A value cast from 3 or more panics rather than reading past the table.
    if (index >= std::size(names)) base::panic("a channel layout error of no known kind");
    return names[index];
}

}  // namespace morvalet::dsp
