#pragma once
// One channel of a rendered song, held in pages mapped for it alone. A song
// can be hours long, so the memory is asked of the system in one step that
// may fail (and says so) instead of ending the program, and its pages stay
// untouched zeros until the render writes them.
#include <cstddef>
#include <span>

#include "base/result.hpp"

namespace morvalet::offline {

class RenderedChannel {
public:
    RenderedChannel() = default;
    RenderedChannel(RenderedChannel&& other) noexcept;
    RenderedChannel& operator=(RenderedChannel&& other) noexcept;
    RenderedChannel(const RenderedChannel&) = delete;
    RenderedChannel& operator=(const RenderedChannel&) = delete;
    ~RenderedChannel();

    // `frames` samples of silence, or the errno of the failed request.
    static base::Result<RenderedChannel, int> zeroed(std::size_t frames);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    float* data() { return data_; }
    const float* data() const { return data_; }
    float& operator[](std::size_t i) { return data_[i]; }
    float operator[](std::size_t i) const { return data_[i]; }
    float* begin() { return data_; }
    float* end() { return data_ + size_; }
    const float* begin() const { return data_; }
    const float* end() const { return data_ + size_; }
    std::span<float> samples() { return {data_, size_}; }
    std::span<const float> samples() const { return {data_, size_}; }

    // Keeps the first `frames` samples (no more than there are).
    void shorten(std::size_t frames);
    // Adds silence up to `frames`; gives the errno when the memory is refused,
    // leaving the channel as it was.
    base::Status<int> lengthen(std::size_t frames);

private:
    void release();

    float* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;  // bytes, whole pages
};

}  // namespace morvalet::offline
