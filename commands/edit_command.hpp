/*
 * Each form is a plain struct whose fields are its arguments, and most forms also carry a
 * compile-time kind member, set by a macro, naming the EditKind they record. EditCommand is the
 * std::variant of all the forms, in a fixed order that the test's table of kinds follows entry by
 * entry. Six kinds have two forms each, and both forms carry the same kind member.
 * SetRecordingSetting has no kind member: which of the five recording settings it holds chooses
 * its kind. kind_of turns any form into that single kind.
 */
#pragma once
// An EditCommand is one change a person makes to the song: one of 71 forms,
// each carrying the arguments of its kind. The command application turns a
// command into operations; commands are plain values, read and never
// consumed by it.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "commands/clipboard.hpp"
#include "commands/edit_kind.hpp"
#include "commands/placement.hpp"
#include "model/instrument_settings.hpp"
#include "model/records.hpp"

namespace morvalet::command {

namespace edit {

using model::AudioReferenceRecord;
using model::AutomationTarget;
using model::ContentHash;
using model::InstrumentSettings;
using model::ObjectId;
using model::ParameterName;
using model::ParameterValue;
using units::Rational;
using Ids = std::vector<ObjectId>;

// A note a command adds.
struct NewNote {
    Rational start;
    Rational length;
    // 6000 cents is 60 semitones, that is MIDI note 60. A uint32 allows far more than 12700, and
    // unreadable_value in the rules fixture treats a stored note pitch above 12700 as one the
    // record readers refuse.
    std::uint32_t pitch = 6000;  // cents: 100 per semitone, 12700 for the highest MIDI note
    // The same check treats a stored velocity outside 1 to 127 as unreadable, so 0 and 128 to 255
    // fit the type but not the song.
    std::uint8_t velocity = 100;
};

// One parameter and the value to give it. Settings lists several of these for the forms that set
// many parameters of one device in a single command.
struct Setting {
    ParameterName parameter;
    ParameterValue value;
};
using Settings = std::vector<Setting>;

// One point of an automation line: a time position and the value there.
struct AutomationPoint {
    Rational at;
    double value = 0;
};

// NoteMove, NoteLength and NoteVelocity each name an existing note by id. The notes content that
// holds them is named once, by the form that carries the list.
struct NoteMove {
    ObjectId note{};
    Rational start;
    std::uint32_t pitch = 6000;  // cents
};
struct NoteLength {
    ObjectId note{};
    Rational length;
};
struct NoteVelocity {
    ObjectId note{};
    std::uint8_t velocity = 100;
};

// A recording's own setting; which one decides the kind of the command.
namespace recording {
struct Level { float gain = 0; };                      // decibels
// unreadable_value counts a stored following above 2 as unreadable, so only the three listed
// values survive.
struct Following { std::uint8_t following = 0; };      // 0 as-recorded, 1 keeping-pitch, 2 repitched
// When a tempo is present, the reader check accepts only 20 to 400 beats per minute. None always
// passes.
struct Tempo { std::optional<double> tempo; };         // beats per minute, or none
// The reader check accepts -24 to 24 semitones, a narrower range than the int8 allows.
struct Transposition { std::int8_t semitones = 0; };
struct Reversed { bool reversed = false; };
}  // namespace recording
using RecordingSetting = std::variant<recording::Level, recording::Following, recording::Tempo,
                                      recording::Transposition, recording::Reversed>;

// Gives a form a static constexpr member named kind. The member adds no data, so forms stay
// aggregates built with braces, as the tests do. Forms that share a kind repeat the same value.
// The macro is undefined after the last form, so it does not reach files that include this header.
#define MORVALET_EDIT_KIND(name) static constexpr EditKind kind = EditKind::name

// Kinds 0 to 8 change values of the song itself, and none of their forms names an object.
struct RenameProject { MORVALET_EDIT_KIND(rename_project); std::string name; };
struct WriteNote { MORVALET_EDIT_KIND(write_note); std::optional<std::string> note; };
struct SetTempo { MORVALET_EDIT_KIND(set_tempo); double tempo = 120; };
struct SetTimeSignature { MORVALET_EDIT_KIND(set_time_signature); model::TimeSignatureRecord time_signature; };
struct SetLoop { MORVALET_EDIT_KIND(set_loop); model::LoopRangeRecord range; };
struct ToggleLoop { MORVALET_EDIT_KIND(toggle_loop); bool on = false; };
struct ToggleMetronome { MORVALET_EDIT_KIND(toggle_metronome); bool on = false; };
struct SetSwing { MORVALET_EDIT_KIND(set_swing); std::uint8_t swing = 0; };
struct SetKey { MORVALET_EDIT_KIND(set_key); std::optional<model::KeyRecord> key; };
struct AddTrack {
    MORVALET_EDIT_KIND(add_track);
    std::optional<ObjectId> parent;  // none: the master
    Placement placement;
    std::string name;
    std::optional<InstrumentSettings> instrument;
};
// Names several tracks at once. GroupTracks and AddSharedReverb take their tracks as a list the
// same way.
struct DeleteTrack { MORVALET_EDIT_KIND(delete_track); Ids tracks; };
// Here the parent is always an id. Only AddTrack can leave it out.
struct MoveTrack { MORVALET_EDIT_KIND(move_track); ObjectId track{}; ObjectId parent{}; Placement placement; };
struct RenameTrack { MORVALET_EDIT_KIND(rename_track); ObjectId track{}; std::string name; };
struct SetTrackColor { MORVALET_EDIT_KIND(set_track_color); ObjectId track{}; std::uint8_t color = 0; };
struct SetVolume { MORVALET_EDIT_KIND(set_volume); ObjectId track{}; float volume = 0; };
struct SetPan { MORVALET_EDIT_KIND(set_pan); ObjectId track{}; float pan = 0; };
struct Mute { MORVALET_EDIT_KIND(mute); ObjectId track{}; bool muted = false; };
struct Solo { MORVALET_EDIT_KIND(solo); ObjectId track{}; bool soloed = false; };
struct ChangeInstrument {
    MORVALET_EDIT_KIND(change_instrument);
    ObjectId track{};
    std::optional<InstrumentSettings> instrument;
};
// One of the two forms of change_setting: a single parameter of one device.
struct ChangeSetting {
    MORVALET_EDIT_KIND(change_setting);
    ObjectId device{};
    ParameterName parameter;
    ParameterValue value;
};
// The other change_setting form: several parameters of one device in one command. Both forms
// record the same kind.
struct ChangeSettings { MORVALET_EDIT_KIND(change_setting); ObjectId device{}; Settings settings; };
struct LoadStartingPoint { MORVALET_EDIT_KIND(load_starting_point); ObjectId device{}; Settings settings; };
struct BypassDevice { MORVALET_EDIT_KIND(bypass_device); ObjectId device{}; bool enabled = true; };
struct AddDevice {
    MORVALET_EDIT_KIND(add_device);
    ObjectId track{};
    Placement placement;
    std::uint8_t device_kind = 0;  // a built-in device kind
    Settings settings;
};
struct AddPlugin {
    MORVALET_EDIT_KIND(add_plugin);
    ObjectId track{};
    Placement placement;
    model::PluginIdentity identity;
};
struct ChangePlugin {
    MORVALET_EDIT_KIND(change_plugin);
    ObjectId device{};
    Settings settings;
    std::optional<ContentHash> state;
};
struct ChooseKnobsShown {
    MORVALET_EDIT_KIND(choose_knobs_shown);
    ObjectId device{};
    std::vector<std::uint32_t> knobs;
};
struct RemoveDevice { MORVALET_EDIT_KIND(remove_device); ObjectId device{}; };
struct MoveDevice { MORVALET_EDIT_KIND(move_device); ObjectId device{}; Placement placement; };
struct ReplaceDevice {
    MORVALET_EDIT_KIND(replace_device);
    ObjectId device{};
    std::uint8_t device_kind = 0;  // a built-in device kind
    Settings settings;
};
// write_automation has two forms: this one carries only points, while WriteAutomationRange also
// gives a from and a to position. Both record the same kind.
struct WriteAutomation {
    MORVALET_EDIT_KIND(write_automation);
    AutomationTarget target;
    std::vector<AutomationPoint> points;
};
struct WriteAutomationRange {
    MORVALET_EDIT_KIND(write_automation);
    AutomationTarget target;
    Rational from;
    Rational to;
    std::vector<AutomationPoint> points;
};
struct DeleteAutomation { MORVALET_EDIT_KIND(delete_automation); AutomationTarget target; Ids points; };
struct MoveAutomationPoint {
    MORVALET_EDIT_KIND(move_automation_point);
    AutomationTarget target;
    ObjectId point{};
    Rational at;
    double value = 0;
};
struct AddSend { MORVALET_EDIT_KIND(add_send); ObjectId from{}; ObjectId to{}; float level = 0; };
struct SetSendLevel { MORVALET_EDIT_KIND(set_send_level); ObjectId send{}; float level = 0; };
struct RemoveSend { MORVALET_EDIT_KIND(remove_send); ObjectId send{}; };
struct GroupTracks { MORVALET_EDIT_KIND(group_tracks); Ids tracks; std::string name; };
struct AddMarker { MORVALET_EDIT_KIND(add_marker); Rational at; std::string name; };
struct RenameMarker { MORVALET_EDIT_KIND(rename_marker); ObjectId marker{}; std::string name; };
struct MoveMarker { MORVALET_EDIT_KIND(move_marker); ObjectId marker{}; Rational at; };
struct RemoveMarker { MORVALET_EDIT_KIND(remove_marker); ObjectId marker{}; };
struct AddTempoChange { MORVALET_EDIT_KIND(add_tempo_change); Rational at; double tempo = 120; };
struct MoveTempoChange { MORVALET_EDIT_KIND(move_tempo_change); ObjectId tempo_change{}; Rational at; };
struct SetTempoChange { MORVALET_EDIT_KIND(set_tempo_change); ObjectId tempo_change{}; double tempo = 120; };
struct RemoveTempoChange { MORVALET_EDIT_KIND(remove_tempo_change); ObjectId tempo_change{}; };
struct DuplicateTrack { MORVALET_EDIT_KIND(duplicate_track); ObjectId track{}; std::string name; };
struct AddSharedReverb { MORVALET_EDIT_KIND(add_shared_reverb); Ids tracks; std::string name; };
// create_clip has two forms: this one fills the clip with notes, CreateAudioClip with a recording
// reference. Both place the clip on one track by start and length.
struct CreateNotesClip {
    MORVALET_EDIT_KIND(create_clip);
    ObjectId track{};
    Rational start;
    Rational length;
    std::string name;
    std::vector<NewNote> notes;
};
struct CreateAudioClip {
    MORVALET_EDIT_KIND(create_clip);
    ObjectId track{};
    Rational start;
    Rational length;
    std::string name;
    AudioReferenceRecord audio;
};
// Every listed clip shares one offset and one optional track.
struct MoveClip { MORVALET_EDIT_KIND(move_clip); Ids clips; Rational offset; std::optional<ObjectId> track; };
// trim_clip has two forms: this one sets a clip's length, TrimClipStart its start.
struct TrimClipLength { MORVALET_EDIT_KIND(trim_clip); ObjectId clip{}; Rational length; };
struct TrimClipStart { MORVALET_EDIT_KIND(trim_clip); ObjectId clip{}; Rational start; };
struct SplitClip { MORVALET_EDIT_KIND(split_clip); Ids clips; Rational at; };
struct ConsolidateClips { MORVALET_EDIT_KIND(consolidate_clips); Ids clips; };
struct DuplicateClip { MORVALET_EDIT_KIND(duplicate_clip); Ids clips; bool share_content = false; };
struct DeleteClip { MORVALET_EDIT_KIND(delete_clip); Ids clips; };
struct RenameClip { MORVALET_EDIT_KIND(rename_clip); ObjectId clip{}; std::string name; };
// Kinds 54 to 58, decided by the setting.
struct SetRecordingSetting { Ids clips; RecordingSetting setting; };
struct FadeClip {
    MORVALET_EDIT_KIND(fade_clip);
    ObjectId clip{};
    std::optional<Rational> fade_in;   // none: unchanged
    std::optional<Rational> fade_out;  // none: unchanged
};
// add_note has two forms: a list of notes into a notes content named directly, or AddNoteToClip
// with one note named by its clip.
struct AddNotes { MORVALET_EDIT_KIND(add_note); ObjectId content{}; std::vector<NewNote> notes; };
struct AddNoteToClip { MORVALET_EDIT_KIND(add_note); ObjectId clip{}; NewNote note; };
struct DeleteNotes { MORVALET_EDIT_KIND(delete_notes); ObjectId content{}; Ids notes; };
struct MoveNotes { MORVALET_EDIT_KIND(move_notes); ObjectId content{}; std::vector<NoteMove> moves; };
struct ResizeNotes { MORVALET_EDIT_KIND(resize_notes); ObjectId content{}; std::vector<NoteLength> lengths; };
struct SetVelocity { MORVALET_EDIT_KIND(set_velocity); ObjectId content{}; std::vector<NoteVelocity> velocities; };
// amount is signed, so one form serves both directions.
struct TransposeNotes { MORVALET_EDIT_KIND(transpose_notes); ObjectId content{}; Ids notes; std::int32_t amount = 0; };
struct HumanizeNotes {
    MORVALET_EDIT_KIND(humanize_notes);
    ObjectId content{};
    Ids notes;
    std::uint32_t amount = 0;  // percent: its low byte counts
};
// Unlike the other note forms here, this one names a clip rather than a content.
struct QuantizeNotes {
    MORVALET_EDIT_KIND(quantize_notes);
    ObjectId clip{};  // its content holds the notes
    Ids notes;
    Rational grid;
    std::uint32_t strength = 0;  // percent: its low byte counts
};
// paste has two forms: copied clips at a position with an optional track, or PasteNotes putting
// copied notes into one notes content with an optional position.
struct PasteClips {
    MORVALET_EDIT_KIND(paste);
    std::vector<CopiedClip> clips;
    Rational position;
    std::optional<ObjectId> track;
};
struct PasteNotes {
    MORVALET_EDIT_KIND(paste);
    ObjectId content{};
    std::vector<CopiedNote> notes;
    std::optional<Rational> position;
};

#undef MORVALET_EDIT_KIND

}  // namespace edit

using EditCommand = std::variant<
    edit::RenameProject, edit::WriteNote, edit::SetTempo, edit::SetTimeSignature, edit::SetLoop, edit::ToggleLoop,
    edit::ToggleMetronome, edit::SetSwing, edit::SetKey, edit::AddTrack, edit::DeleteTrack, edit::MoveTrack,
    edit::RenameTrack, edit::SetTrackColor, edit::SetVolume, edit::SetPan, edit::Mute, edit::Solo,
    edit::ChangeInstrument, edit::ChangeSetting, edit::ChangeSettings, edit::LoadStartingPoint, edit::BypassDevice,
    edit::AddDevice, edit::AddPlugin, edit::ChangePlugin, edit::ChooseKnobsShown, edit::RemoveDevice,
    edit::MoveDevice, edit::ReplaceDevice, edit::WriteAutomation, edit::WriteAutomationRange,
    edit::DeleteAutomation, edit::MoveAutomationPoint, edit::AddSend, edit::SetSendLevel, edit::RemoveSend,
    edit::GroupTracks, edit::AddMarker, edit::RenameMarker, edit::MoveMarker, edit::RemoveMarker,
    edit::AddTempoChange, edit::MoveTempoChange, edit::SetTempoChange, edit::RemoveTempoChange,
    edit::DuplicateTrack, edit::AddSharedReverb, edit::CreateNotesClip, edit::CreateAudioClip, edit::MoveClip,
    edit::TrimClipLength, edit::TrimClipStart, edit::SplitClip, edit::ConsolidateClips, edit::DuplicateClip,
    edit::DeleteClip, edit::RenameClip, edit::SetRecordingSetting, edit::FadeClip, edit::AddNotes,
    edit::AddNoteToClip, edit::DeleteNotes, edit::MoveNotes, edit::ResizeNotes, edit::SetVelocity,
    edit::TransposeNotes, edit::HumanizeNotes, edit::QuantizeNotes, edit::PasteClips, edit::PasteNotes>;

// Pins the number of forms, so adding or removing one fails here. The test's table of kinds is
// checked against the same size and must change with it.
static_assert(std::variant_size_v<EditCommand> == 71);

// The kind of a command: a recording setting gives the kind of its setting
// (level 54 … reversed 58), and both forms of a two-form kind give the one
// kind. Never one of the history's own kinds 69 to 71.
EditKind kind_of(const EditCommand& command);

}  // namespace morvalet::command
