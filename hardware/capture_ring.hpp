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

// The two ends share the ring. Each is move-only, so no copy can end up as
// the last owner in an unexpected place: whoever owns an end off the audio
// thread (the stream that started the callback) drops it after stopping it,
// and the ring is freed there.
class Producer {
public:
    explicit Producer(std::shared_ptr<CaptureRing> ring) : ring_(std::move(ring)) {}
    Producer(Producer&&) noexcept = default;
    Producer& operator=(Producer&&) noexcept = default;
    Producer(const Producer&) = delete;
    Producer& operator=(const Producer&) = delete;

    // False for an end that was moved from; such an end moves nothing.
    explicit operator bool() const { return ring_ != nullptr; }
    CaptureRing& ring() const { return *ring_; }

private:
    friend void push_input_chunk(Producer&, std::span<const std::span<const float>>);
    std::shared_ptr<CaptureRing> ring_;
};

class Consumer {
public:
    explicit Consumer(std::shared_ptr<CaptureRing> ring) : ring_(std::move(ring)) {}
    Consumer(Consumer&&) noexcept = default;
    Consumer& operator=(Consumer&&) noexcept = default;
    Consumer(const Consumer&) = delete;
    Consumer& operator=(const Consumer&) = delete;

    // False for an end that was moved from; such an end moves nothing.
    explicit operator bool() const { return ring_ != nullptr; }
    CaptureRing& ring() const { return *ring_; }

private:
    friend std::size_t copy_input(Consumer&, std::vector<float>&);
    std::shared_ptr<CaptureRing> ring_;
};

// Writes the frames of `channels` (one span per device channel; the frame
// count is the longest span) into the ring, in the ring's channel count:
// missing channels and frames are 0. What does not fit is dropped, newest
// first, and counted as lost. Never allocates, locks or waits. A moved-from
// producer drops everything.
void push_input_chunk(Producer& producer, std::span<const std::span<const float>> channels);

// Appends every whole frame waiting in the ring to `destination` and gives
// the number of frames. A destination emptied beforehand with room for the
// ring's capacity never allocates, so the audio thread may call this. A
// moved-from consumer gives 0.
std::size_t copy_input(Consumer& consumer, std::vector<float>& destination);

}  // namespace morvalet::capture

namespace morvalet::hardware {

// A ring with room for max(1, frames) frames of max(1, channels) channels.
std::pair<capture::Producer, capture::Consumer> new_input_buffer(std::size_t frames, std::uint16_t channels);

}  // namespace morvalet::hardware
