#pragma once
// Where the device's interleaved buffers meet the engine's per-channel
// buffers: at most `chunk_frames` frames at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace morvalet::hardware {

inline constexpr std::size_t chunk_frames = 2048;

// Fills each channel's buffer (all of `frames` length, zeroed beforehand).
using RenderCallback = std::function<void(std::span<const std::span<float>> channels, std::size_t frames)>;
// Receives each channel's captured samples (all of one length).
using CaptureCallback = std::function<void(std::span<const std::span<const float>> channels)>;

// One buffer of `chunk_frames` samples per channel, made when a stream opens
// so that the stream's thread never allocates.
class ChannelChunks {
public:
    explicit ChannelChunks(std::uint16_t channels);

    std::uint16_t channels() const { return channels_; }
    // Views of the first `frames` (at most `chunk_frames`) of each buffer.
    std::span<const std::span<float>> writable(std::size_t frames);
    std::span<const std::span<const float>> readable(std::size_t frames);

private:
    std::uint16_t channels_;
    std::unique_ptr<float[]> samples_;
    std::unique_ptr<std::span<float>[]> writable_;
    std::unique_ptr<std::span<const float>[]> readable_;
};

// Fills a device buffer of interleaved samples with `chunks.channels()`
// channels from `render`. An incomplete last frame is zeroed, and so is every
// sample that is not finite.
void render_interleaved(std::span<float> device, ChannelChunks& chunks, const RenderCallback& render);

// Splits captured interleaved samples into per-channel chunks for `capture`;
// an incomplete last frame is left out.
void capture_interleaved(std::span<const float> device, ChannelChunks& chunks, const CaptureCallback& capture);

}  // namespace morvalet::hardware
