/*
 * Tests MIDI input against a real ALSA sequencer. A keyboard client of the test's own sends events
 * straight to its subscribers. The tests check that listing shows its port but none named like the
 * program, and that decoded events arrive in order while undecodable ones are skipped. Without a
 * sequencer, listing and opening must fail alike before the test skips, and an unconnected address
 * must be reported by name.
 */
#include "hardware/midi_input.hpp"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"

namespace morvalet::hardware {
namespace {

using namespace std::chrono_literals;

// A keyboard of the test's own: a sequencer client with a port that others
// can subscribe to, sending events straight to its subscribers.
class TestKeyboard {
public:
    TestKeyboard() {
        // On failure the client stays null and `available` is false.
        if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
            seq_ = nullptr;
            return;
        }
        snd_seq_set_client_name(seq_, "Test Keyboard");
        // A negative port number means the port was not created, which `available` checks.
        port_ = snd_seq_create_simple_port(seq_, "Test Keys", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }
    ~TestKeyboard() {
        if (seq_ != nullptr) snd_seq_close(seq_);
    }
    bool available() const { return seq_ != nullptr && port_ >= 0; }
    std::string identifier() const { return std::to_string(snd_seq_client_id(seq_)) + ":" + std::to_string(port_); }

    // Taken by value so each send stamps its own source; the event goes directly to all
    // subscribers, without a queue.
    void send(snd_seq_event_t event) {
        snd_seq_ev_set_source(&event, port_);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        snd_seq_event_output_direct(seq_, &event);
    }

private:
    snd_seq_t* seq_ = nullptr;
    int port_ = -1;
};

TEST(MidiInput, EventsSentToTheChosenPortArrive) {
    TestKeyboard keyboard;
    if (!keyboard.available()) {
        // Without a sequencer (no sound modules loaded) MIDI is refused
        // with the system's text, and nothing else goes wrong.
        auto ports = list_midi_ports();
        ASSERT_FALSE(ports);
        // Both calls fail in `open_midi`, so their errors must be equal.
        EXPECT_EQ(describe(ports.error()), "the system reported a problem: MIDI support could not be initialized");
        // The port does not matter here, since opening fails before its address is used.
        auto input = open_midi_input({"14:0", "Midi Through Port-0"}, [](const MidiEvent&) {});
        ASSERT_FALSE(input);
        EXPECT_EQ(input.error(), ports.error());
        GTEST_SKIP() << "no ALSA sequencer here: the loopback needs /dev/snd/seq";
    }

    auto ports = list_midi_ports();
    ASSERT_TRUE(ports) << describe(ports.error());
    const MidiPort expected{keyboard.identifier(), "Test Keys"};
    ASSERT_NE(std::find(ports->begin(), ports->end(), expected), ports->end());
    // The program's own client is skipped when listing, so its port never appears.
    EXPECT_TRUE(std::none_of(ports->begin(), ports->end(), [](auto& p) { return p.name == "Morvalet"; }));

    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<MidiEvent> events;
    // Runs on the input thread; the mutex guards `events`, and the notify wakes the waiting test.
    auto input = open_midi_input(expected, [&](const MidiEvent& event) {
        std::lock_guard lock(mutex);
        events.push_back(event);
        arrived.notify_all();
    });
    ASSERT_TRUE(input) << describe(input.error());

    snd_seq_event_t event{};
    snd_seq_ev_set_noteon(&event, 0, 60, 100);
    keyboard.send(event);
    // Program change has only two bytes, so four sends give three events.
    snd_seq_ev_set_pgmchange(&event, 0, 3);  // decodes to nothing
    keyboard.send(event);
    snd_seq_ev_set_noteon(&event, 0, 60, 0);
    keyboard.send(event);
    snd_seq_ev_set_pitchbend(&event, 1, 0);
    keyboard.send(event);

    std::unique_lock lock(mutex);
    // Waits up to five seconds, reading `events` only under the lock.
    ASSERT_TRUE(arrived.wait_for(lock, 5s, [&] { return events.size() >= 3; }));
    using namespace midi_event;
    EXPECT_EQ(events, (std::vector<MidiEvent>{NoteOn{0, 6000, 100}, NoteOff{0, 6000}, PitchBend{1, 0}}));
}

TEST(MidiInput, APortThatIsGoneIsReportedByName) {
    if (!open_midi()) GTEST_SKIP() << "no ALSA sequencer here";
    // No client is expected at this address, so subscribing fails and the error carries the given
    // name.
    auto input = open_midi_input({"250:9", "Old Keyboard"}, [](const MidiEvent&) {});
    ASSERT_FALSE(input);
    EXPECT_EQ(describe(input.error()), "the device Old Keyboard is no longer connected");
}

}  // namespace
}  // namespace morvalet::hardware
