// Kernels run on the audio thread: once built, nothing they do there may
// allocate. A counting global operator new watches every path of the frame.
#include <gtest/gtest.h>

#include <vector>

#include "base/allocation_counter_for_tests.hpp"

#include "devices/blueprint.hpp"
#include "devices/drum_kit_blueprint.hpp"
#include "devices/built_effects_for_tests.hpp"
#include "devices/kernels_for_tests.hpp"
#include "devices/reverb_blueprint.hpp"
#include "devices/sampler_blueprint.hpp"
#include "devices/samples_for_tests.hpp"
#include "devices/synth_blueprint.hpp"

using morvalet::base::testing::AllocationScope;
using morvalet::base::testing::no_allocations;

namespace morvalet::devices {
namespace {

// Three kernels are built before the scope opens: one straight from the gain blueprint, one
// instantiated from it with a single setting (2.0, 1), and one from the bare blueprint. Only the
// calls made on them afterwards are counted. Building is kept outside because it allocates, as the
// last check shows.
TEST(AudioThreadAllocations, KernelOperationsAllocateNothing) {
    const SharedBlueprint blueprint = make_effect_blueprint<testing::GainKernel>();
    const SharedBlueprint bare_blueprint = std::make_shared<const testing::BareBlueprint>();
    std::unique_ptr<Kernel> old_kernel = blueprint->build(48000, 256);
    std::unique_ptr<Kernel> kernel = instantiate({{{KernelValue::of_number(2.0), 1}}, blueprint}, 48000, 256);
    std::unique_ptr<Kernel> bare = bare_blueprint->build(48000, 256);
    // The buffers hold the 256 samples the kernels were built for. Each block below is a prefix of
    // them, so no call is longer than that.
    std::vector<float> left(256, 0.5f), right(256, -0.5f);
    // Four default events are created here, outside the scope, so each process call has events to
    // walk without any being made in the counted region.
    std::vector<TimedNoteEvent> events(4);
    EventContext context;
    context.sample_rate = 48000;
    std::uint64_t visited = 0;

    // The counted region starts here. The build near the end of the test still falls in the same
    // scope, which lets allocations() show that the counter really counts.
    AllocationScope scope;
    for (Kernel* k : {old_kernel.get(), kernel.get(), bare.get()}) {
        // Block lengths run from a single sample up to the full 256, including the uneven 17, and
        // every kernel goes through each of them.
        for (std::size_t size : {1u, 17u, 32u, 256u}) {
            // The sidechain is always the full 256-sample buffers, even when the main block is a
            // shorter prefix of the same memory.
            ProcessContext process{std::span(left).first(size), std::span(right).first(size), events, context,
                                   Sidechain{left, right}};
            k->process(process);
        }
        (void)k->set_parameter(1, KernelValue::of_number(0.5));
        (void)k->set_parameter(4, KernelValue::of_number(std::numeric_limits<double>::quiet_NaN()));
        (void)k->meter();
        (void)k->latency();
        (void)k->reported_time();
        // The note is started after the blocks, so for_each_sounding_note and reset both run with
        // a note played on each kernel.
        k->note_event(NoteEvent::note_on(6000, 0.8f), context);
        k->for_each_sounding_note([&](std::uint64_t id, double) { visited += id; });
        k->reset();
    }
    // take_over succeeds from a kernel of the same blueprint and fails from the bare one. Both
    // outcomes happen inside the scope, so neither may allocate.
    EXPECT_TRUE(kernel->take_over(*old_kernel));
    EXPECT_FALSE(kernel->take_over(*bare));
    (void)context.take_note_id();
    (void)context.next_noise();
    // This check comes before the build below, so it covers only the kernel calls above.
    EXPECT_EQ(scope.count(), no_allocations);

    // The counter does see allocations: building a kernel allocates.
    std::unique_ptr<Kernel> another = blueprint->build(48000, 256);
    // If the build just above did not register, a counter that never counts would let every check
    // in this file pass.
    EXPECT_GT(scope.allocations(), 0);
}

// Two kernels come from one planned device, so take_over has a matching source. The bare kernel
// supplies a mismatched one.
TEST(AudioThreadAllocations, SynthPlayingAllocatesNothing) {
    const PlannedDevice device = new_synth_device({1200.0, 0.0, 0.1, 0.05, 0.7f, 2400, 0.5f, 12, 1.0f, 0});
    std::unique_ptr<Kernel> old_kernel = instantiate(device, 48000, 256);
    std::unique_ptr<Kernel> kernel = instantiate(device, 48000, 256);
    std::unique_ptr<Kernel> bare = testing::BareBlueprint().build(48000, 256);
    std::vector<float> left(256, 0.0f), right(256, 0.0f);
    std::vector<TimedNoteEvent> events;
    // There are 24 note-ons at offsets 0, 10, up to 230, all inside a 256 block. They carry 100 to
    // 123 in their third field, with pitches 4000 to 6300 in steps of 100. Every third one (i = 0,
    // 3, 6 …) carries the optional 40; the rest carry none.
    for (std::uint64_t i = 0; i < 24; ++i)  // more notes than voices: some are taken over
        events.push_back({i % 3 == 0 ? std::optional<std::uint32_t>(40) : std::nullopt, i * 10, 100 + i, 4.0, 0,
                          static_cast<std::int32_t>(4000 + 100 * i), 0.8f, TimedNoteEventKind::note_on});
    // The note-off at offset 250 carries 101 in the field where the note-ons carry 100 + i,
    // matching the second note-on (i = 1).
    events.push_back({std::nullopt, 250, 101, 4.0, 0, 0, 0.0f, TimedNoteEventKind::note_off});
    // end_all_sequenced sits at 255, the last sample of a full block. It is held back from the
    // first process call below.
    events.push_back({std::nullopt, 255, 0, 4.0, 0, 0, 0.0f, TimedNoteEventKind::end_all_sequenced});
    EventContext context;
    context.sample_rate = 48000;
    std::uint64_t visited = 0;

    AllocationScope scope;
    for (Kernel* k : {old_kernel.get(), kernel.get()}) {
        // Each kernel runs the same sequence: the pedal goes down, live notes are played and one
        // is released, the pitch is bent, blocks are processed, and then the pedal, the sequenced
        // notes and the live notes are all let go.
        k->note_event(NoteEvent::sustain_pedal(true), context);
        // 6000 is played twice while the pedal is down, so a repeated live pitch is among the
        // calls counted.
        for (std::int32_t pitch : {6000, 6400, 6700, 6000}) k->note_event(NoteEvent::note_on(pitch, 0.9f), context);
        k->note_event(NoteEvent::note_off(6400), context);
        k->note_event(NoteEvent::pitch_bend(7.0f), context);
        for (std::size_t size : {1u, 17u, 32u, 256u}) {
            // The last event ends every sequenced note; it comes after the visit.
            const std::span<const TimedNoteEvent> all(events);
            ProcessContext process{std::span(left).first(size), std::span(right).first(size),
                                   all.first(all.size() - 1), context, std::nullopt};
            k->process(process);
            // The visit falls between the two calls, before the ending event, so sounding notes
            // are still there. The visited check at the end depends on this.
            k->for_each_sounding_note([&](std::uint64_t id, double) { visited += id; });
            // The same context is processed again with only the final event, over the same
            // buffers.
            process.events = all.last(1);
            k->process(process);
        }
        k->note_event(NoteEvent::sustain_pedal(false), context);
        k->note_event(NoteEvent::end_sequenced_notes(), context);
        k->note_event(NoteEvent::all_live_notes_off(), context);
        (void)k->set_parameter(102, KernelValue::of_number(800.0));
        (void)k->set_parameter(101, KernelValue::of_choice(3));
    }
    EXPECT_TRUE(kernel->take_over(*old_kernel));
    EXPECT_FALSE(kernel->take_over(*bare));
    // reset runs after take_over, still inside the scope.
    kernel->reset();
    EXPECT_EQ(scope.count(), no_allocations);
    // A nonzero sum shows the visiting callback really ran with notes, so that path was covered by
    // the counter.
    EXPECT_GT(visited, 0u);
}

TEST(AudioThreadAllocations, BuiltEffectsAllocateNothingOnceBuilt) {
    // Each built effect gets its own kernels and its own scope. A failure names the effect through
    // debug_text.
    for (const testing::BuiltEffect& effect : testing::built_effects()) {
        // Built on the feeder side, as the engine does.
        std::unique_ptr<Kernel> old_kernel = effect.blueprint->build(48000, 256);
        std::unique_ptr<Kernel> kernel = effect.blueprint->build(48000, 256);
        // A separate gain blueprint supplies a kernel of another blueprint for the failing
        // take_over.
        const SharedBlueprint other_blueprint = make_effect_blueprint<testing::GainKernel>();
        std::unique_ptr<Kernel> other = other_blueprint->build(48000, 256);
        // The buffers are 1000 samples long, past the 256 the kernels were built with, so the last
        // block length can be formed.
        std::vector<float> left(1000, 0.25f), right(1000, -0.5f);
        EventContext context;

        AllocationScope scope;
        // Each change is applied and then followed by an out-of-range value. Parameters are
        // changed only on kernel, not on old_kernel.
        for (const ParameterSetting& s : effect.changes) {
            (void)kernel->set_parameter(s.number, s.value);
            (void)kernel->set_parameter(s.number, KernelValue::of_number(1e9));  // refused
        }
        for (Kernel* k : {old_kernel.get(), kernel.get()}) {
            // Up to max_block, and a call longer than it.
            for (std::size_t size : {1u, 17u, 32u, 256u, 1000u}) {
                ProcessContext process{std::span(left).first(size), std::span(right).first(size), {}, context,
                                       std::nullopt};
                k->process(process);
            }
            (void)k->meter();
            (void)k->latency();
        }
        EXPECT_TRUE(kernel->take_over(*old_kernel));
        EXPECT_FALSE(kernel->take_over(*other));
        // After take_over, the full 1000-sample buffers are processed, then the kernel is reset
        // and processed again. So both a kernel that took state and a freshly reset one handle the
        // over-long call.
        ProcessContext process{left, right, {}, context, std::nullopt};
        kernel->process(process);
        kernel->reset();
        kernel->process(process);
        EXPECT_EQ(scope.count(), no_allocations) << debug_text(*effect.blueprint);
    }
}

TEST(AudioThreadAllocations, DrumKitPlayingAllocatesNothing) {
    // The two settings give 0.3 to 201 and 0.8 to 202. Both are changed again inside the scope.
    const PlannedDevice device{{{KernelValue::of_number(0.3), 201}, {KernelValue::of_number(0.8), 202}},
                               shared_drum_kit_blueprint()};
    std::unique_ptr<Kernel> old_kernel = instantiate(device, 48000, 256);
    std::unique_ptr<Kernel> kernel = instantiate(device, 48000, 256);
    std::unique_ptr<Kernel> bare = testing::BareBlueprint().build(48000, 256);
    std::vector<float> left(256, 0.0f), right(256, 0.0f);
    std::vector<TimedNoteEvent> events;
    // Multiplying by 100 gives 3600, 3800, 3900, 4200, 4600 and 4400, which repeat four times over
    // the 24 hits.
    const std::int32_t keys[] = {36, 38, 39, 42, 46, 44};
    for (std::uint64_t i = 0; i < 24; ++i)  // more hits than voices: some are taken over
        events.push_back({std::nullopt, i * 10, 100 + i, 4.0, 0, keys[i % 6] * 100, 0.8f,
                          TimedNoteEventKind::note_on});
    events.push_back({std::nullopt, 250, 101, 4.0, 0, 0, 0.0f, TimedNoteEventKind::note_off});
    EventContext context;
    context.sample_rate = 48000;

    AllocationScope scope;
    for (Kernel* k : {old_kernel.get(), kernel.get()}) {
        // Three live hits use pitches found among the sequenced keys; 12800 is not among them.
        for (std::int32_t pitch : {4600, 4200, 3600, 12800}) k->note_event(NoteEvent::note_on(pitch, 0.9f), context);
        for (std::size_t size : {1u, 17u, 32u, 256u}) {
            ProcessContext process{std::span(left).first(size), std::span(right).first(size), events, context,
                                   std::nullopt};
            k->process(process);
        }
        (void)k->set_parameter(201, KernelValue::of_number(0.9));
        (void)k->set_parameter(202, KernelValue::of_number(2.0));
    }
    EXPECT_TRUE(kernel->take_over(*old_kernel));
    EXPECT_FALSE(kernel->take_over(*bare));
    kernel->reset();
    EXPECT_EQ(scope.count(), no_allocations);
}

TEST(AudioThreadAllocations, ReverbProcessingAllocatesNothing) {
    const PlannedDevice device = new_reverb_device({2.0, 0.03, 0.5f, 0.7f});
    std::unique_ptr<Kernel> old_kernel = instantiate(device, 48000, 256);
    std::unique_ptr<Kernel> kernel = instantiate(device, 48000, 256);
    std::unique_ptr<Kernel> bare = testing::BareBlueprint().build(48000, 256);
    std::vector<float> left(256, 0.0f), right(256, 0.0f), silence(256, 0.0f);
    EventContext context;
    context.sample_rate = 48000;

    AllocationScope scope;
    for (Kernel* k : {old_kernel.get(), kernel.get()}) {
        for (std::size_t size : {1u, 17u, 32u, 256u}) {
            // Both channels are refilled before every call, so each call starts from the same
            // input whatever the previous one left behind.
            left.assign(left.size(), 0.25f);
            // The right channel is NaN throughout, so handling non-finite input is part of the
            // counted work.
            right.assign(right.size(), std::numeric_limits<float>::quiet_NaN());
            ProcessContext process{std::span(left).first(size), std::span(right).first(size), {}, context,
                                   std::nullopt};
            k->process(process);
        }
        for (std::uint32_t number : {302u, 303u, 304u}) (void)k->set_parameter(number, KernelValue::of_number(0.15));
        (void)k->set_parameter(301, KernelValue::of_number(0.0));
        for (int i = 0; i < 8; ++i) {  // the glide to dry, then the clearing pass
            // One buffer serves as both channels, so it is zeroed again before each pass.
            silence.assign(silence.size(), 0.0f);
            ProcessContext process{silence, silence, {}, context, std::nullopt};
            k->process(process);
        }
        (void)k->set_parameter(301, KernelValue::of_number(1.0));
    }
    EXPECT_TRUE(kernel->take_over(*old_kernel));
    EXPECT_FALSE(kernel->take_over(*bare));
    kernel->reset();
    EXPECT_EQ(scope.count(), no_allocations);
}

TEST(AudioThreadAllocations, SamplerPlayingAllocatesNothingAndKeepsEveryShareCounted) {
    SampledInstrument instrument;
    // The ids 1 to 4 used by the zones, the release zone and the pedal sounds are the ids the
    // sample table is filled with below.
    instrument.zones = {{1, 6000, 0, 6000, 0.0f, 1.0f, 1.0f}, {2, 7000, 6001, 12700, 0.0f, 1.0f, 0.8f}};
    instrument.articulation = {Articulation::Piano{8000}};
    instrument.choke_groups = {{6000, 6200}};
    instrument.release_zones = {{3, 6000, 0, 12700, 0.0f, 1.0f, 1.0f}};
    instrument.pedal_down = {4};
    instrument.pedal_up = {4};
    instrument.release_level = 0.5f;
    instrument.pedal_noise_level = 0.2f;
    const PlannedDevice device = SamplerBlueprint::create(instrument);
    testing::TestSamples samples;
    samples.put(1, testing::steady_recording(4800, 0.5f));
    // Sample 2 goes through as_int16, so playback reads both that form and the plain recordings.
    samples.put(2, testing::as_int16(*testing::steady_recording(96000, 0.25f)));
    samples.put(3, testing::steady_recording(2000, 0.1f));
    samples.put(4, testing::steady_recording(500, 0.1f));
    std::unique_ptr<Kernel> old_kernel = instantiate(device, 48000, 256);
    std::unique_ptr<Kernel> kernel = instantiate(device, 48000, 256);
    std::unique_ptr<Kernel> bare = testing::BareBlueprint().build(48000, 256);
    std::vector<float> left(256, 0.0f), right(256, 0.0f);
    std::vector<TimedNoteEvent> events;
    // There are 120 note-ons two samples apart, at offsets 0 to 238, with pitches 3000 to 11449
    // (3000 + 71 × 119). Every seventh one carries the optional 40.
    for (std::uint64_t i = 0; i < 120; ++i)  // more notes than voices: some are taken over
        events.push_back({i % 7 == 0 ? std::optional<std::uint32_t>(40) : std::nullopt, i * 2, 100 + i, 4.0, 0,
                          static_cast<std::int32_t>(3000 + 71 * i), 0.8f, TimedNoteEventKind::note_on});
    // The note-off at 245 carries 101, matching the second note-on. end_all_sequenced follows at
    // 250.
    events.push_back({std::nullopt, 245, 101, 4.0, 0, 0, 0.0f, TimedNoteEventKind::note_off});
    events.push_back({std::nullopt, 250, 0, 4.0, 0, 0, 0.0f, TimedNoteEventKind::end_all_sequenced});
    EventContext context;
    // The kernels' voices take their recordings from this table. The share counts checked at the
    // end are counted against it.
    context.samples = &samples;
    context.sample_rate = 48000;
    std::uint64_t visited = 0;

    AllocationScope scope;
    for (Kernel* k : {old_kernel.get(), kernel.get()}) {
        k->note_event(NoteEvent::sustain_pedal(true), context);
        // 6000 is played twice while the pedal is down. 9000 is released only after the pedal
        // comes up.
        for (std::int32_t pitch : {6000, 6200, 9000, 6000}) k->note_event(NoteEvent::note_on(pitch, 0.9f), context);
        k->note_event(NoteEvent::note_off(6200), context);
        k->note_event(NoteEvent::pitch_bend(-5.0f), context);
        for (std::size_t size : {1u, 17u, 32u, 256u}) {
            ProcessContext process{std::span(left).first(size), std::span(right).first(size), events, context,
                                   std::nullopt};
            k->process(process);
            k->for_each_sounding_note([&](std::uint64_t id, double) { visited += id; });
        }
        k->note_event(NoteEvent::sustain_pedal(false), context);
        k->note_event(NoteEvent::note_off(9000), context);
        k->note_event(NoteEvent::end_sequenced_notes(), context);
        k->note_event(NoteEvent::all_live_notes_off(), context);
        (void)k->set_parameter(1, KernelValue::of_number(1.0));
    }
    EXPECT_TRUE(kernel->take_over(*old_kernel));
    EXPECT_FALSE(kernel->take_over(*bare));
    // Four more full blocks let the voices taken over go on playing before reset.
    for (int i = 0; i < 4; ++i) {
        ProcessContext process{left, right, {}, context, std::nullopt};
        kernel->process(process);
    }
    kernel->reset();
    // Both kernels are reset before the counts are checked, so neither kernel's voices still hold
    // recordings.
    old_kernel->reset();
    EXPECT_EQ(scope.count(), no_allocations);
    // A nonzero sum shows sampler voices were sounding and visited under the counter.
    EXPECT_GT(visited, 0u);
    // Every voice let go of its shares; the table holds the only ones.
    for (SampleId id : {1u, 2u, 3u, 4u}) EXPECT_EQ(samples.find_shared(id).use_count(), 2) << id;
}

}  // namespace
}  // namespace morvalet::devices
