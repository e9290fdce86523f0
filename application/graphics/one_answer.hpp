#pragma once
// A channel that carries one answer from a job thread to the main thread,
// which only ever looks without waiting. A job whose sending end goes
// without an answer shows as gone.
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace morvalet::graphics {

template <class T>
class OneAnswer {
public:
    enum class State { Waiting, Answered, Gone };

    // The sending end: answer once; dropping it unanswered marks the
    // channel gone.
    class Sender {
    public:
        explicit Sender(std::shared_ptr<OneAnswer> channel) : channel_(std::move(channel)) {}
        Sender(Sender&&) noexcept = default;
        Sender& operator=(Sender&&) noexcept = default;
        Sender(const Sender&) = delete;
        Sender& operator=(const Sender&) = delete;
        ~Sender() {
            if (!channel_) return;
            std::lock_guard lock(channel_->lock_);
            channel_->sender_gone_ = true;
        }
        void send(T value) {
            if (!channel_) return;
            {
                std::lock_guard lock(channel_->lock_);
                channel_->value_ = std::move(value);
                channel_->sender_gone_ = true;
            }
            channel_.reset();
        }

    private:
        std::shared_ptr<OneAnswer> channel_;
    };

    // The answer when there is one (taken out), else whether the job is
    // still at work.
    State try_take(std::optional<T>& into) {
        std::lock_guard lock(lock_);
        if (value_) {
            into = std::move(value_);
            value_.reset();
            return State::Answered;
        }
        return sender_gone_ ? State::Gone : State::Waiting;
    }

private:
    std::mutex lock_;
    std::optional<T> value_;
    bool sender_gone_ = false;
};

}  // namespace morvalet::graphics
