// Fuzz target for decoding audio files from anywhere: any bytes must give
// decoded audio that keeps its promises or a DecodeError, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "formats/audio/decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto audio = morvalet::decode::decode_audio(std::vector<std::uint8_t>(data, data + size), std::nullopt);
    if (audio) {
        if (audio->channels.empty() || audio->channels.front().empty() || audio->sample_rate == 0) std::abort();
        for (const auto& channel : audio->channels)
            if (channel.size() != audio->channels.front().size()) std::abort();
    }
    return 0;
}
