#pragma once
// The single-producer single-consumer ring that joins the studio, the feeder
// and the audio thread. Its capacity is fixed at creation and nothing is
// allocated or freed afterwards by pushing, popping or skipping, so either
// end may live on the audio thread. Elements are move-only values (engine
// messages, disposals, ring ends, sample pairs) kept in place inside the
// ring's own storage.
//
// Each end is owned by exactly one thread at a time; ends are moved between
// threads, never shared. Each end can tell when the other has been dropped.
// The storage, with any elements still waiting in it, is destroyed by
// whichever end is dropped last, so an end the audio thread lets go must be
// handed back to another thread rather than dropped there.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/panic.hpp"

namespace morvalet::ring {

namespace detail {

// Apart from each other so the two threads do not write the same cache line.
inline constexpr std::size_t line_size = 128;

template <class T>
class RingStorage {
public:
    explicit RingStorage(std::size_t capacity)
        : capacity_(capacity), slots_(std::make_unique<Slot[]>(capacity)) {}
    RingStorage(const RingStorage&) = delete;
    RingStorage& operator=(const RingStorage&) = delete;
    ~RingStorage() {
        const std::uint64_t end = written_.load(std::memory_order_acquire);
        for (std::uint64_t at = read_.load(std::memory_order_acquire); at != end; ++at) element(at)->~T();
    }

    std::size_t capacity() const { return capacity_; }
    T* element(std::uint64_t count) {
        return std::launder(reinterpret_cast<T*>(slots_[static_cast<std::size_t>(count % capacity_)].bytes));
    }

    // Elements pushed and popped so far. A 64-bit count never wraps in the
    // life of a program (a push per nanosecond takes 584 years), so
    // `written - read` is always the number waiting, 0 to capacity.
    alignas(line_size) std::atomic<std::uint64_t> written_{0};
    alignas(line_size) std::atomic<std::uint64_t> read_{0};
    alignas(line_size) std::atomic<bool> producer_gone_{false};
    std::atomic<bool> consumer_gone_{false};

private:
    struct Slot {
        alignas(T) std::byte bytes[sizeof(T)];
    };
    std::size_t capacity_;
    std::unique_ptr<Slot[]> slots_;
};

}  // namespace detail

template <class T>
class Producer;
template <class T>
class Consumer;

template <class T>
std::pair<Producer<T>, Consumer<T>> make_ring(std::size_t capacity);

// The writing end. A moved-from end holds nothing and may only be dropped or
// assigned to.
template <class T>
class Producer {
public:
    Producer() = default;
    Producer(Producer&& other) noexcept = default;
    Producer& operator=(Producer&& other) noexcept {
        if (this != &other) {
            leave();
            storage_ = std::move(other.storage_);
            known_read_ = other.known_read_;
        }
        return *this;
    }
    ~Producer() { leave(); }

    // Moves `value` into the ring. When the ring is full nothing is moved
    // and the caller still holds the value (to keep it for a later try).
    bool try_push(T&& value) noexcept(std::is_nothrow_move_constructible_v<T>) {
        const std::uint64_t written = storage_->written_.load(std::memory_order_relaxed);
        if (!has_room(written)) return false;
        ::new (static_cast<void*>(storage_->element(written))) T(std::move(value));
        storage_->written_.store(written + 1, std::memory_order_release);
        return true;
    }

    // Free places the consumer has left; only grows until the next push.
    std::size_t room() const {
        const std::uint64_t written = storage_->written_.load(std::memory_order_relaxed);
        const std::uint64_t read = storage_->read_.load(std::memory_order_acquire);
        return storage_->capacity() - static_cast<std::size_t>(written - read);
    }
    std::size_t capacity() const { return storage_->capacity(); }
    bool consumer_gone() const { return storage_->consumer_gone_.load(std::memory_order_acquire); }
    explicit operator bool() const { return storage_ != nullptr; }

private:
    friend std::pair<Producer<T>, Consumer<T>> make_ring<T>(std::size_t);
    explicit Producer(std::shared_ptr<detail::RingStorage<T>> storage) : storage_(std::move(storage)) {}

    bool has_room(std::uint64_t written) {
        // The consumer's count is read again only when the one seen last
        // says the ring is full, which keeps its cache line quiet.
        if (written - known_read_ < storage_->capacity()) return true;
        known_read_ = storage_->read_.load(std::memory_order_acquire);
        return written - known_read_ < storage_->capacity();
    }
    void leave() noexcept {
        if (storage_) storage_->producer_gone_.store(true, std::memory_order_release);
        storage_.reset();
    }

    std::shared_ptr<detail::RingStorage<T>> storage_;
    std::uint64_t known_read_ = 0;
};

// The reading end. A moved-from end holds nothing and may only be dropped or
// assigned to.
template <class T>
class Consumer {
public:
    Consumer() = default;
    Consumer(Consumer&& other) noexcept = default;
    Consumer& operator=(Consumer&& other) noexcept {
        if (this != &other) {
            leave();
            storage_ = std::move(other.storage_);
            known_written_ = other.known_written_;
        }
        return *this;
    }
    ~Consumer() { leave(); }

    // The oldest waiting element, or none when the ring is empty.
    std::optional<T> try_pop() noexcept(std::is_nothrow_move_constructible_v<T>) {
        const std::uint64_t read = storage_->read_.load(std::memory_order_relaxed);
        if (!has_waiting(read)) return std::nullopt;
        T* element = storage_->element(read);
        std::optional<T> value(std::in_place, std::move(*element));
        element->~T();
        storage_->read_.store(read + 1, std::memory_order_release);
        return value;
    }

    // Destroys up to `count` of the oldest waiting elements, here, and gives
    // how many there were. Used to keep only the newest of a burst.
    std::size_t skip(std::size_t count) noexcept {
        const std::uint64_t read = storage_->read_.load(std::memory_order_relaxed);
        const std::size_t taken = std::min(count, waiting());
        for (std::uint64_t at = read; at != read + taken; ++at) storage_->element(at)->~T();
        storage_->read_.store(read + taken, std::memory_order_release);
        return taken;
    }

    // Elements waiting now; more may arrive at any moment.
    std::size_t waiting() const {
        const std::uint64_t read = storage_->read_.load(std::memory_order_relaxed);
        return static_cast<std::size_t>(storage_->written_.load(std::memory_order_acquire) - read);
    }
    std::size_t capacity() const { return storage_->capacity(); }
    // True once the producer was dropped; what it pushed before stays to be
    // popped, so "gone and empty" means nothing more will come.
    bool producer_gone() const { return storage_->producer_gone_.load(std::memory_order_acquire); }
    explicit operator bool() const { return storage_ != nullptr; }

private:
    friend std::pair<Producer<T>, Consumer<T>> make_ring<T>(std::size_t);
    explicit Consumer(std::shared_ptr<detail::RingStorage<T>> storage) : storage_(std::move(storage)) {}

    bool has_waiting(std::uint64_t read) {
        // As on the other end: the producer's count is read again only
        // when the one seen last says the ring is empty.
        if (known_written_ > read) return true;
        known_written_ = storage_->written_.load(std::memory_order_acquire);
        return known_written_ > read;
    }
    void leave() noexcept {
        if (storage_) storage_->consumer_gone_.store(true, std::memory_order_release);
        storage_.reset();
    }

    std::shared_ptr<detail::RingStorage<T>> storage_;
    std::uint64_t known_written_ = 0;
};

// A ring with room for `capacity` elements (at least 1), and its two ends.
// All of its memory is taken here.
template <class T>
std::pair<Producer<T>, Consumer<T>> make_ring(std::size_t capacity) {
    static_assert(std::is_nothrow_destructible_v<T>);
    if (capacity == 0) capacity = 1;
    if (capacity > SIZE_MAX / sizeof(T)) base::panic("ring capacity overflowed");
    auto storage = std::make_shared<detail::RingStorage<T>>(capacity);
    return {Producer<T>(storage), Consumer<T>(std::move(storage))};
}

}  // namespace morvalet::ring
