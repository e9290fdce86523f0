#pragma once
// Every MIDI input port of the system at once, turned into note input for
// the studio. Ports that appear are connected, ports that vanish release
// everything they might have left sounding, and the sustain pedal and pitch
// bend stay with the track that received them. Everything here runs on the
// studio's main thread; only the connection callbacks run on the MIDI
// layer's thread, and they only stamp and send.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hardware/midi_event.hpp"
#include "hardware/midi_ports.hpp"
#include "model/object_id.hpp"
#include "platform/ring/channel.hpp"

namespace morvalet::midi {

using Instant = std::chrono::steady_clock::time_point;
using ArrivalClock = std::function<Instant()>;

// What the studio plays; `note` is the pitch in cents.
struct NoteInputEvent {
    enum class Kind : std::uint8_t { NoteOn = 1, NoteOff = 2, Pedal = 3, Bend = 4 };
    Kind kind = Kind::NoteOn;
    std::int32_t note = 0;  // note on and off
    float velocity = 0;     // note on: 0 to 1
    bool down = false;      // pedal
    float semitones = 0;    // bend: -2 to 2
    model::ObjectId track{};
    Instant arrived{};

    static NoteInputEvent on(std::int32_t note, float velocity, model::ObjectId track, Instant at) {
        return {Kind::NoteOn, note, velocity, false, 0, track, at};
    }
    static NoteInputEvent off(std::int32_t note, model::ObjectId track, Instant at) {
        return {Kind::NoteOff, note, 0, false, 0, track, at};
    }
    static NoteInputEvent pedal(bool down, model::ObjectId track, Instant at) {
        return {Kind::Pedal, 0, 0, down, 0, track, at};
    }
    static NoteInputEvent bend(float semitones, model::ObjectId track, Instant at) {
        return {Kind::Bend, 0, 0, false, semitones, track, at};
    }
    friend bool operator==(const NoteInputEvent&, const NoteInputEvent&) = default;
};

// Whether new notes are taken now, and the track that receives them.
struct NoteTarget {
    bool accepting = false;
    model::ObjectId track{};
};

// One message as it came in; `connection` tells which connection sent it.
struct IncomingMidi {
    Instant arrived{};
    std::uint64_t connection = 0;
    hardware::MidiEvent event;
};

struct HeldControl {
    bool active = false;  // the pedal is down, or the bend is away from centre
    model::ObjectId track{};
};

struct OpenConnection {
    std::uint64_t serial = 0;
    std::unique_ptr<hardware::MidiConnection> connection;
};

// Why MIDI input is missing: the ports could not be listed (no `port`), or
// the port named did not connect.
struct MidiInputError {
    std::string port;
    hardware::DeviceError error;
    friend bool operator==(const MidiInputError&, const MidiInputError&) = default;
};

// The English one-line text, as the journal and the command line show it.
std::string describe(const MidiInputError& error);

struct MidiInputs {
    HeldControl pedal;
    HeldControl bend;
    ring::Receiver<IncomingMidi> incoming;
    ring::Sender<IncomingMidi> sender;  // every connection's callback gets a copy
    std::vector<OpenConnection> connections;
    std::optional<MidiInputError> last_error;
    std::optional<Instant> last_scan;
    std::unique_ptr<hardware::MidiPorts> ports;
    ArrivalClock clock;                // stamps arrivals on the layer's thread
    std::function<void()> on_arrival;  // called after each message is sent, when set
    std::map<std::int32_t, model::ObjectId> held;
    std::uint64_t next_serial = 1;
};

// Nothing is listed or connected before the first poll.
MidiInputs open_inputs(std::unique_ptr<hardware::MidiPorts> ports, ArrivalClock clock = std::chrono::steady_clock::now,
                       std::function<void()> on_arrival = {});

// Lists the ports when due (every second, every minute while a failure is
// shown) and turns what arrived into note input, in arrival order.
std::vector<NoteInputEvent> poll(MidiInputs& inputs, const NoteTarget& target, Instant now);

// Connects new ports and drops vanished ones; the events are the releases a
// vanished port caused.
std::vector<NoteInputEvent> rescan(MidiInputs& inputs, Instant now);

// Note off for every held note in ascending order, then the pedal up and the
// bend back to centre, each on the track that received it.
std::vector<NoteInputEvent> release_all(MidiInputs& inputs, Instant at);

// The connected ports' names; with none connected the last failure's text
// as the only entry; otherwise nothing.
std::vector<std::string> port_names(const MidiInputs& inputs);

}  // namespace morvalet::midi
