/*
 * A single-producer, single-consumer ring of interleaved float frames. push_input_chunk writes
 * whole frames at the producer position, and copy_input drains every whole frame from the consumer
 * position. Each side loads its own position relaxed and the other side's with acquire, then
 * publishes its move with a release store. That order makes samples written before a store visible
 * to the side that loads it, and keeps slots from being overwritten before they are copied out.
 * new_input_buffer builds one ring and gives it to both ends.
 */
#include "hardware/capture_ring.hpp"

#include <algorithm>

#include "base/panic.hpp"

namespace morvalet::capture {

CaptureRing::CaptureRing(std::size_t frames, std::uint16_t channels)
    : channels_(std::max<std::uint16_t>(channels, 1)) {
    frames = std::max<std::size_t>(frames, 1);
    // Dividing by 4 keeps capacity at most a quarter of SIZE_MAX, so 2 × capacity and the sum
    // write + 2 × capacity − read (always below 4 × capacity) cannot overflow.
    if (frames > SIZE_MAX / 4 / channels_) base::panic("capture ring size overflowed");
    capacity_ = frames * channels_;
    samples_ = std::make_unique<float[]>(capacity_);
}

void push_input_chunk(Producer& producer, std::span<const std::span<const float>> channels) {
    if (!producer) return;
    CaptureRing& ring = *producer.ring_;
    const std::size_t capacity = ring.capacity_;
    const std::size_t ring_channels = ring.channels_;
    const std::size_t write = ring.producer_.load(std::memory_order_relaxed);
    const std::size_t read = ring.consumer_.load(std::memory_order_acquire);
    // Adding 2 × capacity before subtracting keeps the unsigned difference from going negative.
    // For example, capacity 8, write 2 and read 12 give (2 + 16 − 12) % 16 = 6 samples used.
    const std::size_t used = (write + 2 * capacity - read) % (2 * capacity);
    const std::size_t free_frames = (capacity - used) / ring_channels;

    std::size_t frames = 0;
    // Spans past the ring's channel count add to the frame count but are never read, since the
    // loop below stops at ring_channels.
    for (const auto& channel : channels) frames = std::max(frames, channel.size());
    if (frames > free_frames) {
        ring.lost_frames_.fetch_add(frames - free_frames, std::memory_order_relaxed);
        frames = free_frames;
    }

    float* storage = ring.samples_.get();
    std::size_t at = write % capacity;
    for (std::size_t f = 0; f < frames; ++f) {
        for (std::size_t c = 0; c < ring_channels; ++c) {
            const bool held = c < channels.size() && f < channels[c].size();
            storage[at] = held ? channels[c][f] : 0.0f;
            if (++at == capacity) at = 0;
        }
    }
    ring.producer_.store((write + frames * ring_channels) % (2 * capacity), std::memory_order_release);
}

std::size_t copy_input(Consumer& consumer, std::vector<float>& destination) {
    if (!consumer) return 0;
    CaptureRing& ring = *consumer.ring_;
    const std::size_t capacity = ring.capacity_;
    const std::size_t read = ring.consumer_.load(std::memory_order_relaxed);
    const std::size_t write = ring.producer_.load(std::memory_order_acquire);
    const std::size_t available = (write + 2 * capacity - read) % (2 * capacity);
    const std::size_t frames = available / ring.channels_;
    const std::size_t samples = frames * ring.channels_;

    const float* storage = ring.samples_.get();
    const std::size_t start = read % capacity;
    // Copies from start to the end of storage, then the rest from index 0. When the data does not
    // wrap, the second insert copies nothing. For example, capacity 8, start 4 and 6 samples give
    // 4 samples, then 2.
    const std::size_t first = std::min(samples, capacity - start);
    destination.insert(destination.end(), storage + start, storage + start + first);
    destination.insert(destination.end(), storage, storage + (samples - first));
    ring.consumer_.store((read + samples) % (2 * capacity), std::memory_order_release);
    return frames;
}

}  // namespace morvalet::capture

namespace morvalet::hardware {

std::pair<capture::Producer, capture::Consumer> new_input_buffer(std::size_t frames, std::uint16_t channels) {
    auto ring = std::make_shared<capture::CaptureRing>(frames, channels);
    return {capture::Producer(ring), capture::Consumer(ring)};
}

}  // namespace morvalet::hardware
