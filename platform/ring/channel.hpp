#pragma once
// The channel between threads that may wait: unbounded, first in first out,
// any number of senders and one receiver. It closes when its last sender is
// dropped; what was sent before still reaches the receiver. Sending and
// receiving take a lock and may allocate, so the audio thread never uses a
// channel (it has the rings).
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "base/result.hpp"

namespace morvalet::ring {

using Clock = std::chrono::steady_clock;

// Why nothing was received.
enum class ReceiveError {
    nothing_waiting,  // empty now, or still empty at the deadline
    closed,           // empty, and every sender is gone
};
std::string_view describe(ReceiveError error);

template <class T>
using Received = base::Result<T, ReceiveError>;

// `now` plus `wait`, or none when that instant lies beyond what the clock
// can hold (a wait that long is a wait without a limit). A negative wait
// gives `now`.
std::optional<Clock::time_point> deadline_after(Clock::time_point now, Clock::duration wait);

namespace detail {

template <class T>
struct ChannelState {
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<T> waiting;
    std::size_t senders = 1;
    bool receiver_gone = false;
};

}  // namespace detail

template <class T>
class Sender;
template <class T>
class Receiver;

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel();

// A sending end; copies are further senders of the same channel. A
// moved-from sender holds nothing and may only be dropped or assigned to.
template <class T>
class Sender {
public:
    Sender() = default;
    Sender(const Sender& other) : state_(other.state_) {
        if (state_) {
            std::lock_guard guard(state_->lock);
            ++state_->senders;
        }
    }
    Sender(Sender&& other) noexcept = default;
    Sender& operator=(Sender other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Sender() { leave(); }

    // False when the receiver is gone; the value is then dropped here.
    bool send(T value) const {
        {
            std::lock_guard guard(state_->lock);
            if (state_->receiver_gone) return false;
            state_->waiting.push_back(std::move(value));
        }
        state_->arrived.notify_one();
        return true;
    }

    explicit operator bool() const { return state_ != nullptr; }

private:
    friend std::pair<Sender<T>, Receiver<T>> make_channel<T>();
    explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}

    void leave() noexcept {
        if (!state_) return;
        bool last = false;
        {
            std::lock_guard guard(state_->lock);
            last = --state_->senders == 0;
        }
        if (last) state_->arrived.notify_all();
        state_.reset();
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

// The receiving end. Dropping it makes every later send fail and drops what
// was still waiting.
template <class T>
class Receiver {
public:
    Receiver() = default;
    Receiver(Receiver&& other) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept {
        if (this != &other) {
            leave();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~Receiver() { leave(); }

    // The oldest value, waiting as long as it takes; fails only when closed.
    Received<T> receive() { return receive_until(std::nullopt); }

    // The oldest value without waiting.
    Received<T> try_receive() {
        std::lock_guard guard(state_->lock);
        return take();
    }

    // The oldest value, waiting until `deadline` of the monotonic clock at
    // the latest; none means no limit.
    Received<T> receive_until(std::optional<Clock::time_point> deadline) {
        std::unique_lock guard(state_->lock);
        const auto ready = [&] { return !state_->waiting.empty() || state_->senders == 0; };
        if (deadline) {
            state_->arrived.wait_until(guard, *deadline, ready);
        } else {
            state_->arrived.wait(guard, ready);
        }
        return take();
    }

    // The same with the deadline one `wait` after now.
    Received<T> receive_within(Clock::duration wait) { return receive_until(deadline_after(Clock::now(), wait)); }

    // Values sent and not yet received.
    std::size_t waiting() const {
        std::lock_guard guard(state_->lock);
        return state_->waiting.size();
    }

    explicit operator bool() const { return state_ != nullptr; }

private:
    friend std::pair<Sender<T>, Receiver<T>> make_channel<T>();
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}

    // Called with the lock held.
    Received<T> take() {
        if (!state_->waiting.empty()) {
            T value = std::move(state_->waiting.front());
            state_->waiting.pop_front();
            return value;
        }
        return base::fail(state_->senders == 0 ? ReceiveError::closed : ReceiveError::nothing_waiting);
    }

    void leave() noexcept {
        if (!state_) return;
        std::deque<T> dropped;
        {
            std::lock_guard guard(state_->lock);
            state_->receiver_gone = true;
            dropped.swap(state_->waiting);
        }
        // The values are destroyed outside the lock: a value may itself hold
        // a sender of this channel.
        state_.reset();
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto state = std::make_shared<detail::ChannelState<T>>();
    return {Sender<T>(state), Receiver<T>(std::move(state))};
}

}  // namespace morvalet::ring
