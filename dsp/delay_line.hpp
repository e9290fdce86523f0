#pragma once
// A circular delay of a fixed number of samples: the dry path of effects with
// a latency, and the engine's latency compensation.
#include <cstddef>
#include <span>
#include <vector>

namespace morvalet::delay {

class DelayLine {
public:
    // A line delaying by `delay` samples: capacity delay + 1, all zero, so
    // the first `delay` outputs are silence. Allocates; never on the audio
    // thread.
    explicit DelayLine(std::size_t delay);

    // For n = min(source, destination) samples, one by one: store the input
    // at the write position, read the sample `delay` places back into the
    // destination, advance. With delay 0 the input is copied and still kept,
    // so the history stays current. `source` and `destination` may be the
    // same samples. Never allocates.
    void push_block(std::span<const float> source, std::span<float> destination) noexcept;

    // Silence and write position 0; the delay stays.
    void clear() noexcept;

    std::size_t delay() const noexcept { return delay_; }
    std::size_t capacity() const noexcept { return buffer_.size(); }

private:
    std::vector<float> buffer_;
    std::size_t write_ = 0;
    std::size_t delay_ = 0;
};

}  // namespace morvalet::delay

namespace morvalet::dsp {
using delay::DelayLine;
}  // namespace morvalet::dsp
