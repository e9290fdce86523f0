/*
 * Tests the ring that make_ring splits into a Producer end and a Consumer end. The tests cover
 * order and fullness across wrap-around, skipping, how each end notices the other being destroyed,
 * carrying ring ends as elements, the smallest capacity, and a two-thread run that must not
 * allocate. Tracked counts live objects, so a test can see when an element is destroyed and which
 * end destroyed it. The tests judge the ring only by what the ends report (room, waiting,
 * capacity, the gone flags) and by the values that come out.
 */
#include "platform/ring/ring.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "base/allocation_counter_for_tests.hpp"

namespace morvalet::ring {
namespace {

using base::testing::AllocationScope;
using base::testing::no_allocations;

// Counts live copies, so a test sees which end destroyed what.
struct Tracked {
    // Every construction, moves included, adds one to the shared count and every destruction takes
    // one away. Pushing a temporary therefore leaves the count one higher: +1 for the temporary,
    // +1 for the moved copy, -1 when the temporary dies.
    explicit Tracked(int value, int& alive) : value(value), alive(&alive) { ++alive; }
    Tracked(Tracked&& other) noexcept : value(other.value), alive(other.alive) { ++*alive; }
    // Copies are deleted, so this test fails to compile if the ring ever needs to copy an element.
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked() { --*alive; }
    int value;
    int* alive;
};

TEST(Ring, KeepsOrderAcrossTheWrapAndRefusesWhenFull) {
    auto [producer, consumer] = make_ring<std::unique_ptr<int>>(3);
    int next_in = 0, next_out = 0;
    // Uneven bursts move the positions through every slot many times.
    for (int round = 0; round < 20; ++round) {
        // Bursts run 1, 2, 3, 1, 2, 3, ...; over 20 rounds that sends 39 elements through three
        // slots, and every third round fills the ring completely.
        const int burst = 1 + round % 3;
        for (int i = 0; i < burst; ++i) ASSERT_TRUE(producer.try_push(std::make_unique<int>(next_in++)));
        // Each round starts with the ring empty, so waiting equals the burst and room is its
        // complement: for a burst of 2, waiting is 2 and room is 1.
        EXPECT_EQ(consumer.waiting(), static_cast<std::size_t>(burst));
        EXPECT_EQ(producer.room(), static_cast<std::size_t>(3 - burst));
        if (burst == 3) {
            auto refused = std::make_unique<int>(-1);
            // Room is 0 here, so this push must fail.
            EXPECT_FALSE(producer.try_push(std::move(refused)));
            ASSERT_NE(refused, nullptr) << "a refused push must leave the value with the caller";
            EXPECT_EQ(*refused, -1);
        }
        for (int i = 0; i < burst; ++i) {
            auto value = consumer.try_pop();
            ASSERT_TRUE(value.has_value());
            // next_out carries on from the previous round, so this also checks order across rounds
            // and across the wrap.
            EXPECT_EQ(**value, next_out++);
        }
        // After exactly burst pops the ring must be empty again, with all three slots free.
        EXPECT_FALSE(consumer.try_pop().has_value());
        EXPECT_EQ(producer.room(), 3u);
    }
}

TEST(Ring, SkipDropsTheOldestOnTheConsumerSide) {
    int alive = 0;
    auto [producer, consumer] = make_ring<Tracked>(4);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(producer.try_push(Tracked(i, alive)));
    EXPECT_EQ(alive, 4);
    // skip reports how many it dropped and destroys them at once, taking alive from 4 to 1.
    EXPECT_EQ(consumer.skip(3), 3u);
    EXPECT_EQ(alive, 1);
    // Room freed by skipping is usable at once, and the newest is still first.
    ASSERT_TRUE(producer.try_push(Tracked(4, alive)));
    // The popped optional is a temporary, so element 3 is destroyed at the end of this line and
    // only element 4 is left.
    EXPECT_EQ(consumer.try_pop()->value, 3);
    // skip returns the number actually dropped: asking for 10 with one waiting gives 1, and on an
    // empty ring it gives 0.
    EXPECT_EQ(consumer.skip(10), 1u);
    EXPECT_EQ(consumer.skip(1), 0u);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(consumer.try_pop().has_value());
}

TEST(Ring, EachEndSeesTheOtherGoneAndTheLastOneFreesWhatWaits) {
    int alive = 0;
    {
        // Both ends are destroyed at the end of this block; by then only the consumer is left, so
        // it is the last end.
        auto [producer, consumer] = make_ring<Tracked>(4);
        EXPECT_FALSE(consumer.producer_gone());
        ASSERT_TRUE(producer.try_push(Tracked(1, alive)));
        ASSERT_TRUE(producer.try_push(Tracked(2, alive)));
        { Producer<Tracked> dropped = std::move(producer); }
        // What was pushed before the producer went is still there to take.
        EXPECT_TRUE(consumer.producer_gone());
        // Popping 1 leaves element 2 waiting, which is why alive is 1.
        EXPECT_EQ(consumer.try_pop()->value, 1);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0) << "the element left waiting dies with the ring";

    auto [producer, consumer] = make_ring<Tracked>(2);
    ASSERT_TRUE(producer.try_push(Tracked(1, alive)));
    EXPECT_FALSE(producer.consumer_gone());
    // Assigning a default-constructed end releases the old consumer while the producer still holds
    // the ring.
    consumer = Consumer<Tracked>();
    EXPECT_TRUE(producer.consumer_gone());
    EXPECT_EQ(alive, 1) << "the producer still holds the ring";
    // Releasing the last end destroys the element still waiting.
    producer = Producer<Tracked>();
    EXPECT_EQ(alive, 0);
}

TEST(Ring, CarriesRingEndsAsElements) {
    // The monitor hand-over ring moves the consumer end of another ring.
    auto [inner_producer, inner_consumer] = make_ring<int>(2);
    // One slot is enough, because the outer ring carries a single Consumer<int> moved in from the
    // inner ring.
    auto [producer, consumer] = make_ring<Consumer<int>>(1);
    ASSERT_TRUE(producer.try_push(std::move(inner_consumer)));
    // The moved end lives on inside the outer ring, so the inner producer does not yet see its
    // consumer gone.
    EXPECT_FALSE(inner_producer.consumer_gone());
    auto received = consumer.try_pop();
    ASSERT_TRUE(received.has_value());
    ASSERT_TRUE(inner_producer.try_push(7));
    // received holds the handed-over end; popping through it reads a value pushed after the
    // hand-over.
    EXPECT_EQ(received->try_pop(), 7);
    // Destroying the received end is what makes the inner producer see its consumer gone.
    received.reset();
    EXPECT_TRUE(inner_producer.consumer_gone());
}

TEST(Ring, CapacityZeroHoldsOne) {
    auto [producer, consumer] = make_ring<int>(0);
    // A requested capacity of 0 is reported as 1, and a single push fills it.
    EXPECT_EQ(producer.capacity(), 1u);
    EXPECT_TRUE(producer.try_push(1));
    EXPECT_FALSE(producer.try_push(2));
    EXPECT_EQ(consumer.try_pop(), 1);
}

// The engine's messages are 56-byte move-only records.
struct Message {
    // 8 bytes of sequence plus 6 × 8 bytes of payload make up the 56 bytes.
    std::uint64_t sequence = 0;
    std::array<std::uint64_t, 6> payload{};
};

// Both sides run on threads of their own, each with its allocation counter
// armed from its first to its last ring call.
TEST(Ring, TwoThreadsPassEveryElementInOrderWithoutAllocating) {
    constexpr std::uint64_t total = 200'000;
    // 256 slots against 200,000 messages make the positions wrap about 781 times.
    auto [producer, consumer] = make_ring<Message>(256);
    base::testing::AllocationCount produced_count, consumed_count;
    std::uint64_t out_of_order = 0, received = 0, checksum = 0;

    // Each end is moved into its thread's lambda, so each thread owns one end; the counts and
    // tallies are captured by reference and read only after join.
    std::thread producing([&, producer = std::move(producer)]() mutable {
        AllocationScope scope;
        for (std::uint64_t i = 0; i < total;) {
            // The payload is {i, 3i, 0, 0, 0, 0}; the consumer checks payload[1] and sums
            // payload[0].
            Message message{i, {i, i * 3}};
            if (producer.try_push(std::move(message))) {
                ++i;
            } else {
                // On a full ring the producer yields and retries the same i, so no sequence number
                // is skipped.
                std::this_thread::yield();
            }
        }
        produced_count = scope.count();
    });
    std::thread consuming([&, consumer = std::move(consumer)]() mutable {
        AllocationScope scope;
        std::uint64_t expected = 0;
        while (expected < total) {
            // Only this thread removes elements, so at least this many stay available for the loop
            // below; a missing one would still be counted as out of order.
            const std::size_t waiting = consumer.waiting();
            if (waiting == 0) {
                std::this_thread::yield();
                continue;
            }
            for (std::size_t n = 0; n < waiting; ++n) {
                std::optional<Message> message = consumer.try_pop();
                if (!message || message->sequence != expected || message->payload[1] != expected * 3)
                    ++out_of_order;
                checksum += message ? message->payload[0] : 0;
                ++expected;
                ++received;
            }
        }
        consumed_count = scope.count();
    });
    producing.join();
    consuming.join();

    EXPECT_EQ(received, total);
    EXPECT_EQ(out_of_order, 0u);
    // If every message arrives once, the checksum is 0 + 1 + ... + 199,999 = 200,000 × 199,999 / 2
    // = 19,999,900,000.
    EXPECT_EQ(checksum, total * (total - 1) / 2);
    EXPECT_EQ(produced_count, no_allocations);
    EXPECT_EQ(consumed_count, no_allocations);
}

}  // namespace
}  // namespace morvalet::ring
