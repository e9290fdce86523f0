/*
 * Tests PluginProcessor against a real shared region, with the host's side of each round played by
 * hand. Fixture builds the region and a LoadedPlugin with three parameters, marks the host as
 * serving and builds the processor over them. A test runs a block through process, reads back what
 * the processor pushed with take_events, then calls serve to copy input frames to output frames
 * and advance the host's position. That order is one round of the exchange. Event times are
 * absolute frame positions, so expected times are counted in blocks. The last tests check the
 * reported host time and a PluginBlueprint built over a bridge started with a host program from
 * the test data.
 */
#include "plugins/processor.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "base/allocation_counter_for_tests.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::processor {
namespace {

namespace words = bridge::region_words;
using devices::KernelValue;
using devices::NoteEvent;
using devices::TimedNoteEvent;
using devices::TimedNoteEventKind;

// Frames in every block the tests run; expected event times and ring positions are multiples of
// it.
constexpr std::size_t block = 256;

// One event as the host reads it back.
struct Seen {
    // The event's frame position, taken from the slot's first word.
    std::uint64_t time;
    std::uint8_t kind;
    // The operand packed into the slot's second word next to the kind: the key for notes, 0 for
    // parameter values and pedal events.
    std::uint32_t key;
    // Raw bits of a double for velocities, bends and parameter values (see bits), 0 for note offs
    // and pedal events.
    std::uint64_t value;
    // The slot's fourth word: the parameter id for values, the note's number for notes, and the
    // pedal state for pedal events.
    std::uint32_t number;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Lets gtest print a Seen when an EXPECT_EQ on event lists fails.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{t " << s.time << " kind " << int(s.kind) << " key " << s.key << " value " << s.value << " number "
               << s.number << "}";
}

// Values travel as the bit pattern of a double, so expectations compare bit patterns; bits(0.5) is
// what a velocity of 0.5 becomes in a slot.
std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// A processor over a real region, with a host side that the test drives by
// hand: it takes the events and copies input frames to output frames.
class Fixture {
public:
    // Zero patience means a block whose host is still behind is late at once. The parameter fields
    // are id, name, module, minimum, maximum, default, stepped, automatable and hidden. Gain (id
    // 9) ranges -60 to 6, Tone (id 2) ranges 0 to 1, and Meter (id 4) is not automatable and is
    // hidden. lookup maps each id to its index in parameters and values. The plug-in latency of 16
    // shows up as block + 16 in latency().
    explicit Fixture(bool instrument, bool sidechain = false, std::chrono::nanoseconds patience = {}) {
        auto region = bridge::Region::create(block, block);
        EXPECT_TRUE(region);
        shared = std::make_shared<bridge::SharedState>(std::move(*region));
        auto info = std::make_shared<bridge::LoadedPlugin>();
        info->descriptor.instrument = instrument;
        info->sidechain = sidechain;
        info->latency = 16;
        info->parameters = {{9, "Gain", "", -60.0, 6.0, 0.0, false, true, false},
                            {2, "Tone", "", 0.0, 1.0, 0.5, false, true, false},
                            {4, "Meter", "", 0.0, 1.0, 0.0, false, false, true}};
        info->values = {0.0, 0.5, 0.0};
        info->lookup = {{2, 1}, {4, 2}, {9, 0}};
        loaded = info;
        // Serving is stored before the processor is made, so the first process finds a running
        // host; the gone case below stores stopped instead.
        words::store(w(), words::state, words::serving);
        processor = std::make_unique<PluginProcessor>(shared, loaded, patience);
    }

    // The region's word array; every words::load/store and ring offset in the fixture indexes into
    // it.
    std::uint64_t* w() const { return shared->region.words(); }

    // The host's part of one round: every frame written so far comes back.
    void serve() {
        // Copies frames from host_position up to studio_position. Ring indices wrap with capacity
        // - 1 as a mask, which takes the capacity to be a power of two.
        const bridge::Region& r = shared->region;
        const std::uint64_t mask = r.capacity() - 1;
        const std::uint64_t to = words::load(w(), words::studio_position);
        for (std::uint64_t f = words::load(w(), words::host_position); f < to; ++f)
            w()[r.output_ring() + (f & mask)] = w()[r.input_ring() + (f & mask)];
        // Raising host_position to studio_position is what tells the processor that the round is
        // served.
        words::store(w(), words::host_position, to);
    }

    // Reads every slot between events_read and events_written. Each slot is four words, and the
    // index wraps with slot_count - 1 as a mask.
    std::vector<Seen> take_events() {
        const bridge::Region& r = shared->region;
        std::vector<Seen> seen;
        const std::uint64_t written = words::load(w(), words::events_written);
        std::uint64_t read = words::load(w(), words::events_read);
        for (; read < written; ++read) {
            const std::uint64_t* slot = w() + r.first_slot() + (read & (r.slot_count() - 1)) * 4;
            seen.push_back({slot[0], words::kind_of(slot[1]), words::operand_of(slot[1]), slot[2],
                            static_cast<std::uint32_t>(slot[3])});
        }
        // Storing the read position frees those slots; the full-slots case in SetsParameters
        // depends on this.
        words::store(w(), words::events_read, read);
        return seen;
    }

    // One block of `left`/`right` with the given notes.
    void run(std::vector<float>& left, std::vector<float>& right, const std::vector<TimedNoteEvent>& notes = {}) {
        // The fixture's own EventContext goes into every block, so an ends_block set on f.events
        // holds for the runs that follow.
        devices::ProcessContext context{left, right, notes, events, std::nullopt};
        processor->process(context);
    }
    // A full-length block of zeros, used wherever only the events matter.
    void run_silence(const std::vector<TimedNoteEvent>& notes = {}) {
        std::vector<float> left(block, 0.0f), right(block, 0.0f);
        run(left, right, notes);
    }

    std::shared_ptr<bridge::SharedState> shared;
    std::shared_ptr<const bridge::LoadedPlugin> loaded;
    std::unique_ptr<PluginProcessor> processor;
    // Shared by every run and note_event call of the fixture; tests set ends_block on it to cut a
    // block into stretches.
    devices::EventContext events;
};

// A note_on with velocity 0.5 and end 4.0. Going by the expected keys, the processor floors pitch
// / 100 to a key, so 6099 gives key 60.
TimedNoteEvent song_note(std::uint64_t id, std::int32_t pitch, std::uint64_t frame = 0, double end = 4.0) {
    TimedNoteEvent event;
    event.kind = TimedNoteEventKind::note_on;
    event.note_id = id;
    event.pitch = pitch;
    event.velocity = 0.5f;
    event.frame = frame;
    event.end = end;
    return event;
}

// A song note that the processor ends `length` frames after its start, even in a later block than
// the one it was given in.
TimedNoteEvent timed_note(std::uint64_t id, std::int32_t pitch, std::uint32_t length) {
    TimedNoteEvent event = song_note(id, pitch);
    event.fixed_length = length;
    return event;
}

// Left carries 1, 2, 3 and so on, and right carries the negated values, so a frame that lands on
// the wrong channel or at the wrong position shows.
TEST(PluginProcessor, AnEffectComesBackOneBlockLater) {
    Fixture f(false);
    std::vector<float> input(4 * block);
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>(i + 1);
    std::vector<float> output;
    for (std::size_t b = 0; b < 4; ++b) {
        std::vector<float> left(input.begin() + b * block, input.begin() + (b + 1) * block);
        std::vector<float> right = left;
        for (float& sample : right) sample = -sample;
        f.run(left, right);
        EXPECT_EQ(f.processor->last_outcome(), bridge::ExchangeOutcome::processed) << b;
        // Both channels come back together: right stays the negation of left after the exchange.
        for (std::size_t i = 0; i < block; ++i) EXPECT_EQ(right[i], -left[i]);
        output.insert(output.end(), left.begin(), left.end());
        f.serve();
    }
    // The first block comes back silent, because no block has been served before it.
    for (std::size_t k = 0; k < block; ++k) EXPECT_EQ(output[k], 0.0f) << k;
    for (std::size_t k = 0; k + block < output.size(); ++k) ASSERT_EQ(output[k + block], input[k]) << k;
    // The processor's latency is one block of exchange plus the plug-in's reported 16: 256 + 16 =
    // 272.
    EXPECT_EQ(f.processor->latency(), 256 + 16);
}

TEST(PluginProcessor, LateGoneAndIdleBlocks) {
    // With zero patience and a host behind, the block is late at once and
    // an effect passes its input.
    Fixture late(false);
    // This block is sent and never served, so the next one finds the host behind.
    late.run_silence();
    std::vector<float> left(block, 0.25f), right(block, -0.25f);
    late.run(left, right);
    EXPECT_EQ(late.processor->last_outcome(), bridge::ExchangeOutcome::late);
    EXPECT_EQ(words::load(late.w(), words::late_blocks), 1u);
    EXPECT_EQ(left, std::vector<float>(block, 0.25f));

    // A host that stopped serving: the input passes unchanged.
    Fixture gone(false);
    // With the host marked stopped, nothing is sent: studio_position stays 0 and the input passes
    // through.
    words::store(gone.w(), words::state, words::stopped);
    gone.run(left, right);
    EXPECT_EQ(gone.processor->last_outcome(), bridge::ExchangeOutcome::not_running);
    EXPECT_EQ(left, std::vector<float>(block, 0.25f));
    EXPECT_EQ(words::load(gone.w(), words::studio_position), 0u);

    // Quiet for more than one delay, nothing waiting, silent input: nothing
    // is sent, the output is silence and word 4 stays.
    Fixture idle(false);
    // Three served silent blocks bring studio_position to 3 * block.
    for (int b = 0; b < 3; ++b) {
        idle.run_silence();
        idle.serve();
    }
    // A quiet position of one block, with studio_position at 3 * block, is two blocks of quiet:
    // more than the one-block delay.
    words::store(idle.w(), words::quiet_position, block);
    std::vector<float> tail(block, 0.0f), tail_right(block, 0.0f);
    idle.run(tail, tail_right);
    EXPECT_EQ(idle.processor->last_outcome(), bridge::ExchangeOutcome::skipped);
    // A skipped block does not advance studio_position.
    EXPECT_EQ(words::load(idle.w(), words::studio_position), 3 * block);
    // Sound again, or a waiting event, sends the block.
    std::vector<float> sound(block, 0.5f), sound_right(block, 0.5f);
    idle.run(sound, sound_right);
    EXPECT_EQ(idle.processor->last_outcome(), bridge::ExchangeOutcome::processed);
    EXPECT_EQ(words::load(idle.w(), words::studio_position), 4 * block);
}

// A block the engine cuts into stretches for automation reaches the host
// whole, once its last stretch is in, with each value at the frame its
// stretch began; a value given anew is sent even when it was the last one.
TEST(PluginProcessor, AnAutomatedBlockReachesTheHostWholeWithEachValueAtItsFrame) {
    // Eight stretches of 32 frames make one block; ends_block is true only on the eighth, and the
    // region is exchanged only then.
    Fixture f(false);
    constexpr std::size_t stretch = 32;
    std::vector<float> output;
    for (std::uint64_t b = 0; b < 2; ++b) {
        for (std::size_t i = 0; i < block / stretch; ++i) {
            // The engine's automation step: a new value at each stretch.
            EXPECT_TRUE(f.processor->set_parameter(9, KernelValue::of_number(-60.0 + double(i))));
            std::vector<float> left(stretch), right(stretch);
            for (std::size_t k = 0; k < stretch; ++k) left[k] = right[k] = float(b * block + i * stretch + k + 1);
            f.events.ends_block = i + 1 == block / stretch;
            f.run(left, right);
            EXPECT_EQ(f.processor->last_outcome(), bridge::ExchangeOutcome::processed) << b << " " << i;
            // studio_position moves a whole block only at the stretch that ends the block; before
            // that it stays at the block's start.
            EXPECT_EQ(words::load(f.w(), words::studio_position), f.events.ends_block ? (b + 1) * block : b * block)
                << b << " " << i;
            output.insert(output.end(), left.begin(), left.end());
        }
        std::vector<Seen> expected;
        for (std::uint64_t i = 0; i < block / stretch; ++i)
            expected.push_back({b * block + i * stretch, words::parameter_value, 0, bits(-60.0 + double(i)), 9});
        EXPECT_EQ(f.take_events(), expected) << b;
        f.serve();
    }
    // As with an unstretched block, the first block's output is silence and the second carries the
    // first block's input, 1 to 256.
    for (std::size_t k = 0; k < block; ++k) ASSERT_EQ(output[k], 0.0f) << k;
    for (std::size_t k = 0; k < block; ++k) ASSERT_EQ(output[block + k], float(k + 1)) << k;

    f.events.ends_block = true;
    // -53.0 is the value sent at the last stretch (i = 7 gives -60 + 7), so setting it again sends
    // nothing.
    EXPECT_TRUE(f.processor->set_parameter(9, KernelValue::of_number(-53.0)));
    f.run_silence();
    EXPECT_TRUE(f.take_events().empty()) << "the value sent last";
    f.serve();
    // renew_parameter sends a value even when it equals the one sent last, but still refuses 7.0
    // above Gain's maximum of 6.
    EXPECT_TRUE(f.processor->renew_parameter(9, KernelValue::of_number(-53.0)));
    EXPECT_FALSE(f.processor->renew_parameter(9, KernelValue::of_number(7.0))) << "above its maximum";
    f.run_silence();
    // Blocks 0 and 1 were automated and block 2 carried nothing, so the renewed value goes at the
    // start of block 3.
    EXPECT_EQ(f.take_events(), (std::vector<Seen>{{3 * block, words::parameter_value, 0, bits(-53.0), 9}}));
}

TEST(PluginProcessor, AnInstrumentAddsTheOutputAndSendsSilence) {
    Fixture f(true);
    f.run_silence();
    // The host's output for the first block.
    const bridge::Region& r = f.shared->region;
    // Each ring word holds one stereo frame packed from left and right.
    for (std::size_t i = 0; i < block; ++i) f.w()[r.output_ring() + i] = words::pack_frame(0.5f, 0.25f);
    // Moving host_position by hand marks the first block served; serve() would overwrite the
    // output ring with the input ring.
    words::store(f.w(), words::host_position, block);
    EXPECT_EQ(f.w()[r.input_ring() + 3], 0u);
    std::vector<float> left(block, 1.0f), right(block, 1.0f);
    f.run(left, right);
    // The host's output is added to the block, not put in its place: 1.0 + 0.5 on the left and 1.0
    // + 0.25 on the right.
    EXPECT_EQ(left, std::vector<float>(block, 1.5f));
    EXPECT_EQ(right, std::vector<float>(block, 1.25f));
}

// Values are taken at once and sent as the next stretch begins: only the
// last one given before it, and none that was sent last.
TEST(PluginProcessor, SetsParameters) {
    // Each case sets one value, checks that nothing is pushed before the block, runs one block and
    // checks what that block sent at its start.
    Fixture f(false);
    struct Case {
        std::uint32_t id;
        KernelValue value;
        bool taken;
        bool sent;
    };
    // Cases cover, in order: taken within range; the same value again; exactly the maximum; above
    // it; below the minimum; an id not in lookup; NaN; infinity; a choice for a number parameter;
    // Tone at its maximum; and the hidden Meter.
    const Case cases[] = {
        {9, KernelValue::of_number(-6.0), true, true},
        {9, KernelValue::of_number(-6.0), true, false},  // the same bits: nothing sent
        {9, KernelValue::of_number(6.0), true, true},
        {9, KernelValue::of_number(6.5), false, false},
        {9, KernelValue::of_number(-61.0), false, false},
        {3, KernelValue::of_number(0.0), false, false},
        {2, KernelValue::of_number(std::nan("")), false, false},
        {2, KernelValue::of_number(INFINITY), false, false},
        {2, KernelValue::of_choice(0), false, false},
        {2, KernelValue::of_number(1.0), true, true},
        {4, KernelValue::of_number(0.5), false, false},  // hidden: the plug-in's own
    };
    // The start frame of the next block, where a sent value is expected.
    std::uint64_t at = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(f.processor->set_parameter(c.id, c.value), c.taken) << c.id << " " << c.value.number;
        EXPECT_TRUE(f.take_events().empty()) << "sent with the stretch";
        f.run_silence();
        const auto seen = f.take_events();
        if (c.sent)
            EXPECT_EQ(seen, (std::vector<Seen>{{at, words::parameter_value, 0, bits(c.value.number), c.id}}));
        else
            EXPECT_TRUE(seen.empty()) << c.id << " " << c.value.number;
        f.serve();
        at += block;
    }
    // Of several values before one stretch, the last; one back at the value
    // sent last sends nothing.
    f.processor->set_parameter(9, KernelValue::of_number(-1.0));
    f.processor->set_parameter(9, KernelValue::of_number(-2.0));
    f.processor->set_parameter(2, KernelValue::of_number(0.5));
    f.processor->set_parameter(2, KernelValue::of_number(1.0));
    f.run_silence();
    EXPECT_EQ(f.take_events(), (std::vector<Seen>{{at, words::parameter_value, 0, bits(-2.0), 9}}));
    f.serve();
    at += block;
    // Full slots: the value waits for a stretch with room.
    for (int i = 0; i < 4096; ++i) f.shared->region.push_event(0, {words::reset, 0, 0, 0});
    EXPECT_TRUE(f.processor->set_parameter(9, KernelValue::of_number(-3.0)));
    f.run_silence();
    EXPECT_EQ(f.take_events().size(), 4096u);
    f.serve();
    at += block;
    f.run_silence();
    // The waiting value goes out at the start of the next block with room, one block after it was
    // set.
    EXPECT_EQ(f.take_events(), (std::vector<Seen>{{at, words::parameter_value, 0, bits(-3.0), 9}}));
}

TEST(PluginProcessor, ResendsEveryValueAfterAStateLoad) {
    Fixture f(false);
    f.processor->set_parameter(2, KernelValue::of_number(0.75));
    f.processor->set_parameter(9, KernelValue::of_number(-3.0));
    f.run_silence();
    f.take_events();
    f.serve();
    f.run_silence();
    // With nothing changed, a block sends no values.
    EXPECT_TRUE(f.take_events().empty());
    // Raising the state revision stands for a state load in the host; after it, every value set so
    // far goes out again.
    f.shared->state_revision.fetch_add(1);
    f.serve();
    f.run_silence();
    // Gain (index 0) comes before Tone (index 1), the order of the parameter list, not the order
    // the values were set in.
    EXPECT_EQ(f.take_events(), (std::vector<Seen>{{2 * block, words::parameter_value, 0, bits(-3.0), 9},
                                                  {2 * block, words::parameter_value, 0, bits(0.75), 2}}));
}

TEST(PluginProcessor, PlaysSongAndTimedNotes) {
    Fixture f(true);
    // Keys are floored, outside 0 to 127 ignored; offsets end at the last frame.
    TimedNoteEvent late_note = song_note(5, 6050, 1000);
    // Pitches -1 and 12800 fall outside keys 0 to 127 and send nothing. Frame 1000 lies past the
    // block's end and is sent at frame 255.
    f.run_silence({song_note(0x8000'0001ull, 6099), song_note(4, -1), song_note(6, 12800), late_note});
    EXPECT_EQ(f.take_events(), (std::vector<Seen>{{0, words::note_on, 60, bits(0.5), 1},
                                                  {block - 1, words::note_on, 60, bits(0.5), 5}}));
    std::vector<std::pair<std::uint64_t, double>> sounding;
    f.processor->for_each_sounding_note([&](std::uint64_t id, double end) { sounding.emplace_back(id, end); });
    // Only the notes actually sent are reported as sounding, each with its song end.
    EXPECT_EQ(sounding, (std::vector<std::pair<std::uint64_t, double>>{{0x8000'0001ull, 4.0}, {5, 4.0}}));

    // Off by identifier; then end all.
    TimedNoteEvent off;
    off.kind = TimedNoteEventKind::note_off;
    off.note_id = 5;
    off.frame = 10;
    f.serve();
    // The off finds note 5 by its identifier and goes at frame 10 of the second block.
    f.run_silence({off});
    EXPECT_EQ(f.take_events(), (std::vector<Seen>{{block + 10, words::note_off, 60, 0, 5}}));

    // 128 song notes fill the slots; the 129th ends the smallest identifier.
    std::vector<TimedNoteEvent> many;
    // 127 new notes plus the one still sounding, 0x8000'0001, fill all 128 song-note slots.
    for (std::uint64_t id = 10; id < 137; ++id) many.push_back(song_note(id, 4800));
    f.serve();
    f.run_silence(many);
    f.take_events();
    f.serve();
    f.run_silence({song_note(200, 7200)});
    // The 129th note first ends identifier 10, the smallest one sounding, and both events share
    // the block's start.
    EXPECT_EQ(f.take_events(), (std::vector<Seen>{{3 * block, words::note_off, 48, 0, 10},
                                                  {3 * block, words::note_on, 72, bits(0.5), 200}}));
    TimedNoteEvent end_all;
    end_all.kind = TimedNoteEventKind::end_all_sequenced;
    f.serve();
    f.run_silence({end_all});
    // Ending all sequenced notes sends one off for each of the 128 slots.
    EXPECT_EQ(f.take_events().size(), 128u);

    // Timed notes end at their frame; the 33rd ends the first slot's note.
    std::vector<TimedNoteEvent> timed;
    // 33 timed notes of 1000 frames each, the last cut to 100; their own ends fall after this
    // 256-frame block.
    for (std::uint64_t id = 300; id < 333; ++id) timed.push_back(timed_note(id, 6000, 1000));
    timed.back().fixed_length = 100;
    f.serve();
    f.run_silence(timed);
    auto seen = f.take_events();
    // 32 note ons fill the timed slots; the 33rd sends an off for note 300, its own on, and its
    // off 100 frames later.
    ASSERT_EQ(seen.size(), 32u + 2u + 1u);
    EXPECT_EQ(seen[32], (Seen{5 * block, words::note_off, 60, 0, 300}));
    EXPECT_EQ(seen[33], (Seen{5 * block, words::note_on, 60, bits(0.5), 332}));
    EXPECT_EQ(seen[34], (Seen{5 * block + 100, words::note_off, 60, 0, 332}));
}

TEST(PluginProcessor, PlaysLiveNotesWithThePedal) {
    Fixture f(true);
    // Live notes are pushed at once, without a block: they all read back at frame 0.
    f.processor->note_event(NoteEvent::note_on(6000, 1.0f), f.events);
    f.processor->note_event(NoteEvent::sustain_pedal(true), f.events);
    f.processor->note_event(NoteEvent::note_off(6000), f.events);
    f.processor->note_event(NoteEvent::pitch_bend(30.0f), f.events);
    f.processor->note_event(NoteEvent::pitch_bend(-2.0f), f.events);
    // The off is held while the pedal is down. A bend of 30 sends nothing while -2 is sent. A
    // pedal event's fourth word is 1 when pressed.
    EXPECT_EQ(f.take_events(), (std::vector<Seen>{{0, words::note_on, 60, bits(1.0), 1},
                                                  {0, words::sustain_pedal, 0, 0, 1},
                                                  {0, words::pitch_bend, 0, bits(-2.0), 0}}));
    f.processor->note_event(NoteEvent::sustain_pedal(false), f.events);
    // Lifting the pedal sends the pedal event (0), then the off that was held.
    EXPECT_EQ(f.take_events(), (std::vector<Seen>{{0, words::sustain_pedal, 0, 0, 0}, {0, words::note_off, 60, 0, 1}}));

    // A second note on one key ends the first; all notes off sends no pedal event.
    f.processor->note_event(NoteEvent::note_on(6400, 0.5f), f.events);
    f.processor->note_event(NoteEvent::note_on(6400, 0.5f), f.events);
    f.processor->note_event(NoteEvent::sustain_pedal(true), f.events);
    f.processor->note_event(NoteEvent::all_live_notes_off(), f.events);
    // Live notes get numbers 1, 2, 3 in turn. All notes off sends the off for note 3 but no pedal
    // release, even with the pedal down.
    EXPECT_EQ(f.take_events(), (std::vector<Seen>{{0, words::note_on, 64, bits(0.5), 2},
                                                  {0, words::note_off, 64, 0, 2},
                                                  {0, words::note_on, 64, bits(0.5), 3},
                                                  {0, words::sustain_pedal, 0, 0, 1},
                                                  {0, words::note_off, 64, 0, 3}}));
    // An effect takes no notes.
    Fixture effect(false);
    // An effect ignores live notes and song notes alike.
    effect.processor->note_event(NoteEvent::note_on(6000, 1.0f), effect.events);
    effect.run_silence({song_note(1, 6000)});
    EXPECT_TRUE(effect.take_events().empty());
}

TEST(PluginProcessor, TakesOverFromItsPredecessorOfTheSameBridge) {
    Fixture f(true);
    f.processor->set_parameter(9, KernelValue::of_number(-3.0));
    f.processor->note_event(NoteEvent::note_on(6000, 1.0f), f.events);
    f.run_silence({song_note(7, 6200)});
    f.take_events();

    // The successor shares the same SharedState and LoadedPlugin, which take_over accepts.
    PluginProcessor next(f.shared, f.loaded, {});
    EXPECT_TRUE(next.take_over(*f.processor));
    std::vector<std::uint64_t> ids;
    next.for_each_sounding_note([&](std::uint64_t id, double) { ids.push_back(id); });
    EXPECT_EQ(ids, std::vector<std::uint64_t>{7});
    // Gain -3.0 came along as the value sent last, so setting it again sends nothing, and no event
    // is expected for it.
    EXPECT_TRUE(next.set_parameter(9, KernelValue::of_number(-3.0)));
    // The live note came along too, so its off carries its number 1 and goes at the start of the
    // successor's first block.
    next.note_event(NoteEvent::note_off(6000), f.events);
    f.serve();
    std::vector<float> left(block), right(block);
    devices::ProcessContext context{left, right, {}, f.events, std::nullopt};
    next.process(context);
    EXPECT_EQ(f.take_events(), (std::vector<Seen>{{block, words::note_off, 60, 0, 1}})) << "the value came along";

    Fixture other(true);
    PluginProcessor stranger(other.shared, other.loaded, {});
    // A processor over another fixture's SharedState refuses to take over.
    EXPECT_FALSE(stranger.take_over(next));

    next.reset();
    ids.clear();
    next.for_each_sounding_note([&](std::uint64_t id, double) { ids.push_back(id); });
    EXPECT_TRUE(ids.empty());
    // reset clears the sounding notes and pushes a reset event at the current studio position, 2 *
    // block.
    EXPECT_EQ(f.take_events(), (std::vector<Seen>{{2 * block, words::reset, 0, 0, 0}}));
}

TEST(PluginProcessor, TheAudioThreadAllocatesNothing) {
    Fixture f(true);
    std::vector<float> left(block, 0.0f), right(block, 0.0f);
    std::vector<TimedNoteEvent> notes = {song_note(1, 6000), timed_note(2, 6100, 10)};
    // Counts every allocation the process makes across eight blocks of parameter changes, live
    // notes and song notes; the count must not move.
    const long before = base::testing::allocations.load();
    for (int b = 0; b < 8; ++b) {
        f.processor->set_parameter(9, KernelValue::of_number(-1.0 * b));
        f.processor->note_event(NoteEvent::note_on(6000 + 100 * b, 1.0f), f.events);
        devices::ProcessContext context{left, right, notes, f.events, std::nullopt};
        f.processor->process(context);
        f.serve();
    }
    EXPECT_EQ(base::testing::allocations.load(), before);
}

}  // namespace
}  // namespace morvalet::processor

namespace morvalet::processor {
namespace {

TEST(PluginProcessor, ReportsTheGrowthOfTheHostTime) {
    Fixture f(false);
    words::store(f.w(), words::host_time, 1500);
    // reported_time gives the growth of host_time since the last call: 1500 the first time, then
    // 0.
    EXPECT_EQ(f.processor->reported_time(), std::chrono::nanoseconds(1500));
    EXPECT_EQ(f.processor->reported_time(), std::chrono::nanoseconds(0));
    words::store(f.w(), words::host_time, 1000);
    // A smaller host_time becomes the new base: from 1000, a later 1200 reports 200.
    EXPECT_EQ(f.processor->reported_time(), std::chrono::nanoseconds(0)) << "a shrunk time counts nothing";
    words::store(f.w(), words::host_time, 1200);
    EXPECT_EQ(f.processor->reported_time(), std::chrono::nanoseconds(200));
}

TEST(PluginBlueprint, IsOneTypeWithTheSameBridgeAndPatience) {
    bridge::BridgeLaunch launch;
    launch.host_program = std::string(MORVALET_TESTDATA) + "/fake-run-host.py";
    launch.plugin_path = "/fake/normal.clap";
    launch.plugin_id = "fake.synth";
    launch.block = 128;
    launch.rate = 48000;
    // Two bridges started from the same launch are still two bridges to same_type.
    auto plugin = bridge::Bridge::start(launch);
    ASSERT_TRUE(plugin) << describe(plugin.error());
    auto other = bridge::Bridge::start(launch);
    ASSERT_TRUE(other);
    // host_time is set before the blueprint builds, so the kernel's first reported_time measures
    // from 777 and gives 0.
    words::store((*plugin)->shared()->region.words(), words::host_time, 777);
    auto blueprint = std::make_unique<PluginBlueprint>(*plugin, std::chrono::nanoseconds::zero());
    const PluginBlueprint& live = *blueprint;
    EXPECT_TRUE(live.same_type(PluginBlueprint(*plugin, std::chrono::nanoseconds::zero())));
    // Same bridge but a different patience, or same patience but another bridge, makes a different
    // type.
    EXPECT_FALSE(live.same_type(PluginBlueprint(*plugin, std::chrono::seconds(10))));
    EXPECT_FALSE(live.same_type(PluginBlueprint(*other, std::chrono::nanoseconds::zero())));
    EXPECT_EQ(devices::debug_text(live),
              "PluginBlueprint { plugin: Bridge { name: \"Fake Synth\", id: \"fake.synth\" }, patience: 0ns }");
    auto kernel = live.build(44100, 128);
    auto* processor = devices::same_type_as<PluginProcessor>(*kernel);
    ASSERT_NE(processor, nullptr);
    // The built kernel's latency uses the launch block of 128, not the 128 passed to build, plus
    // 16.
    EXPECT_EQ(processor->latency(), 128 + 16);
    EXPECT_EQ(processor->reported_time(), std::chrono::nanoseconds(0)) << "the host time as it stood at build";
    // The processor keeps the shared state, and so the region's mapping,
    // after the bridge goes; the file goes with the bridge.
    const std::string path = (*plugin)->shared()->region.path();
    const std::weak_ptr<bridge::SharedState> shared = (*plugin)->shared();
    // The blueprint and both bridges are released, leaving the kernel as the only owner of the
    // shared state once the bridge's reader lets go.
    blueprint.reset();
    plugin->reset();
    other->reset();
    // The bridge is gone (its host told to quit); its reader lets go soon.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Polls for up to two seconds, because the reader lets go of the shared state some time after
    // the bridge does.
    while (shared.use_count() > 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(shared.use_count(), 1) << "only the processor holds it";
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(processor->latency(), 128 + 16) << "its region still mapped";
    kernel.reset();
    // Releasing the kernel drops the last owner of the shared state.
    EXPECT_TRUE(shared.expired());
}

}  // namespace
}  // namespace morvalet::processor
