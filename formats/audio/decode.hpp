#pragma once
// Decoding a whole audio file held in memory, and probing an open file for
// its rate and declared length.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/unique_fd.hpp"
#include "formats/audio/decode_error.hpp"
#include "formats/audio/decoded_audio.hpp"

namespace morvalet::decode {

// `extension` is the file name's ending after its last dot ("wav"), when
// known; it only helps guess the container and never selects Ogg Opus. The
// bytes are released when decoding ends.
base::Result<DecodedAudio, DecodeError> decode_audio(std::vector<std::uint8_t> bytes,
                                                     std::optional<std::string_view> extension);

// `file` must be readable and seekable; it is closed before this returns.
// Reads the file's beginning and at most 64 packets.
base::Result<ProbedAudio, DecodeError> probe_audio(base::UniqueFd file,
                                                   std::optional<std::string_view> extension);

// Whether `beginning` (a file's first bytes) is an Ogg Opus stream: "OggS"
// first and "OpusHead" wholly inside the first 512 bytes.
bool is_ogg_opus(std::span<const std::uint8_t> beginning);

}  // namespace morvalet::decode
