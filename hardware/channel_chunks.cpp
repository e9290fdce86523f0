#include "hardware/channel_chunks.hpp"

#include <algorithm>
#include <cmath>

namespace morvalet::hardware {

ChannelChunks::ChannelChunks(std::uint16_t channels)
    : channels_(channels),
      samples_(std::make_unique<float[]>(chunk_frames * channels)),
      writable_(std::make_unique<std::span<float>[]>(channels)),
      readable_(std::make_unique<std::span<const float>[]>(channels)) {}

std::span<const std::span<float>> ChannelChunks::writable(std::size_t frames) {
    frames = std::min(frames, chunk_frames);
    for (std::size_t c = 0; c < channels_; ++c) writable_[c] = {samples_.get() + c * chunk_frames, frames};
    return {writable_.get(), channels_};
}

std::span<const std::span<const float>> ChannelChunks::readable(std::size_t frames) {
    frames = std::min(frames, chunk_frames);
    for (std::size_t c = 0; c < channels_; ++c) readable_[c] = {samples_.get() + c * chunk_frames, frames};
    return {readable_.get(), channels_};
}

void render_interleaved(std::span<float> device, ChannelChunks& chunks, const RenderCallback& render) {
    const std::size_t channels = chunks.channels();
    if (channels == 0) {
        std::fill(device.begin(), device.end(), 0.0f);
        return;
    }
    const std::size_t frames = device.size() / channels;
    std::fill(device.begin() + frames * channels, device.end(), 0.0f);

    for (std::size_t start = 0; start < frames; start += chunk_frames) {
        const std::size_t count = std::min(chunk_frames, frames - start);
        auto buffers = chunks.writable(count);
        for (const auto& buffer : buffers) std::fill(buffer.begin(), buffer.end(), 0.0f);
        render(buffers, count);
        float* out = device.data() + start * channels;
        for (std::size_t c = 0; c < channels; ++c) {
            const float* in = buffers[c].data();
            for (std::size_t f = 0; f < count; ++f) {
                const float sample = in[f];
                out[f * channels + c] = std::isfinite(sample) ? sample : 0.0f;
            }
        }
    }
}

void capture_interleaved(std::span<const float> device, ChannelChunks& chunks, const CaptureCallback& capture) {
    const std::size_t channels = chunks.channels();
    if (channels == 0) return;
    const std::size_t frames = device.size() / channels;
    for (std::size_t start = 0; start < frames; start += chunk_frames) {
        const std::size_t count = std::min(chunk_frames, frames - start);
        auto buffers = chunks.writable(count);
        const float* in = device.data() + start * channels;
        for (std::size_t c = 0; c < channels; ++c)
            for (std::size_t f = 0; f < count; ++f) buffers[c][f] = in[f * channels + c];
        capture(chunks.readable(count));
    }
}

}  // namespace morvalet::hardware
