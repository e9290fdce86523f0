#pragma once
// The channel of a background job that answers once: the job's thread owns
// the sending end, the studio looks into the receiving end without waiting
// and learns when the thread has gone without answering.
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace morvalet::announcements {

template <class T>
class OneMessage {
    struct Slot {
        std::mutex lock;
        std::optional<T> message;
        bool sender_gone = false;
    };

public:
    class Sender {
    public:
        explicit Sender(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}
        Sender(Sender&&) noexcept = default;
        Sender& operator=(Sender&&) noexcept = default;
        ~Sender() {
            if (!slot_) return;
            const std::lock_guard guard(slot_->lock);
            slot_->sender_gone = true;
        }
        // Only the first message counts.
        void send(T message) {
            const std::lock_guard guard(slot_->lock);
            if (!slot_->message) slot_->message = std::move(message);
        }

    private:
        std::shared_ptr<Slot> slot_;
    };

    enum class Look { nothing_yet, message, gone };

    class Receiver {
    public:
        explicit Receiver(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}
        // The message once it came; `gone` when the sender ended without one.
        std::pair<Look, std::optional<T>> look() {
            const std::lock_guard guard(slot_->lock);
            if (slot_->message) return {Look::message, std::exchange(slot_->message, std::nullopt)};
            return {slot_->sender_gone ? Look::gone : Look::nothing_yet, std::nullopt};
        }

    private:
        std::shared_ptr<Slot> slot_;
    };

    static std::pair<Sender, Receiver> make() {
        auto slot = std::make_shared<Slot>();
        return {Sender(slot), Receiver(slot)};
    }
};

}  // namespace morvalet::announcements
