#pragma once
// The argument of an action that runs a command, for the kinds views give.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "model/instrument_settings.hpp"
#include "model/object_id.hpp"
#include "plugins/protocol/protocol.hpp"
#include "units/content_hash.hpp"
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
// The folder of a listed project: "project.open-folder", "project.export-listed",
// "project.delete-listed", "project.restore-listed", "project.show-listed".
struct ProjectFolder {
    std::filesystem::path folder;
    friend bool operator==(const ProjectFolder&, const ProjectFolder&) = default;
};
struct ProjectRename {
    std::filesystem::path folder;  // "project.rename-listed"
    std::string name;
    friend bool operator==(const ProjectRename&, const ProjectRename&) = default;
};
struct ExportChoices {
    std::uint32_t choices = 0;  // "project.export.start": the export dialog's four bytes
    friend bool operator==(const ExportChoices&, const ExportChoices&) = default;
};
struct Device {
    model::ObjectId device;  // "device.open-window", "device.restart-plugin"
    friend bool operator==(const Device&, const Device&) = default;
};
struct PluginChoice {
    model::ObjectId track;  // "device.add-plugin": the catalogue's plug-in and where it goes
    protocol::PluginFormat format = protocol::PluginFormat::clap;
    std::string id;
    friend bool operator==(const PluginChoice&, const PluginChoice&) = default;
};
struct SamplePlacement {
    units::ContentHash recording;  // "sample.place"
    friend bool operator==(const SamplePlacement&, const SamplePlacement&) = default;
};
struct Divergence {
    std::uint64_t id = 0;  // "divergence.keep", "divergence.bring-back"
    friend bool operator==(const Divergence&, const Divergence&) = default;
};
// The sign-in texts as typed; the account commands check them.
struct Email {
    std::string address;  // "account.send-code"
    friend bool operator==(const Email&, const Email&) = default;
};
struct Code {
    std::string code;  // "account.enter-code"
    friend bool operator==(const Code&, const Code&) = default;
};
struct CloudProject {
    std::string id;  // "project.bring-from-account": the account's id of the project
    friend bool operator==(const CloudProject&, const CloudProject&) = default;
};
}  // namespace command_argument

struct CommandArgument {
    using Position = command_argument::Position;
    using Track = command_argument::Track;
    using Process = command_argument::Process;
    using NewTrack = command_argument::NewTrack;
    using Bookmark = command_argument::Bookmark;
    using SettingsChange = command_argument::SettingsChange;
    using ProjectFolder = command_argument::ProjectFolder;
    using ProjectRename = command_argument::ProjectRename;
    using ExportChoices = command_argument::ExportChoices;
    using Device = command_argument::Device;
    using PluginChoice = command_argument::PluginChoice;
    using SamplePlacement = command_argument::SamplePlacement;
    using Divergence = command_argument::Divergence;
    using Email = command_argument::Email;
    using Code = command_argument::Code;
    using CloudProject = command_argument::CloudProject;
    std::variant<Position, Track, Process, NewTrack, Bookmark, SettingsChange, ProjectFolder, ProjectRename,
                 ExportChoices, Device, PluginChoice, SamplePlacement, Divergence, Email, Code, CloudProject>
        value;
    friend bool operator==(const CommandArgument&, const CommandArgument&) = default;
};

using SettingsChange = command_argument::SettingsChange;

}  // namespace morvalet::studio
