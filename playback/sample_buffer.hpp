#pragma once
// A recording held in memory as 32-bit float channels: one channel, or two
// of one length. Prepared variants and the export's recordings are made
// this way.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "devices/sample_data.hpp"

namespace morvalet::playback {

// Why channels cannot make a recording; describe words it.
enum class ChannelLayoutError : std::uint8_t {
    NoChannels,
    TooManyChannels,
    UnequalChannels,
};

std::string_view describe(ChannelLayoutError error);

// A float32 recording whose frame count is the channels' length. On error
// the channels are dropped.
base::Result<devices::SampleData, ChannelLayoutError> from_channels(
    std::uint32_t rate, std::vector<std::vector<float>> channels);

}  // namespace morvalet::playback
