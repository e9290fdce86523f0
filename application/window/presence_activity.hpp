#pragma once
// What the chat client's presence shows of the studio's work: the activity
// (the open project with its tempo and key, when the person lets it show)
// or nothing, handed over only when it changed.
#include <cstdint>
#include <optional>
#include <string>

#include "application/studio/record/studio_services.hpp"
#include "units/key.hpp"

namespace morvalet::window {

// Wall-clock seconds and nanoseconds since 1970.
struct WallInstant {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    friend bool operator==(const WallInstant&, const WallInstant&) = default;
};

struct PresenceSent {
    bool activity = false;  // false: a clear
    bool shows_project = false;
    std::string name;  // these three only when the project was shown
    double tempo = 0;
    std::optional<units::KeyRecord> key;
};

struct PresenceState {
    std::optional<PresenceSent> last;  // none: nothing sent yet
    std::optional<WallInstant> activity_start;
};

// One sending: an activity with its start and, when the project is shown,
// its name, tempo and key text; or a clear.
struct PresenceSending {
    bool clear = false;
    std::optional<WallInstant> start;
    std::optional<std::string> name;
    std::optional<double> tempo;
    std::optional<std::string> key_text;
    friend bool operator==(const PresenceSending&, const PresenceSending&) = default;
};

// "E♭ minor", "A♭ major": the tonic named as the mode spells it.
std::string presence_key_text(units::KeyRecord key);

// One pass: what to send, or none when nothing changed; the state keeps
// what was sent.
std::optional<PresenceSending> presence_step(PresenceState& state, const studio::PresenceInputs& inputs,
                                             WallInstant now);

}  // namespace morvalet::window
