/*
 * Stands in for the MIDI port table in tests through one shared Script: table() hands the code
 * under test a Table over that script, and the test's setters change what the next list_ports or
 * connect will see. Table::connect counts the attempt, then either returns the refusal set for
 * that port's name or records the callback under that name and returns a Connection that erases it
 * when destroyed. play() calls a recorded callback directly on the test's thread, and the counters
 * show how often the code listed and tried.
 */
#pragma once
// A scripted MIDI table: the test sets the port list or a listing failure,
// refuses connections to chosen ports, and plays events into the open
// connections' callbacks itself.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hardware/midi_ports.hpp"

namespace morvalet::hardware {

class FakeMidiPorts {
public:
    // The table to hand to the code under test; it shares this fake's script.
    std::unique_ptr<MidiPorts> table() { return std::make_unique<Table>(script_); }

    void set_ports(const std::vector<std::string>& names) {
        std::vector<MidiPort> ports;
        // Each name is paired with "20:" and its index, so {"Keys", "Pads"} gives "20:0" and
        // "20:1"; this replaces any failure set by fail_listing.
        for (std::size_t i = 0; i < names.size(); ++i) ports.push_back({"20:" + std::to_string(i), names[i]});
        script_->listing = std::move(ports);
    }
    void fail_listing(DeviceError error) { script_->listing = std::unexpected(std::move(error)); }
    // Refusals are keyed by name and only checked in connect, so a connection already open stays
    // open.
    void refuse(const std::string& name, DeviceError error) { script_->refused[name] = std::move(error); }
    void accept(const std::string& name) { script_->refused.erase(name); }

    // Calls the callback of the open connection to `name`; false when none.
    bool play(const std::string& name, const MidiEvent& event) const {
        const auto found = script_->open.find(name);
        if (found == script_->open.end()) return false;
        found->second(event);
        return true;
    }
    bool connected(const std::string& name) const { return script_->open.contains(name); }
    int listings() const { return script_->listings; }
    int attempts(const std::string& name) const {
        const auto found = script_->attempts.find(name);
        return found == script_->attempts.end() ? 0 : found->second;
    }

private:
    struct Script {
        std::expected<std::vector<MidiPort>, DeviceError> listing = std::vector<MidiPort>{};
        std::map<std::string, DeviceError> refused;
        // One callback per name: a second connect to the same name replaces the first callback,
        // and whichever Connection is destroyed first erases the entry for both.
        std::map<std::string, MidiEventCallback> open;
        std::map<std::string, int> attempts;
        int listings = 0;
    };

    class Connection final : public MidiConnection {
    public:
        Connection(std::shared_ptr<Script> script, std::string name) : script_(std::move(script)), name_(std::move(name)) {}
        ~Connection() override { script_->open.erase(name_); }
        const std::string& port_name() const override { return name_; }

    private:
        std::shared_ptr<Script> script_;
        std::string name_;
    };

    class Table final : public MidiPorts {
    public:
        explicit Table(std::shared_ptr<Script> script) : script_(std::move(script)) {}
        std::expected<std::vector<MidiPort>, DeviceError> list_ports() override {
            ++script_->listings;
            return script_->listing;
        }
        std::expected<std::unique_ptr<MidiConnection>, DeviceError> connect(const MidiPort& port,
                                                                          MidiEventCallback on_event) override {
            // Counted before the refusal check, so refused tries show in attempts() too.
            ++script_->attempts[port.name];
            if (const auto refused = script_->refused.find(port.name); refused != script_->refused.end())
                return std::unexpected(refused->second);
            script_->open[port.name] = std::move(on_event);
            return std::make_unique<Connection>(script_, port.name);
        }

    private:
        std::shared_ptr<Script> script_;
    };

    std::shared_ptr<Script> script_ = std::make_shared<Script>();
};

}  // namespace morvalet::hardware
