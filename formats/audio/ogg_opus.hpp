#pragma once
// Ogg Opus streams, decoded at 48000 Hz with the pre-skip and the final
// granule position applied.
#include <cstdint>
#include <span>

#include "base/result.hpp"
#include "formats/audio/decode_error.hpp"
#include "formats/audio/decoded_audio.hpp"

namespace morvalet::decode {

base::Result<DecodedAudio, DecodeError> decode_ogg_opus(std::span<const std::uint8_t> bytes);

}  // namespace morvalet::decode
