#include "dsp/delay_line.hpp"

#include <algorithm>

#include "base/panic.hpp"

namespace morvalet::delay {

DelayLine::DelayLine(std::size_t delay) : delay_(delay) {
    if (delay == static_cast<std::size_t>(-1)) base::panic("delay line longer than memory");
    buffer_.assign(delay + 1, 0.0f);
}

void DelayLine::push_block(std::span<const float> source, std::span<float> destination) noexcept {
    const std::size_t n = std::min(source.size(), destination.size());
    const std::size_t capacity = buffer_.size();
    // The read position trails the write position by `delay` places; both
    // advance together, so each wraps on its own instead of taking a modulo
    // per sample.
    std::size_t read = write_ + capacity - delay_;
    if (read >= capacity) read -= capacity;
    float* buffer = buffer_.data();
    for (std::size_t i = 0; i < n; ++i) {
        buffer[write_] = source[i];
        destination[i] = buffer[read];
        if (++write_ == capacity) write_ = 0;
        if (++read == capacity) read = 0;
    }
}

void DelayLine::clear() noexcept {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    write_ = 0;
}

}  // namespace morvalet::delay
