/*
 * Picks the decoder by content: Ogg Opus is recognised from the file's first bytes, and everything
 * else goes to the general layer with the extension as a hint.
 */
#include "formats/audio/decode.hpp"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <array>

#include "formats/audio/general_layer.hpp"
#include "formats/audio/ogg_opus.hpp"

namespace morvalet::decode {

base::Result<DecodedAudio, DecodeError> decode_audio(std::vector<std::uint8_t> bytes,
                                                     std::optional<std::string_view> extension) {
    // Content decides first, whatever the extension says.
    if (is_ogg_opus(bytes)) return decode_ogg_opus(bytes);
    return decode_with_general_layer(bytes, extension);
}

base::Result<ProbedAudio, DecodeError> probe_audio(base::UniqueFd file, std::optional<std::string_view> extension) {
    std::array<std::uint8_t, 256> beginning;
    std::size_t got = 0;
    // Reads up to 256 bytes, retrying reads interrupted by a signal; end of file stops early with
    // fewer bytes.
    while (got < beginning.size()) {
        const ssize_t n = ::read(file.get(), beginning.data() + got, beginning.size() - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            return base::fail(DecodeError::corrupt(::strerror(errno)));
        }
    }
    // The general layer reads from the start again, so a file that cannot seek back fails here as
    // Corrupt.
    if (::lseek(file.get(), 0, SEEK_SET) != 0) return base::fail(DecodeError::corrupt(::strerror(errno)));
    // Ogg Opus always plays at 48000 Hz and its length is not declared up
    // front, so nothing more of the file is needed.
    if (is_ogg_opus(std::span(beginning).first(got))) return ProbedAudio{std::nullopt, 48000};
    return probe_with_general_layer(file.get(), extension);
}

}  // namespace morvalet::decode
