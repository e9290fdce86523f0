/*
 * Backs the MidiPorts table with the ALSA sequencer: listing forwards to `list_midi_ports`.
 * Connecting wraps a MidiInput, so dropping the connection stops its thread. `port_changes`
 * compares open connections with a listing by name.
 */
#include "hardware/midi_ports.hpp"

#include <algorithm>
#include <utility>

namespace morvalet::hardware {
namespace {

class SequencerConnection final : public MidiConnection {
public:
    explicit SequencerConnection(MidiInput input) : input_(std::move(input)) {}
    const std::string& port_name() const override { return input_.port().name; }

private:
    MidiInput input_;
};

class SequencerPorts final : public MidiPorts {
public:
    std::expected<std::vector<MidiPort>, DeviceError> list_ports() override { return list_midi_ports(); }

    std::expected<std::unique_ptr<MidiConnection>, DeviceError> connect(const MidiPort& port,
                                                                      MidiEventCallback on_event) override {
        auto input = open_midi_input(port, std::move(on_event));
        if (!input) return std::unexpected(std::move(input).error());
        return std::make_unique<SequencerConnection>(std::move(*input));
    }
};

}  // namespace

std::unique_ptr<MidiPorts> system_midi_ports() { return std::make_unique<SequencerPorts>(); }

// Gone indices come in ascending order. Example: connected {A, B} and listed {B, C} gives gone {0}
// and added {C}. A name listed twice is added twice when unconnected.
PortChanges port_changes(std::span<const std::string> connected, std::span<const MidiPort> listed) {
    PortChanges changes;
    for (std::size_t i = 0; i < connected.size(); ++i) {
        const bool listed_still =
            std::any_of(listed.begin(), listed.end(), [&](const MidiPort& port) { return port.name == connected[i]; });
        if (!listed_still) changes.gone.push_back(i);
    }
    for (const auto& port : listed)
        if (std::find(connected.begin(), connected.end(), port.name) == connected.end()) changes.added.push_back(port);
    return changes;
}

}  // namespace morvalet::hardware
