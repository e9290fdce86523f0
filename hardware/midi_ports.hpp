#pragma once
// The MIDI side of the device layer as one table of operations, so that the
// studio's MIDI input runs the same way over the ALSA sequencer and over a
// scripted table in tests.
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hardware/device_error.hpp"
#include "hardware/midi_input.hpp"

namespace morvalet::hardware {

// One open port; dropping it stops its callback.
class MidiConnection {
public:
    virtual ~MidiConnection() = default;
    virtual const std::string& port_name() const = 0;
};

class MidiPorts {
public:
    virtual ~MidiPorts() = default;
    virtual std::expected<std::vector<MidiPort>, DeviceError> list_ports() = 0;
    // `on_event` runs on the layer's thread for every message that decodes.
    virtual std::expected<std::unique_ptr<MidiConnection>, DeviceError> connect(const MidiPort& port,
                                                                              MidiEventCallback on_event) = 0;
};

// The table over the ALSA sequencer.
std::unique_ptr<MidiPorts> system_midi_ports();

// The ports of open connections compared with a new listing, by name.
struct PortChanges {
    std::vector<std::size_t> gone;  // indices into the connected names no longer listed
    std::vector<MidiPort> added;    // listed ports without a connection, in listing order
};
PortChanges port_changes(std::span<const std::string> connected, std::span<const MidiPort> listed);

}  // namespace morvalet::hardware
