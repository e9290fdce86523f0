#pragma once
// The locked mailboxes the feeder shares with the studio: lists the feeder
// appends to and the studio empties once per pass of its main loop, and
// records the feeder replaces and the studio reads. Each lock is held only
// for the moment of one append, replacement or take.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace morvalet::feeder {

template <class T>
class SharedList {
public:
    void append(T item) {
        std::lock_guard guard(lock_);
        items_.push_back(std::move(item));
    }
    // All of `items` under one lock, in their order.
    void append_all(std::vector<T> items) {
        std::lock_guard guard(lock_);
        for (T& item : items) items_.push_back(std::move(item));
    }
    // Everything appended since the last take; the list is left empty.
    std::vector<T> take() {
        std::lock_guard guard(lock_);
        return std::exchange(items_, {});
    }

private:
    std::mutex lock_;
    std::vector<T> items_;
};

template <class T>
class SharedValue {
public:
    void replace(T value) {
        T old;
        {
            std::lock_guard guard(lock_);
            old = std::exchange(value_, std::move(value));
        }
    }
    T read() const {
        std::lock_guard guard(lock_);
        return value_;
    }
    // Changes the value in place under the lock.
    void update(const std::function<void(T&)>& change) {
        std::lock_guard guard(lock_);
        change(value_);
    }

private:
    mutable std::mutex lock_;
    T value_{};
};

template <class T>
using SharedListHandle = std::shared_ptr<SharedList<T>>;
template <class T>
using SharedValueHandle = std::shared_ptr<SharedValue<T>>;

}  // namespace morvalet::feeder
