#pragma once
// The edit kinds: what a recorded transaction says it did. The number is the
// in-memory form; the name is what stored transactions and the interface use.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvalet::command {

enum class EditKind : std::uint8_t {
    rename_project,
    write_note,
    set_tempo,
    set_time_signature,
    set_loop,
    toggle_loop,
    toggle_metronome,
    set_swing,
    set_key,
    add_track,
    delete_track,
    move_track,
    rename_track,
    set_track_color,
    set_volume,
    set_pan,
    mute,
    solo,
    change_instrument,
    change_setting,
    load_starting_point,
    bypass_device,
    add_device,
    add_plugin,
    change_plugin,
    choose_knobs_shown,
    remove_device,
    move_device,
    replace_device,
    write_automation,
    delete_automation,
    move_automation_point,
    add_send,
    set_send_level,
    remove_send,
    group_tracks,
    add_marker,
    rename_marker,
    move_marker,
    remove_marker,
    add_tempo_change,
    move_tempo_change,
    set_tempo_change,
    remove_tempo_change,
    duplicate_track,
    add_shared_reverb,
    create_clip,
    move_clip,
    trim_clip,
    split_clip,
    consolidate_clips,
    duplicate_clip,
    delete_clip,
    rename_clip,
    set_clip_level,
    follow_tempo,
    set_clip_tempo,
    transpose_clip,
    reverse_clip,
    fade_clip,
    add_note,
    delete_notes,
    move_notes,
    resize_notes,
    set_velocity,
    transpose_notes,
    humanize_notes,
    quantize_notes,
    paste,
    // The history records these three itself; no edit command has them.
    keep_other_version,
    keep_as_is,
    restore_earlier_value,
};

inline constexpr std::size_t edit_kind_count = 72;

// The stored name of a kind ("rename-project" … "restore-earlier-value").
// A value outside 0 to 71 gives the empty text.
std::string_view kind_name(EditKind kind);

}  // namespace morvalet::command
