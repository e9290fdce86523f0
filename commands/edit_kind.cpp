/*
 * Gives each EditKind its stored name by indexing a table with the enum's number.
 */
#include "commands/edit_kind.hpp"

#include <array>

namespace morvalet::command {

namespace {

// Entry n is the name of kind n, so this table and the enum must list kinds in the same order. A
// shift would change every later stored name. Fewer names than edit_kind_count would leave empty
// views at the end.
constexpr std::array<std::string_view, edit_kind_count> kind_names = {
    "rename-project",
    "write-note",
    "set-tempo",
    "set-time-signature",
    "set-loop",
    "toggle-loop",
    "toggle-metronome",
    "set-swing",
    "set-key",
    "add-track",
    "delete-track",
    "move-track",
    "rename-track",
    "set-track-color",
    "set-volume",
    "set-pan",
    "mute",
    "solo",
    "change-instrument",
    "change-setting",
    "load-starting-point",
    "bypass-device",
    "add-device",
    "add-plugin",
    "change-plugin",
    "choose-knobs-shown",
    "remove-device",
    "move-device",
    "replace-device",
    "write-automation",
    "delete-automation",
    "move-automation-point",
    "add-send",
    "set-send-level",
    "remove-send",
    "group-tracks",
    "add-marker",
    "rename-marker",
    "move-marker",
    "remove-marker",
    "add-tempo-change",
    "move-tempo-change",
    "set-tempo-change",
    "remove-tempo-change",
    "duplicate-track",
    "add-shared-reverb",
    "create-clip",
    "move-clip",
    "trim-clip",
    "split-clip",
    "consolidate-clips",
    "duplicate-clip",
    "delete-clip",
    "rename-clip",
    "set-clip-level",
    "follow-tempo",
    "set-clip-tempo",
    "transpose-clip",
    "reverse-clip",
    "fade-clip",
    "add-note",
    "delete-notes",
    "move-notes",
    "resize-notes",
    "set-velocity",
    "transpose-notes",
    "humanize-notes",
    "quantize-notes",
    "paste",
    "keep-other-version",
    "keep-as-is",
    "restore-earlier-value",
};

// Ties the count to the last enumerator: a kind added after restore_earlier_value without raising
// edit_kind_count fails to compile.
static_assert(static_cast<std::size_t>(EditKind::restore_earlier_value) + 1 == edit_kind_count);

}  // namespace

std::string_view kind_name(EditKind kind) {
    auto const index = static_cast<std::size_t>(kind);
    // A number from 72 to 255, reachable only through a cast, gives the empty view instead of
    // reading past the table.
    return index < kind_names.size() ? kind_names[index] : std::string_view{};
}

}  // namespace morvalet::command
