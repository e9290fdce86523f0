/*
 * Turns float channels into a float32 recording after checking their layout, and words each layout
 * failure.
 */
#include "playback/sample_buffer.hpp"

#include <array>
#include <utility>

namespace morvalet::playback {

namespace {
constexpr std::array<std::string_view, 3> channel_layout_texts{
    "it has no channels", "it has more than two channels", "its channels are of different lengths"};
}  // namespace

std::string_view describe(ChannelLayoutError error) {
    const auto index = static_cast<std::size_t>(error);
    // A value outside the enum's three is worded as the last text instead of reading past the
    // table.
    return index < channel_layout_texts.size() ? channel_layout_texts[index] : channel_layout_texts.back();
}

base::Result<devices::SampleData, ChannelLayoutError> from_channels(
    std::uint32_t rate, std::vector<std::vector<float>> channels) {
    // The checks run in this order, so three channels of different lengths report too many
    // channels; a single empty channel passes with zero frames.
    if (channels.empty()) return base::fail(ChannelLayoutError::NoChannels);
    if (channels.size() > 2) return base::fail(ChannelLayoutError::TooManyChannels);
    if (channels.size() == 2 && channels[0].size() != channels[1].size())
        return base::fail(ChannelLayoutError::UnequalChannels);
    devices::SampleData data;
    data.format = devices::SampleFormat::float32;
    data.frames = channels[0].size();
    data.rate = rate;
    data.float_channels = std::move(channels);
    return data;
}

}  // namespace morvalet::playback
