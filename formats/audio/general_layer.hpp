#pragma once
// Everything but Ogg Opus: the general decoder layer's containers and codecs.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/result.hpp"
#include "base/unique_fd.hpp"
#include "formats/audio/decode_error.hpp"
#include "formats/audio/decoded_audio.hpp"

namespace morvalet::decode {

base::Result<DecodedAudio, DecodeError> decode_with_general_layer(std::span<const std::uint8_t> bytes,
                                                                  std::optional<std::string_view> extension);

// `file` is positioned at its start.
base::Result<ProbedAudio, DecodeError> probe_with_general_layer(int file,
                                                                std::optional<std::string_view> extension);

}  // namespace morvalet::decode
