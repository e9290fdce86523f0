#pragma once
// The ring that carries captured input from the input stream's thread (the
// one producer) to the audio output (the one consumer). Samples are kept as
// interleaved frames in the ring's own channel count.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace morvalet::capture {

class Producer;
class Consumer;
class CaptureRing;
void push_input_chunk(Producer& producer, std::span<const std::span<const float>> channels);
std::size_t copy_input(Consumer& consumer, std::vector<float>& destination);

class CaptureRing {
public:
    CaptureRing(std::size_t frames, std::uint16_t channels);

    std::size_t capacity() const { return capacity_; }  // samples
    std::uint16_t channels() const { return channels_; }
    std::uint64_t lost_frames() const { return lost_frames_.load(std::memory_order_relaxed); }

private:
    friend void push_input_chunk(Producer&, std::span<const std::span<const float>>);
    friend std::size_t copy_input(Consumer&, std::vector<float>&);

    // Positions count in [0, 2 × capacity) so that a full ring and an empty
    // one differ. Each sits on its own line so the two threads do not share.
    alignas(128) std::atomic<std::size_t> producer_{0};
    alignas(128) std::atomic<std::size_t> consumer_{0};
    alignas(128) std::atomic<std::uint64_t> lost_frames_{0};
    std::size_t capacity_;
    std::uint16_t channels_;
    std::unique_ptr<float[]> samples_;
};

class Producer {
public:
    explicit Producer(std::shared_ptr<CaptureRing> ring) : ring_(std::move(ring)) {}
    CaptureRing& ring() const { return *ring_; }

private:
    friend void push_input_chunk(Producer&, std::span<const std::span<const float>>);
    std::shared_ptr<CaptureRing> ring_;
};

class Consumer {
public:
    explicit Consumer(std::shared_ptr<CaptureRing> ring) : ring_(std::move(ring)) {}
    CaptureRing& ring() const { return *ring_; }

private:
    friend std::size_t copy_input(Consumer&, std::vector<float>&);
    std::shared_ptr<CaptureRing> ring_;
};

// Writes the frames of `channels` (one span per device channel; the frame
// count is the longest span) into the ring, in the ring's channel count:
// missing channels and frames are 0. What does not fit is dropped, newest
// first, and counted as lost. Never allocates, locks or waits.
void push_input_chunk(Producer& producer, std::span<const std::span<const float>> channels);

// Appends every whole frame waiting in the ring to `destination` and gives
// the number of frames. A destination emptied beforehand with room for the
// ring's capacity never allocates, so the audio thread may call this.
std::size_t copy_input(Consumer& consumer, std::vector<float>& destination);

}  // namespace morvalet::capture

namespace morvalet::hardware {

// A ring with room for max(1, frames) frames of max(1, channels) channels.
std::pair<capture::Producer, capture::Consumer> new_input_buffer(std::size_t frames, std::uint16_t channels);

}  // namespace morvalet::hardware
