#include "platform/ring/channel.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace morvalet::ring {
namespace {

using namespace std::chrono_literals;

TEST(Channel, DeliversInOrderAndClosesOnlyAfterTheLastSenderAndWhatItSent) {
    auto [sender, receiver] = make_channel<std::unique_ptr<int>>();
    Sender<std::unique_ptr<int>> second = sender;
    EXPECT_TRUE(sender.send(std::make_unique<int>(1)));
    EXPECT_TRUE(second.send(std::make_unique<int>(2)));
    EXPECT_TRUE(sender.send(std::make_unique<int>(3)));
    sender = Sender<std::unique_ptr<int>>();
    EXPECT_EQ(receiver.waiting(), 3u);
    EXPECT_EQ(**receiver.try_receive(), 1);
    second = Sender<std::unique_ptr<int>>();
    // Closed, but what was sent before still arrives first.
    EXPECT_EQ(**receiver.receive(), 2);
    EXPECT_EQ(**receiver.receive_within(1h), 3);
    EXPECT_EQ(receiver.try_receive().error(), ReceiveError::closed);
    EXPECT_EQ(receiver.receive().error(), ReceiveError::closed);
}

TEST(Channel, SendFailsOnceTheReceiverIsGoneAndWhatWaitedIsDropped) {
    auto [sender, receiver] = make_channel<std::shared_ptr<int>>();
    auto value = std::make_shared<int>(5);
    EXPECT_TRUE(sender.send(value));
    EXPECT_EQ(value.use_count(), 2);
    receiver = Receiver<std::shared_ptr<int>>();
    EXPECT_EQ(value.use_count(), 1);
    EXPECT_FALSE(sender.send(value));
    EXPECT_EQ(value.use_count(), 1);
}

// A job's result may carry a sender of the very channel it goes to (the
// feeder hands its own sender to every job): dropping such values must not
// take the channel's lock twice.
TEST(Channel, ValuesHoldingASenderOfTheirOwnChannelCanBeDropped) {
    struct Job {
        Sender<Job> reply_to;
    };
    auto [sender, receiver] = make_channel<Job>();
    EXPECT_TRUE(sender.send(Job{sender}));
    EXPECT_TRUE(sender.send(Job{sender}));
    { auto taken = receiver.try_receive(); }
    receiver = Receiver<Job>();
    EXPECT_FALSE(sender.send(Job{}));
}

TEST(Channel, WaitsUntilTheDeadlineOrWithoutOne) {
    auto [sender, receiver] = make_channel<int>();
    const auto start = Clock::now();
    EXPECT_EQ(receiver.receive_until(start + 20ms).error(), ReceiveError::nothing_waiting);
    EXPECT_GE(Clock::now() - start, 20ms);
    EXPECT_EQ(receiver.receive_within(-1s).error(), ReceiveError::nothing_waiting);

    // A deadline already past still takes what waits.
    ASSERT_TRUE(sender.send(4));
    EXPECT_EQ(receiver.receive_until(start).value(), 4);

    // A wait too long for the clock is a wait without a limit: it ends with
    // the value, not at once with nothing.
    std::thread later([sender = sender] { std::this_thread::sleep_for(20ms); (void)sender.send(9); });
    EXPECT_EQ(receiver.receive_within(Clock::duration::max()).value(), 9);
    later.join();
    // And it also ends when the channel closes.
    std::thread closing([sender = std::move(sender)]() mutable {
        std::this_thread::sleep_for(10ms);
        sender = Sender<int>();
    });
    EXPECT_EQ(receiver.receive_within(Clock::duration::max()).error(), ReceiveError::closed);
    closing.join();
}

TEST(Channel, DeadlinePastTheClockIsNone) {
    const auto now = Clock::now();
    EXPECT_EQ(deadline_after(now, 50ms), now + 50ms);
    EXPECT_EQ(deadline_after(now, -5ms), now);
    EXPECT_EQ(deadline_after(now, Clock::duration::max()), std::nullopt);
    const auto headroom = Clock::duration::max() - now.time_since_epoch();
    EXPECT_EQ(deadline_after(now, headroom), Clock::time_point::max());
    EXPECT_EQ(deadline_after(now, headroom + 1ns), std::nullopt);
}

TEST(Channel, ManySendersOnThreadsKeepTheirOwnOrder) {
    constexpr int senders = 4, each = 20'000;
    struct Value {
        int sender;
        int sequence;
    };
    auto [sender, receiver] = make_channel<Value>();
    std::vector<std::thread> threads;
    for (int s = 0; s < senders; ++s) {
        threads.emplace_back([s, copy = sender] {
            for (int i = 0; i < each; ++i) (void)copy.send(Value{s, i});
        });
    }
    sender = Sender<Value>();
    std::vector<int> next(senders, 0);
    int wrong = 0, total = 0;
    for (;;) {
        auto value = receiver.receive_within(5s);
        if (!value) {
            EXPECT_EQ(value.error(), ReceiveError::closed);
            break;
        }
        if (value->sequence != next[value->sender]++) ++wrong;
        ++total;
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(total, senders * each);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace morvalet::ring
