#pragma once
// The edit kinds: what a recorded transaction says it did. The number is the
// in-memory form; the name is what stored transactions and the interface use.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvalet::command {

enum class EditKind : std::uint8_t {
    RenameProject,
    WriteNote,
    SetTempo,
    SetTimeSignature,
    SetLoop,
    ToggleLoop,
    ToggleMetronome,
    SetSwing,
    SetKey,
    AddTrack,
    DeleteTrack,
    MoveTrack,
    RenameTrack,
    SetTrackColor,
    SetVolume,
    SetPan,
    Mute,
    Solo,
    ChangeInstrument,
    ChangeSetting,
    LoadStartingPoint,
    BypassDevice,
    AddDevice,
    AddPlugin,
    ChangePlugin,
    ChooseKnobsShown,
    RemoveDevice,
    MoveDevice,
    ReplaceDevice,
    WriteAutomation,
    DeleteAutomation,
    MoveAutomationPoint,
    AddSend,
    SetSendLevel,
    RemoveSend,
    GroupTracks,
    AddMarker,
    RenameMarker,
    MoveMarker,
    RemoveMarker,
    AddTempoChange,
    MoveTempoChange,
    SetTempoChange,
    RemoveTempoChange,
    DuplicateTrack,
    AddSharedReverb,
    CreateClip,
    MoveClip,
    TrimClip,
    SplitClip,
    ConsolidateClips,
    DuplicateClip,
    DeleteClip,
    RenameClip,
    SetClipLevel,
    FollowTempo,
    SetClipTempo,
    TransposeClip,
    ReverseClip,
    FadeClip,
    AddNote,
    DeleteNotes,
    MoveNotes,
    ResizeNotes,
    SetVelocity,
    TransposeNotes,
    HumanizeNotes,
    QuantizeNotes,
    Paste,
    // The history records these three itself; no edit command has them.
    KeepOtherVersion,
    KeepAsIs,
    RestoreEarlierValue,
};

inline constexpr std::size_t edit_kind_count = 72;

// The stored name of a kind ("rename-project" … "restore-earlier-value").
// A value outside 0 to 71 gives the empty text.
std::string_view kind_name(EditKind kind);

}  // namespace morvalet::command
