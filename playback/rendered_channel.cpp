/*
 * Holds one channel of float samples in an anonymous private mapping sized in whole pages. zeroed
 * makes the first mapping, and lengthen grows it in place or with mremap, zeroing only the samples
 * that may hold old data. shorten only lowers the size, keeping the pages for a later lengthen.
 * size_ counts samples and mapped_ counts bytes, with size_ times four never above mapped_. Moves
 * hand the mapping over and leave the source empty; release unmaps it.
 */
#include "playback/rendered_channel.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "base/fresh_pages.hpp"

namespace morvalet::offline {

namespace {

// The bytes of whole pages that hold `frames` samples, or 0 when that many
// bytes cannot even be counted.
std::size_t bytes_for(std::size_t frames) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Leaves room for rounding up by a page: with 4096-byte pages, 5000 frames are 20000 bytes,
    // rounded up to 20480.
    const std::size_t largest = std::numeric_limits<std::size_t>::max() - page;
    // Dividing instead of multiplying tests for overflow before it can happen; 0 marks the failure
    // because neither caller asks for zero frames here.
    if (frames > largest / sizeof(float)) return 0;
    const std::size_t bytes = frames * sizeof(float);
    return (bytes + page - 1) / page * page;
}

}  // namespace

RenderedChannel::RenderedChannel(RenderedChannel&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

RenderedChannel& RenderedChannel::operator=(RenderedChannel&& other) noexcept {
    // Guards against self-move, which would otherwise unmap the very pages it is about to keep.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

RenderedChannel::~RenderedChannel() { release(); }

void RenderedChannel::release() {
    // A default or moved-from channel has no mapping to unmap; resetting all three fields makes a
    // second release harmless.
    if (data_) ::munmap(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

base::Result<RenderedChannel, int> RenderedChannel::zeroed(std::size_t frames) {
    RenderedChannel channel;
    // No frames means no mapping at all: data_ stays null and a later lengthen maps fresh pages.
    if (frames == 0) return channel;
    const std::size_t bytes = bytes_for(frames);
    if (bytes == 0) return base::fail(ENOMEM);
    // Anonymous pages read as zero, so the silence needs no writing.
    void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return base::fail(errno);
    base::prefer_large_pages(pages, bytes);
    channel.data_ = static_cast<float*>(pages);
    channel.size_ = frames;
    channel.mapped_ = bytes;
    return channel;
}

void RenderedChannel::shorten(std::size_t frames) { size_ = std::min(size_, frames); }

base::Status<int> RenderedChannel::lengthen(std::size_t frames) {
    if (frames <= size_) return {};
    const std::size_t capacity = mapped_ / sizeof(float);
    if (frames > capacity) {
        const std::size_t bytes = bytes_for(frames);
        if (bytes == 0) return base::fail(ENOMEM);
        // mremap may move the pages but keeps their contents. On failure the old mapping stays, so
        // data_ and mapped_ are left as they were. A channel without pages gets a fresh mapping
        // instead.
        void* pages = data_ ? ::mremap(data_, mapped_, bytes, MREMAP_MAYMOVE)
                            : ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) return base::fail(errno);
        data_ = static_cast<float*>(pages);
        mapped_ = bytes;
    }
    // Samples a shortening left behind are silenced; pages the mapping just
    // gained are zero already.
    std::memset(data_ + size_, 0, (std::min(frames, capacity) - size_) * sizeof(float));
    size_ = frames;
    return {};
}

}  // namespace morvalet::offline
