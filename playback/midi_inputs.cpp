/*
 * Turns every MIDI input port into note events for the studio. poll lists the ports on a timer and
 * lets rescan connect new ports and drop vanished ones. It then drains the channel that each
 * connection's callback feeds and passes each message to handle. handle keeps the held notes, the
 * pedal and the bend in MidiInputs, so every note off, pedal up or bend reset goes to the track
 * that received the matching start. release_all uses that state to end everything at once. Each
 * message carries its connection's serial, which lets poll skip messages whose connection has
 * already been erased.
 */
#include "playback/midi_inputs.hpp"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

#include <fmt/format.h>

namespace morvalet::midi {
namespace {

using namespace std::chrono_literals;
namespace event = hardware::midi_event;

// Normal time between port listings; poll switches to the longer interval below while last_error
// is set, so a failure at t0 is next retried at t0 + 60s.
constexpr auto listing_interval = 1s;
constexpr auto listing_interval_after_failure = 60s;

// Moves the elements of `more` onto the end of `to`, in order; used to merge release_all's events
// into an event list.
void append(std::vector<NoteInputEvent>& to, std::vector<NoteInputEvent> more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// Uses a different divisor for each sign so both extremes reach full scale: 8191 gives 1, -8192
// gives -1, and -4096 gives -0.5, which doubles to -1 semitone. The clamp holds any other value
// within ±2 semitones.
float bend_semitones(std::int16_t value) {
    const float unit = value >= 0 ? static_cast<float>(value) / 8191.0f : static_cast<float>(value) / 8192.0f;
    return 2.0f * std::clamp(unit, -1.0f, 1.0f);
}

// Linear search by serial; it turns false as soon as rescan has erased the connection, even while
// its messages are still queued.
bool is_connected(const MidiInputs& inputs, std::uint64_t serial) {
    return std::any_of(inputs.connections.begin(), inputs.connections.end(),
                       [&](const OpenConnection& open) { return open.serial == serial; });
}

// Translates one message into zero or more events appended to `events`. A note off, a pedal up and
// an active bend never check `target`, so they still reach their own track after the target stops
// accepting.
void handle(MidiInputs& inputs, const NoteTarget& target, const IncomingMidi& incoming,
            std::vector<NoteInputEvent>& events) {
    const Instant at = incoming.arrived;
    std::visit(
        [&](const auto& message) {
            using Message = std::decay_t<decltype(message)>;
            if constexpr (std::is_same_v<Message, event::NoteOn>) {
                if (!target.accepting) return;
                // A pitch struck again while held is first ended on the track that holds it, then
                // reassigned. For example, 6000 held on track_a and struck for track_b gives an
                // off on track_a, then an on on track_b, so each pitch is held at most once.
                if (auto held = inputs.held.find(message.pitch); held != inputs.held.end()) {
                    events.push_back(NoteInputEvent::off(message.pitch, held->second, at));
                    held->second = target.track;
                } else {
                    inputs.held.emplace(message.pitch, target.track);
                }
                // 127 maps to 1.0 and 64 to about 0.504; the min caps anything above 127.
                const float velocity = std::min(static_cast<float>(message.velocity) / 127.0f, 1.0f);
                events.push_back(NoteInputEvent::on(message.pitch, velocity, target.track, at));
            } else if constexpr (std::is_same_v<Message, event::NoteOff>) {
                // extract both removes and returns the entry; an empty node means the pitch was
                // not held, so a stray or repeated note off produces nothing.
                auto held = inputs.held.extract(message.pitch);
                if (held) events.push_back(NoteInputEvent::off(message.pitch, held.mapped(), at));
            } else if constexpr (std::is_same_v<Message, event::Sustain>) {
                // A pedal down while the pedal is already down overwrites its track and emits
                // another down; a pedal up with no pedal down is ignored.
                if (message.down) {
                    if (!target.accepting) return;
                    inputs.pedal = {true, target.track};
                    events.push_back(NoteInputEvent::pedal(true, target.track, at));
                } else if (inputs.pedal.active) {
                    // exchange resets the pedal to inactive while reading the track it was on.
                    const auto track = std::exchange(inputs.pedal, {}).track;
                    events.push_back(NoteInputEvent::pedal(false, track, at));
                }
            } else if constexpr (std::is_same_v<Message, event::AllNotesOff>) {
                append(events, release_all(inputs, at));
            } else if constexpr (std::is_same_v<Message, event::PitchBend>) {
                // An inactive bend needs an accepting target; once a bend is active it follows its
                // own track whatever the target is.
                if (!inputs.bend.active && !target.accepting) return;
                const auto track = inputs.bend.active ? inputs.bend.track : target.track;
                // Zero is centre: the bend state is cleared, so the next bend is free to start on
                // a new track.
                if (message.value == 0) {
                    inputs.bend = {};
                    events.push_back(NoteInputEvent::bend(0.0f, track, at));
                } else {
                    inputs.bend = {true, track};
                    events.push_back(NoteInputEvent::bend(bend_semitones(message.value), track, at));
                }
            }
            // Other controllers are not played here.
        },
        incoming.event);
}

}  // namespace

// Creates the channel. The receiver stays for poll to drain, and the sender is copied into every
// connection callback that rescan makes.
MidiInputs open_inputs(std::unique_ptr<hardware::MidiPorts> ports, ArrivalClock clock,
                       std::function<void()> on_arrival) {
    auto [sender, receiver] = ring::make_channel<IncomingMidi>();
    MidiInputs inputs;
    inputs.incoming = std::move(receiver);
    inputs.sender = std::move(sender);
    inputs.ports = std::move(ports);
    inputs.clock = std::move(clock);
    inputs.on_arrival = std::move(on_arrival);
    return inputs;
}

// Listing failures carry an empty port and show the bare text; connect failures get the port name
// as a prefix.
std::string describe(const MidiInputError& error) {
    const std::string text = hardware::describe(error.error);
    return error.port.empty() ? text : fmt::format("{}: {}", error.port, text);
}

// The first call always rescans because last_scan is empty. last_scan is set even when listing
// fails, so a failure also waits out its interval. Release events from the rescan come before
// events from queued messages.
std::vector<NoteInputEvent> poll(MidiInputs& inputs, const NoteTarget& target, Instant now) {
    std::vector<NoteInputEvent> events;
    const auto interval = inputs.last_error ? listing_interval_after_failure : listing_interval;
    if (!inputs.last_scan || now - *inputs.last_scan >= interval) {
        inputs.last_scan = now;
        events = rescan(inputs, now);
    }
    // Drains everything queued so far; try_receive yields an empty optional once the channel is
    // empty.
    while (auto incoming = inputs.incoming.try_receive()) {
        // What a dropped connection sent before it stopped was released
        // with it; a note on from it now would never be switched off.
        if (!is_connected(inputs, incoming->connection)) continue;
        handle(inputs, target, *incoming, events);
    }
    return events;
}

// On a listing failure the open connections stay as they are and last_error gets an empty port. On
// success the error is cleared first, so a failed connect below sets it again, and the last port
// that fails wins.
std::vector<NoteInputEvent> rescan(MidiInputs& inputs, Instant now) {
    std::vector<NoteInputEvent> events;
    auto listed = inputs.ports->list_ports();
    if (!listed) {
        inputs.last_error = MidiInputError{{}, listed.error()};
        return events;
    }
    inputs.last_error.reset();

    std::vector<std::string> connected;
    // Names are collected in connection order, so each index in changes.gone is also a position in
    // inputs.connections.
    for (const auto& open : inputs.connections) connected.push_back(open.connection->port_name());
    const auto changes = hardware::port_changes(connected, *listed);

    // Back to front, so that the indices of the rest stay valid.
    for (auto gone = changes.gone.rbegin(); gone != changes.gone.rend(); ++gone)
        inputs.connections.erase(inputs.connections.begin() + static_cast<std::ptrdiff_t>(*gone));
    // Held notes do not say which port they came from: a vanished port
    // releases everything.
    if (!changes.gone.empty()) append(events, release_all(inputs, now));

    for (const auto& port : changes.added) {
        // A serial is consumed by every attempt, even a failed one, and is never reused. Messages
        // still queued from an erased connection therefore can never match a newer one.
        const std::uint64_t serial = inputs.next_serial++;
        // The callback captures copies of the sender, clock and hook rather than a reference to
        // inputs. An empty clock falls back to steady_clock, and on_arrival runs only when the
        // send succeeded.
        auto on_event = [serial, sender = inputs.sender, clock = inputs.clock,
                         on_arrival = inputs.on_arrival](const hardware::MidiEvent& event) {
            const Instant arrived = clock ? clock() : std::chrono::steady_clock::now();
            if (sender.send(IncomingMidi{arrived, serial, event}) && on_arrival) on_arrival();
        };
        // A refused port is not added to connections, so the next successful listing reports it as
        // added again and it is retried.
        auto connection = inputs.ports->connect(port, std::move(on_event));
        if (!connection) {
            inputs.last_error = MidiInputError{port.name, connection.error()};
            continue;
        }
        inputs.connections.push_back({serial, std::move(*connection)});
    }
    return events;
}

// std::map iterates in ascending pitch order. Each exchange empties the state before its events
// are built, so a second call returns nothing.
std::vector<NoteInputEvent> release_all(MidiInputs& inputs, Instant at) {
    std::vector<NoteInputEvent> events;
    for (const auto& [note, track] : std::exchange(inputs.held, {})) events.push_back(NoteInputEvent::off(note, track, at));
    if (inputs.pedal.active) events.push_back(NoteInputEvent::pedal(false, std::exchange(inputs.pedal, {}).track, at));
    if (inputs.bend.active) events.push_back(NoteInputEvent::bend(0.0f, std::exchange(inputs.bend, {}).track, at));
    return events;
}

// Names follow connection order. The error text is shown only while nothing is connected, so an
// error that occurs while ports are open stays in last_error but is not listed.
std::vector<std::string> port_names(const MidiInputs& inputs) {
    std::vector<std::string> names;
    for (const auto& open : inputs.connections) names.push_back(open.connection->port_name());
    if (names.empty() && inputs.last_error) names.push_back(describe(*inputs.last_error));
    return names;
}

}  // namespace morvalet::midi
