// Kernels run on the audio thread: once built, nothing they do there may
// allocate. A counting global operator new watches every path of the frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "devices/blueprint.hpp"
#include "devices/kernels_for_tests.hpp"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// g++ cannot see that these frees pair with the malloc above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace morvalet::devices {
namespace {

TEST(AudioThreadAllocations, KernelOperationsAllocateNothing) {
    const SharedBlueprint blueprint = make_effect_blueprint<testing::GainKernel>();
    const SharedBlueprint bare_blueprint = std::make_shared<const testing::BareBlueprint>();
    std::unique_ptr<Kernel> old_kernel = blueprint->build(48000, 256);
    std::unique_ptr<Kernel> kernel = instantiate({{{KernelValue::of_number(2.0), 1}}, blueprint}, 48000, 256);
    std::unique_ptr<Kernel> bare = bare_blueprint->build(48000, 256);
    std::vector<float> left(256, 0.5f), right(256, -0.5f);
    std::vector<TimedNoteEvent> events(4);
    EventContext context;
    context.sample_rate = 48000;
    std::uint64_t visited = 0;

    const long before = allocations.load();
    for (Kernel* k : {old_kernel.get(), kernel.get(), bare.get()}) {
        for (std::size_t size : {1u, 17u, 32u, 256u}) {
            ProcessContext process{std::span(left).first(size), std::span(right).first(size), events, context,
                                   Sidechain{left, right}};
            k->process(process);
        }
        (void)k->set_parameter(1, KernelValue::of_number(0.5));
        (void)k->set_parameter(4, KernelValue::of_number(std::numeric_limits<double>::quiet_NaN()));
        (void)k->meter();
        (void)k->latency();
        (void)k->reported_time();
        k->note_event(NoteEvent::note_on(6000, 0.8f), context);
        k->for_each_sounding_note([&](std::uint64_t id, double) { visited += id; });
        k->reset();
    }
    EXPECT_TRUE(kernel->take_over(*old_kernel));
    EXPECT_FALSE(kernel->take_over(*bare));
    (void)context.take_note_id();
    (void)context.next_noise();
    EXPECT_EQ(allocations.load(), before);

    // The counter does see allocations: building a kernel allocates.
    std::unique_ptr<Kernel> another = blueprint->build(48000, 256);
    EXPECT_GT(allocations.load(), before);
}

}  // namespace
}  // namespace morvalet::devices
