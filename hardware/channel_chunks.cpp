/*
 * Converts between the device's interleaved float buffers and per-channel buffers, at most
 * chunk_frames frames at a time, using storage that ChannelChunks sets up in advance.
 * render_interleaved zeroes the chunk buffers, lets the callback fill them, then interleaves them
 * into the device buffer with non-finite samples made 0. capture_interleaved splits device samples
 * into the buffers and passes read-only views of them to its callback. Stereo output takes an SSE2
 * path, and other channel counts use a scalar strided loop.
 */
#include "hardware/channel_chunks.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

namespace morvalet::hardware {

namespace {

// The four samples, each that is not finite (its magnitude's bits above the
// largest finite float's) made 0.
__m128 finite_or_zero(__m128 samples) {
    const __m128i bits = _mm_castps_si128(samples);
    const __m128i magnitude = _mm_and_si128(bits, _mm_set1_epi32(0x7FFF'FFFF));
    // The sign bit was cleared, so both operands are non-negative and the signed 32-bit compare
    // orders them correctly.
    const __m128i not_finite = _mm_cmpgt_epi32(magnitude, _mm_set1_epi32(0x7F7F'FFFF));
    return _mm_castsi128_ps(_mm_andnot_si128(not_finite, bits));
}

// Two channels into frames of two, four frames at a time: the device's
// common case, written with SSE2 itself since the compiler leaves the
// strided loop scalar.
void interleave_pair(const float* left, const float* right, float* out, std::size_t frames) {
    std::size_t f = 0;
    for (; f + 4 <= frames; f += 4) {
        const __m128 l = finite_or_zero(_mm_loadu_ps(left + f));
        const __m128 r = finite_or_zero(_mm_loadu_ps(right + f));
        // unpacklo gives l0 r0 l1 r1 and unpackhi gives l2 r2 l3 r3, so each step fills eight
        // output samples.
        _mm_storeu_ps(out + 2 * f, _mm_unpacklo_ps(l, r));
        _mm_storeu_ps(out + 2 * f + 4, _mm_unpackhi_ps(l, r));
    }
    // Handles the frames % 4 left over (3 of 7, for example) with scalar checks.
    for (; f < frames; ++f) {
        out[2 * f] = std::isfinite(left[f]) ? left[f] : 0.0f;
        out[2 * f + 1] = std::isfinite(right[f]) ? right[f] : 0.0f;
    }
}

}  // namespace

// Channel c's buffer starts at c × chunk_frames in one block. The span arrays are reused by every
// writable and readable call, so neither call allocates.
ChannelChunks::ChannelChunks(std::uint16_t channels)
    : channels_(channels),
      samples_(std::make_unique<float[]>(chunk_frames * channels)),
      writable_(std::make_unique<std::span<float>[]>(channels)),
      readable_(std::make_unique<std::span<const float>[]>(channels)) {}

std::span<const std::span<float>> ChannelChunks::writable(std::size_t frames) {
    frames = std::min(frames, chunk_frames);
    // Rewrites the shared span array, so the result of an earlier call takes on the new length.
    for (std::size_t c = 0; c < channels_; ++c) writable_[c] = {samples_.get() + c * chunk_frames, frames};
    return {writable_.get(), channels_};
}

std::span<const std::span<const float>> ChannelChunks::readable(std::size_t frames) {
    frames = std::min(frames, chunk_frames);
    // Views the same storage that writable exposes, so capture_interleaved can pass on what it
    // just wrote as read-only.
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
    // Zeroes the samples past the last whole frame. For example, 4097 stereo samples give 2048
    // frames, and sample 4096 is zeroed.
    std::fill(device.begin() + frames * channels, device.end(), 0.0f);

    for (std::size_t start = 0; start < frames; start += chunk_frames) {
        const std::size_t count = std::min(chunk_frames, frames - start);
        auto buffers = chunks.writable(count);
        // Cleared before every call, so any channel the callback leaves untouched comes out
        // silent.
        for (const auto& buffer : buffers) std::fill(buffer.begin(), buffer.end(), 0.0f);
        render(buffers, count);
        float* out = device.data() + start * channels;
        if (channels == 2) {
            interleave_pair(buffers[0].data(), buffers[1].data(), out, count);
            continue;
        }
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
        // For example, 5000 frames give chunks of 2048, 2048 and 904.
        const std::size_t count = std::min(chunk_frames, frames - start);
        auto buffers = chunks.writable(count);
        const float* in = device.data() + start * channels;
        for (std::size_t c = 0; c < channels; ++c)
            for (std::size_t f = 0; f < count; ++f) buffers[c][f] = in[f * channels + c];
        capture(chunks.readable(count));
    }
}

}  // namespace morvalet::hardware
