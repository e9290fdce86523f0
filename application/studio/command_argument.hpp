#pragma once
// The argument of an action that runs a command, for the kinds views give.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "model/instrument_settings.hpp"
#include "model/object_id.hpp"
#include "units/rational.hpp"

namespace morvalet::studio {

// The alternatives live outside their records so that their member
// defaults count when the variants are made.
namespace new_track_instrument {
struct Synth {
    model::InstrumentSettings::Synth settings;  // a built-in preset's id and sound
    friend bool operator==(const Synth&, const Synth&) = default;
};
struct DrumKit {
    float decay = 0.5f;
    float tone = 0.5f;
    friend bool operator==(const DrumKit&, const DrumKit&) = default;
};
struct Sampled {
    std::uint32_t number = 0;  // in the instrument library
    friend bool operator==(const Sampled&, const Sampled&) = default;
};
}  // namespace new_track_instrument

// What a new track plays.
struct NewTrackInstrument {
    using Synth = new_track_instrument::Synth;
    using DrumKit = new_track_instrument::DrumKit;
    using Sampled = new_track_instrument::Sampled;
    std::variant<Synth, DrumKit, Sampled> value;
    friend bool operator==(const NewTrackInstrument&, const NewTrackInstrument&) = default;
};

namespace command_argument {
struct Position {
    units::Rational beats;  // "transport.seek"
    friend bool operator==(const Position&, const Position&) = default;
};
struct Track {
    model::ObjectId track;  // "track.arm"
    friend bool operator==(const Track&, const Track&) = default;
};
struct Process {
    std::uint64_t id = 0;  // "process.cancel"
    friend bool operator==(const Process&, const Process&) = default;
};
struct NewTrack {
    std::string name;  // "track.add"
    NewTrackInstrument instrument;
    friend bool operator==(const NewTrack&, const NewTrack&) = default;
};
struct Bookmark {
    std::size_t index = 0;  // "history.try-again-from": in the history's list of bookmarks
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};
// "settings.change": the kind of change (0 to 16), its value (a choice or
// flag read unsigned, a step read signed) and, for kind 1, the scale.
struct SettingsChange {
    std::uint8_t kind = 0;
    std::uint8_t value = 0;
    float scale = 0;
    friend bool operator==(const SettingsChange&, const SettingsChange&) = default;
};
}  // namespace command_argument

struct CommandArgument {
    using Position = command_argument::Position;
    using Track = command_argument::Track;
    using Process = command_argument::Process;
    using NewTrack = command_argument::NewTrack;
    using Bookmark = command_argument::Bookmark;
    using SettingsChange = command_argument::SettingsChange;
    std::variant<Position, Track, Process, NewTrack, Bookmark, SettingsChange> value;
    friend bool operator==(const CommandArgument&, const CommandArgument&) = default;
};

using SettingsChange = command_argument::SettingsChange;

}  // namespace morvalet::studio
