#pragma once
// MIDI keyboards through the ALSA sequencer: listing the ports that send
// MIDI, and receiving one port's messages on a thread of its own
// ("midi input").
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hardware/device_error.hpp"
#include "hardware/midi_event.hpp"

typedef struct _snd_seq snd_seq_t;

namespace morvalet::hardware {

// The name the program's sequencer client and its input port carry.
inline constexpr const char* sequencer_client_name = "Morvalet";

struct MidiPort {
    std::string identifier;  // "client:port"
    std::string name;        // the port's name, or the identifier
    friend bool operator==(const MidiPort&, const MidiPort&) = default;
};

struct SequencerCloser {
    void operator()(snd_seq_t* seq) const;
};
using SequencerClient = std::unique_ptr<snd_seq_t, SequencerCloser>;

// Opens a sequencer client named "Morvalet".
std::expected<SequencerClient, DeviceError> open_midi();

// The ports other programs and devices send MIDI from.
std::expected<std::vector<MidiPort>, DeviceError> list_midi_ports();

using MidiEventCallback = std::function<void(const MidiEvent&)>;

// Receives the messages of one port while it lives; `on_event` runs on the
// input's thread for every message that decodes to an event.
class MidiInput {
public:
    struct Running;
    explicit MidiInput(std::unique_ptr<Running> running);
    MidiInput(MidiInput&&) noexcept;
    MidiInput& operator=(MidiInput&&) noexcept;
    ~MidiInput();

    const MidiPort& port() const;

private:
    std::unique_ptr<Running> running_;
};

std::expected<MidiInput, DeviceError> open_midi_input(const MidiPort& port, MidiEventCallback on_event);

}  // namespace morvalet::hardware
