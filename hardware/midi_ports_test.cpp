/*
 * Checks port_changes against a table of cases: `gone` holds indices into the connected names that
 * the listing no longer has, and `added` holds the listed ports whose names are not connected;
 * listing order does not matter, as the reordered third case shows.
 */
#include "hardware/midi_ports.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvalet::hardware {
namespace {

std::vector<MidiPort> ports(const std::vector<std::string>& names) {
    std::vector<MidiPort> listed;
    // Addresses run "24:0", "24:1" and so on, taken from the count before each push.
    for (const auto& name : names) listed.push_back({"24:" + std::to_string(listed.size()), name});
    return listed;
}

std::vector<std::string> names(const std::vector<MidiPort>& listed) {
    std::vector<std::string> result;
    for (const auto& port : listed) result.push_back(port.name);
    return result;
}

TEST(PortChanges, ComparesConnectionsWithTheListingByName) {
    struct Case {
        std::vector<std::string> connected;
        std::vector<std::string> listed;
        std::vector<std::size_t> gone;
        std::vector<std::string> added;
    };
    const std::vector<Case> cases = {
        {{}, {"Keys", "Pads"}, {}, {"Keys", "Pads"}},
        {{"Keys", "Pads"}, {}, {0, 1}, {}},
        {{"Keys", "Pads"}, {"Pads", "Keys"}, {}, {}},
        {{"Keys", "Pads", "Drums"}, {"Drums", "Synth"}, {0, 1}, {"Synth"}},
    };
    for (const auto& c : cases) {
        const auto listed = ports(c.listed);
        const auto changes = port_changes(c.connected, listed);
        // Cases carry no label, so a failure names its case by the two counts.
        EXPECT_EQ(changes.gone, c.gone) << c.connected.size() << " connected, " << c.listed.size() << " listed";
        EXPECT_EQ(names(changes.added), c.added) << c.connected.size() << " connected, " << c.listed.size() << " listed";
    }
}

}  // namespace
}  // namespace morvalet::hardware
