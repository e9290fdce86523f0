/*
 * Tests note input against a fake port table. The fixture connects one port named "Keys" in its
 * constructor by polling at t0. play sets the stamp that the injected clock returns, then has the
 * fake deliver a message, so each expected event carries a known arrival time. Each poll returns
 * the translated events from all messages played since the last poll. The two standalone tests
 * build their own inputs to check how connect and listing failures are retried and shown.
 */
#include "playback/midi_inputs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hardware/midi_ports_for_tests.hpp"

namespace morvalet::midi {
namespace {

using namespace std::chrono_literals;
using namespace hardware::midi_event;
using Event = NoteInputEvent;

// Two distinct tracks, so tests can tell whether an event followed the current target or the track
// that received the start.
const model::ObjectId track_a{1, 10};
const model::ObjectId track_b{1, 20};
// Fixed base instant that every poll and arrival stamp is measured from.
const Instant t0 = Instant{} + 100s;

class MidiInputsTest : public ::testing::Test {
protected:
    MidiInputsTest() {
        fake.set_ports({"Keys"});
        // The clock returns the fixture's `arrival`, so messages are stamped with whatever play
        // last set.
        inputs = open_inputs(fake.table(), [this] { return arrival; });
        // After this first listing, the next one is due at t0 + 1s; until then, polls only drain
        // messages.
        poll_at(t0);  // lists and connects
    }

    // By default the target accepts notes on track_a.
    std::vector<Event> poll_at(Instant now, NoteTarget target = {true, track_a}) { return poll(inputs, target, now); }

    // One message from the keyboard arriving at `at`.
    void play(const hardware::MidiEvent& event, Instant at = t0) {
        arrival = at;
        // ASSERT inside a helper only returns from the helper, not from the test.
        ASSERT_TRUE(fake.play("Keys", event));
    }

    hardware::FakeMidiPorts fake;
    Instant arrival = t0;
    MidiInputs inputs;
};

TEST_F(MidiInputsTest, AKeyStruckTwiceEndsItsFirstNoteOnItsOwnTrack) {
    play(NoteOn{0, 6000, 127}, t0 + 10ms);
    EXPECT_EQ(poll_at(t0 + 20ms), (std::vector{Event::on(6000, 1.0f, track_a, t0 + 10ms)}));
    play(NoteOn{0, 6000, 64}, t0 + 30ms);
    play(NoteOff{0, 6000}, t0 + 40ms);
    // The first note off already extracted 6000, so this one finds nothing and adds no event.
    play(NoteOff{0, 6000}, t0 + 50ms);  // nothing held any more
    const std::vector<Event> expected = {Event::off(6000, track_a, t0 + 30ms),
                                         Event::on(6000, 64.0f / 127.0f, track_b, t0 + 30ms),
                                         Event::off(6000, track_b, t0 + 40ms)};
    // Three messages played since the last poll come out of a single poll, in arrival order.
    EXPECT_EQ(poll_at(t0 + 60ms, {true, track_b}), expected);
}

TEST_F(MidiInputsTest, NotesAndPedalWhileNotAcceptingAreIgnored) {
    play(NoteOn{0, 6000, 100});
    play(Sustain{0, true});
    play(PitchBend{0, 4000});
    // Nothing was accepted, so held stays empty and the note off and pedal up that follow produce
    // nothing either.
    EXPECT_TRUE(poll_at(t0, {false, track_a}).empty());
    play(NoteOff{0, 6000});
    play(Sustain{0, false});
    EXPECT_TRUE(poll_at(t0).empty());
    EXPECT_TRUE(inputs.held.empty());
}

TEST_F(MidiInputsTest, ThePedalGoesUpOnTheTrackThatHadItDown) {
    play(Sustain{0, true});
    // Controller 1 is not handled, so only the pedal event appears.
    play(ControlChange{0, 1, 50});
    EXPECT_EQ(poll_at(t0), (std::vector{Event::pedal(true, track_a, t0)}));
    play(Sustain{0, false});
    // The target is now track_b, yet the pedal goes up on track_a, where it went down.
    EXPECT_EQ(poll_at(t0, {true, track_b}), (std::vector{Event::pedal(false, track_a, t0)}));
}

TEST_F(MidiInputsTest, BendGoesTwoSemitonesEachWayAndEndsAtCentre) {
    play(PitchBend{0, 8191});
    play(PitchBend{0, -8192});
    EXPECT_EQ(poll_at(t0), (std::vector{Event::bend(2.0f, track_a, t0), Event::bend(-2.0f, track_a, t0)}));
    // An active bend stays on its track, also when notes are not taken.
    play(PitchBend{0, -4096});
    play(PitchBend{0, 0});
    // -4096 gives -1 semitone. The bend was active, so both events stay on track_a while the
    // target refuses notes and points at track_b.
    EXPECT_EQ(poll_at(t0, {false, track_b}), (std::vector{Event::bend(-1.0f, track_a, t0), Event::bend(0.0f, track_a, t0)}));
    play(PitchBend{0, 100});
    // The bend went inactive at 0, so with notes refused a new bend is ignored.
    EXPECT_TRUE(poll_at(t0, {false, track_b}).empty());
}

TEST_F(MidiInputsTest, AnUnpluggedKeyboardReleasesItsNotesAndThePedal) {
    play(NoteOn{0, 6400, 127});
    play(NoteOn{0, 6000, 127});
    play(Sustain{0, true});
    play(PitchBend{0, 1000});
    poll_at(t0);
    fake.set_ports({});
    // 999ms is under the 1s interval, so the port is not listed and nothing is released yet.
    EXPECT_TRUE(poll_at(t0 + 999ms).empty());  // not listed again yet
    const std::vector<Event> expected = {Event::off(6000, track_a, t0 + 1s), Event::off(6400, track_a, t0 + 1s),
                                         Event::pedal(false, track_a, t0 + 1s), Event::bend(0.0f, track_a, t0 + 1s)};
    // Pitches come out ascending (6000 before 6400), then the pedal and the bend, all on track_a
    // and stamped with the rescan time.
    EXPECT_EQ(poll_at(t0 + 1s, {true, track_b}), expected);
    EXPECT_FALSE(fake.connected("Keys"));
    // No connection and no error, so the list is empty.
    EXPECT_TRUE(port_names(inputs).empty());
}

TEST_F(MidiInputsTest, WhatAVanishedPortSentBeforeItWentIsNotPlayed) {
    play(NoteOn{0, 6000, 127});
    fake.set_ports({"Pads"});
    // The rescan runs before the drain. Nothing was held yet, so the release is empty, and the
    // queued note on is then skipped because its connection is gone.
    const auto events = poll_at(t0 + 1s);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(inputs.held.empty());
    EXPECT_EQ(port_names(inputs), std::vector<std::string>{"Pads"});
}

TEST_F(MidiInputsTest, AResetReleasesEverything) {
    play(NoteOn{0, 6000, 127});
    play(Sustain{0, true});
    play(AllNotesOff{0}, t0 + 5ms);
    const std::vector<Event> expected = {Event::on(6000, 1.0f, track_a, t0), Event::pedal(true, track_a, t0),
                                         Event::off(6000, track_a, t0 + 5ms), Event::pedal(false, track_a, t0 + 5ms)};
    EXPECT_EQ(poll_at(t0 + 10ms), expected);
}

TEST(MidiInputs, APortThatKeepsRefusingIsNamedAndTriedOnceAMinute) {
    hardware::FakeMidiPorts fake;
    fake.set_ports({"Keys"});
    fake.refuse("Keys", hardware::device_gone("Keys"));
    auto inputs = open_inputs(fake.table());
    const NoteTarget target{true, track_a};
    // Listing succeeds but the connect fails, leaving last_error with the port "Keys".
    poll(inputs, target, t0);
    EXPECT_EQ(port_names(inputs), std::vector<std::string>{"Keys: the device Keys is no longer connected"});
    // 59s is under the 60s failure interval, so there is no second attempt.
    poll(inputs, target, t0 + 59s);
    EXPECT_EQ(fake.attempts("Keys"), 1);
    fake.accept("Keys");
    // At 60s the port is listed again and, not being connected, is connected anew.
    poll(inputs, target, t0 + 60s);
    EXPECT_EQ(fake.attempts("Keys"), 2);
    EXPECT_EQ(port_names(inputs), std::vector<std::string>{"Keys"});
    // Without a failure the ports are listed every second again.
    poll(inputs, target, t0 + 61s);
    // Listings at t0, t0 + 60s and t0 + 61s: the error was cleared at 60s, so the 1s interval
    // applies again.
    EXPECT_EQ(fake.listings(), 3);
}

TEST(MidiInputs, AListingFailureShowsWhileNoPortIsConnected) {
    hardware::FakeMidiPorts fake;
    fake.fail_listing(hardware::midi_unavailable());
    auto inputs = open_inputs(fake.table());
    const NoteTarget target{true, track_a};
    // Before the first poll nothing has been listed and there is no error, so the list is empty.
    EXPECT_TRUE(port_names(inputs).empty());
    poll(inputs, target, t0);
    EXPECT_EQ(port_names(inputs),
              std::vector<std::string>{"the system reported a problem: MIDI support could not be initialized"});
    poll(inputs, target, t0 + 30s);
    // 30s is under the 60s failure interval, so only one listing has happened.
    EXPECT_EQ(fake.listings(), 1);
    fake.set_ports({"Keys", "Pads"});
    poll(inputs, target, t0 + 60s);
    EXPECT_EQ(port_names(inputs), (std::vector<std::string>{"Keys", "Pads"}));
    // Once a port is connected, a later failure is not what the list shows.
    fake.fail_listing(hardware::no_device());
    poll(inputs, target, t0 + 61s);
    EXPECT_EQ(port_names(inputs), (std::vector<std::string>{"Keys", "Pads"}));
    // The error is still recorded even though port_names hides it.
    EXPECT_EQ(inputs.last_error, (MidiInputError{{}, hardware::no_device()}));
}

}  // namespace
}  // namespace morvalet::midi
