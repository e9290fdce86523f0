#pragma once
// What the playback side hands the studio through the feeder's shared lists:
// decoded recordings, plug-in changes, knob texts and notices. Each list is
// taken whole under its lock; the work on it is done after the lock is let
// go, so the playback threads never wait for the studio.
#include <optional>

#include "commands/edit_command.hpp"
#include "model/project.hpp"
#include "playback/feeder_state.hpp"

namespace morvalet::studio {

class Studio;

// The "change-plugin" edit a plug-in's reported change needs in `song`, or
// none when the device is gone, is no plug-in device, or nothing differs
// from what the song holds. Knobs the device has no parameter for, or whose
// value does not fit, are left out; the rest still count.
std::optional<command::edit::ChangePlugin> plugin_change_edit(const model::ProjectRecord& song,
                                                             const feeder::CapturedState& change);

// Each of these takes its list and returns whether it held anything.
// Files each decoded recording's entry and analysis under its hash.
bool take_decoded_recordings(Studio& studio);
// Applies the due plug-in changes; while a gesture is open they are held, in
// order, for the first pass without one, so that no background edit cuts
// into a drag.
bool take_plugin_changes(Studio& studio);
// Keeps the knob texts that arrived for the views.
bool take_knob_texts(Studio& studio);
// Asks the feeder, one request per device in ascending id, for the texts
// the views wanted.
void ask_for_wanted_knob_texts(Studio& studio);
// Pushes the playback side's notices as they are.
bool take_playback_notices(Studio& studio);

}  // namespace morvalet::studio
