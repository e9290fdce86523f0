#pragma once
// What is wrong with the channels of decoded audio: the preparation of
// recordings, the recording decoder and the instrument loader all report it.
#include <cstdint>
#include <string_view>

namespace morvalet::dsp {

enum class ChannelLayoutError : std::uint8_t {
    NoChannels,
    TooManyChannels,
    UnequalChannels,
};

// The member's name: "NoChannels", "TooManyChannels", "UnequalChannels".
std::string_view describe(ChannelLayoutError error);

}  // namespace morvalet::dsp
