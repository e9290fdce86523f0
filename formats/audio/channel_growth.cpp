#include "formats/audio/channel_growth.hpp"


#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "base/large_pages.hpp"
#include "formats/audio/decoded_audio.hpp"

namespace morvalet::decode {
namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;

// `channel` with its storage raised to `capacity`, as `reserve` does; but
// `reserve` copies the samples over before the new storage could be
// advised.
void grow(std::vector<float>& channel, std::size_t capacity) {
    std::vector<float> grown;
    grown.reserve(capacity);
    // Long recordings take hundreds of megabytes, written once front to back.
    if (capacity * sizeof(float) >= 2 * huge_page)
        base::prefer_large_pages(grown.data(), capacity * sizeof(float));
    grown.assign(channel.begin(), channel.end());
    channel.swap(grown);
}

}  // namespace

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
            grow(channel, static_cast<std::size_t>(wanted));
        } catch (const std::bad_alloc&) {
            return base::fail(DecodeError::too_long());
        } catch (const std::length_error&) {
            return base::fail(DecodeError::too_long());
        }
    }
    return {};
}

bool exceeds_max_samples(std::uint64_t held, std::uint64_t more, std::uint64_t limit) {
    return more > limit || held > limit - more;
}

std::uint64_t sample_limit(std::size_t input_bytes) {
    const std::uint64_t room = (MAX_SAMPLES - samples_without_input) / samples_per_input_byte;
    if (input_bytes >= room) return MAX_SAMPLES;
    return samples_without_input + samples_per_input_byte * input_bytes;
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
