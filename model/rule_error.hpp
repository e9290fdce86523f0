/*
 * Carries a refused song rule as a view of one fixed text, and lists those texts. Each view points
 * at a string literal with static storage, so a RuleError can be copied and kept after the check
 * that made it has returned. Two errors are equal when their texts hold the same characters, which
 * is how the tests compare a refusal with the rule they expect.
 */
#pragma once
// A broken song rule. Each rule is also its own text: the text states the
// rule, and the first broken rule is the one reported.
#include <string>
#include <string_view>

namespace morvalet::model {

struct RuleError {
    std::string_view text;  // one of the static texts of rule_texts.hpp
    friend bool operator==(const RuleError&, const RuleError&) = default;
};

// Copies the text into a string the caller owns; the rule text is the whole message and names no
// object.
inline std::string describe(const RuleError& error) { return std::string(error.text); }

namespace rule_text {
inline constexpr std::string_view name = "a name is not empty after trimming";
inline constexpr std::string_view content_hash = "a content hash is 64 lowercase hexadecimal digits";
inline constexpr std::string_view parameter_name = "a parameter name is lowercase words joined by hyphens";
// check_clip_record refuses with this when the start is negative, the length is zero or less, or
// start plus length overflows.
inline constexpr std::string_view clip_extent =
    "a clip starts at or after bar one, has a length, and ends where it can be told";
inline constexpr std::string_view clip_offset = "a clip's content offset is not negative";
inline constexpr std::string_view clip_fades = "a clip's fades are not negative";
inline constexpr std::string_view plugin_named = "a plugin device names its plugin";
inline constexpr std::string_view plugin_identity = "a plugin describes itself with knobs that have a range";
inline constexpr std::string_view builtin_names_plugin = "only a plugin device names a plugin";
inline constexpr std::string_view builtin_keeps_state = "only a plugin device keeps a plugin's state";
inline constexpr std::string_view device_parameters =
    "a device holds only its own parameters, each within its range";
inline constexpr std::string_view device_revision = "a device plays with a revision of its sound that this build has";
inline constexpr std::string_view device_face = "a plugin's face shows only knobs the song keeps, each once";
inline constexpr std::string_view notes_once = "each note of a content appears once";
inline constexpr std::string_view schema = "a stored project is in the shape this build reads";
// Checked right after the schema: the stored tempo list must hold exactly one entry, and that
// entry must sit at beat 0.
inline constexpr std::string_view own_tempo = "the song's own tempo is one, at the start";
inline constexpr std::string_view tempo_changes = "each tempo change appears once, after the start";
inline constexpr std::string_view one_master = "a project has one master";
inline constexpr std::string_view master_root = "the master is the root of the tracks";
inline constexpr std::string_view markers_once = "each marker appears once";
inline constexpr std::string_view tracks_once = "each track appears once";
// Covers a parent that does not exist, a cycle of tracks, and any second parentless track, because
// none of these reaches the master.
inline constexpr std::string_view tracks_in_groups = "every track is inside a group that exists";
inline constexpr std::string_view contents_once = "each content appears once";
inline constexpr std::string_view clip_placed = "a clip is on a track and shows content";
inline constexpr std::string_view send_joins = "a send joins two tracks without feeding back";
inline constexpr std::string_view device_placed = "a device is on a track, which has one instrument at most";
inline constexpr std::string_view curve_moves = "a curve moves a numeric parameter of a device within its range";
}  // namespace rule_text

}  // namespace morvalet::model
