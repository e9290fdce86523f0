#pragma once
// What an import changed, simplified or left behind, one remark at a time.
// The readers make most of them while reading, the project maker while
// writing, and the import dialog the ones that depend on the chosen sounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morvalet::document {

// The kinds in their fixed order; each is shown by one message (the drum
// kit by one of four).
enum class ImportRemarkKind : std::uint8_t {
    signature_changes,     // count
    signature_not_kept,    // numerator, denominator
    tempo_not_kept,        // tempo
    pedal,                 // names (tracks)
    expression,            // names (tracks)
    sound_changes,         // names (tracks)
    lyrics,
    notes_ended,           // count
    cut_short,
    track_left_out,        // track
    clip_left_out,         // track, clip
    curve_left_out,        // track
    fader_not_kept,        // track
    effects,               // track, names (effects)
    returns,               // names (tracks)
    session_left_out,      // count
    session_laid_out,      // count
    device_curves,         // names (tracks)
    clip_curves,           // names (tracks)
    muted_clips,           // count
    tempo_glides,
    warping,               // count
    pitch,                 // count
    repeats,               // track, clip
    recording_missing,     // name, count (the clips that play it)
    recording_not_audio,   // name
    recording_too_large,   // name
    recording_not_stored,  // name
    plugin_settings,       // names (plug-ins)
    patterns_laid_out,     // count
    muted_clips_kept,      // count
    automation_clips,      // count
    arrangements,          // count
    notes_outside,         // count
    mixer,
    grooves,               // count
    chance,                // count
    timing_offset,         // names (tracks)
    split_pan,             // names (tracks)
    crossfader,            // names (tracks)
    routing,               // names (tracks)
    takes,                 // names (tracks)
    curves_straightened,   // names (tracks)
    main_pan,
    scene_tempos,          // count
    controllers,           // names (tracks)
    system_messages,       // count
    note_slides,           // count
    note_settings,         // count
    tuning,                // names (tracks)
    song_tuning,           // amount
    swing,
    pattern_curves,        // count
    samples,               // track, sound
    drum_kit,              // track, sound, count (silent notes), notes (all), samples
    newer,                 // version
    // The web studio's projects, replayed as edits: what an edit would
    // not take is left out, and only that.
    tempo_out_of_range,    // tempo (the project keeps its own)
    main_volume,           //
    synth_setting,         // track, name (the synth parameter's key: "cutoff", …, "detune"), value
    drum_kit_settings,     // track
    instrument_unknown,    // track, name
    notes_left_out,        // track, clip, count, and the first: value (its beat), pitch (as the file has it)
    clip_recording_missing,  // track, clip
    clip_offset,           // track, clip
    clip_level,            // track, clip
    edit_refused,          // name (the edit's kind), reason
    sample_missing,        // name
};
inline constexpr std::size_t import_remark_kind_count = 67;
static_assert(static_cast<std::size_t>(ImportRemarkKind::sample_missing) + 1 == import_remark_kind_count);

// One remark: its kind and the data the kind reads, as commented above;
// the other fields stay at their defaults.
struct ImportRemark {
    ImportRemarkKind kind = ImportRemarkKind::lyrics;
    std::uint64_t count = 0;
    std::uint64_t notes = 0;  // the drum kit's part: all its notes
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 0;
    double tempo = 0.0;       // beats per minute
    std::int32_t amount = 0;  // cents
    std::string track;        // a part's name as the file has it
    std::string clip;
    std::string name;         // a recording's name as the song gives it
    std::string sound;        // the display name of the sound chosen for the part, empty when nothing plays it
    std::string version;
    std::vector<std::string> names;  // tracks, effects or plug-ins
    bool samples = false;            // the part played samples that stay behind
    double value = 0.0;              // a number as the file has it
    std::int64_t pitch = 0;          // a note's key as the file has it
    std::string reason;              // why an edit was refused, in words
    friend bool operator==(const ImportRemark&, const ImportRemark&) = default;
};

}  // namespace morvalet::document
