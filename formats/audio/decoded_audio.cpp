/*
 * Wraps planar channels as decoded audio only when there is at least one channel and all share one
 * length.
 */
#include "formats/audio/decoded_audio.hpp"

#include <algorithm>

namespace morvalet::formats {

std::optional<DecodedAudio> equal_length_channels(std::uint32_t sample_rate,
                                                  std::vector<std::vector<float>> channels) {
    if (channels.empty()) return std::nullopt;
    const std::size_t length = channels.front().size();
    // Every channel is measured against the first: lengths 4, 4 and 3 yield nothing.
    if (!std::ranges::all_of(channels, [&](const auto& c) { return c.size() == length; }))
        return std::nullopt;
    return DecodedAudio{std::move(channels), sample_rate};
}

}  // namespace morvalet::formats
