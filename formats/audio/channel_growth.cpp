#include "formats/audio/channel_growth.hpp"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "formats/audio/decoded_audio.hpp"

namespace morvalet::decode {

base::Status<DecodeError> make_room(std::vector<std::vector<float>>& channels, std::uint64_t frames) {
    const std::uint64_t count = channels.size();
    const std::uint64_t cap = count > MAX_SAMPLES ? 0 : MAX_SAMPLES / std::max<std::uint64_t>(count, 1);
    for (auto& channel : channels) {
        const std::uint64_t length = channel.size();
        const std::uint64_t capacity = channel.capacity();
        if (capacity >= length + frames) continue;
        // Doubling keeps appends amortised; the cap keeps one channel from
        // reserving more than its share of the bound.
        const std::uint64_t wanted = std::min(std::max(length + frames, 2 * capacity), cap);
        if (wanted <= capacity) continue;
        try {
            channel.reserve(static_cast<std::size_t>(wanted));
        } catch (const std::bad_alloc&) {
            return base::fail(DecodeError::too_long());
        } catch (const std::length_error&) {
            return base::fail(DecodeError::too_long());
        }
    }
    return {};
}

bool exceeds_max_samples(std::uint64_t held, std::uint64_t more) {
    return more > MAX_SAMPLES || held > MAX_SAMPLES - more;
}

std::uint64_t sample_count(std::uint64_t frames, std::uint64_t channels) {
    if (channels != 0 && frames > (MAX_SAMPLES + 1) / channels + 1) return MAX_SAMPLES + 1;
    return frames * channels;
}

std::uint64_t held_samples(const std::vector<std::vector<float>>& channels) {
    std::uint64_t total = 0;
    for (const auto& c : channels) total += c.size();
    return total;
}

}  // namespace morvalet::decode
