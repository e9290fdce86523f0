/*
 * Builds the text of the project import dialog from an ImportState. dialog_data either hands an
 * already opened file's report to opened_file_data, or works out the summary, calls part_rows for
 * one row per part with notes, and calls report_lines for the lines of what is left behind.
 * report_lines takes its remarks from report_remarks, which puts its own drum kit, effects and
 * plug-in setting remarks before the song's and the state's remarks. remark_line turns each remark
 * into a message through the remark_messages table, indexed by remark kind, and ImportLookups'
 * optional callables name sound choices and find plug-ins.
 */
#include "views/view_model/project_import.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "importing/song/general_midi.hpp"

namespace morvalet::studio {

// Formats the message id with its arguments through format_message, adding nothing.
std::string localized_text(const localization::Localizer& localizer, std::string_view id,
                           std::span<const localization::MessageArgument> arguments) {
    return localization::format_message(localizer, id, arguments);
}

}  // namespace morvalet::studio

namespace morvalet::project_import {

namespace project_import_lines {

using document::ImportRemark;
using document::ImportRemarkKind;
using localization::MessageArgument;

// Which of a remark's fields its message shows, and under which names.
enum class RemarkData : std::uint8_t {
    none,
    count,
    signature,
    tempo,
    tracks,
    track,
    track_clip,
    track_effects,
    name_count,
    name,
    plugins,
    amount,
    track_sound,
    drum_kit,
    version,
    track_setting,
    track_name,
    notes,
    edit,
};

// One row of remark_messages: the message id for a remark kind and which RemarkData case of
// remark_line fills its arguments.
struct RemarkMessage {
    std::string_view id;  // the drum kit's is one of four, chosen by its data
    RemarkData data;
};

// Indexed by the numeric value of ImportRemarkKind, as the trailing numbers show, so entries must
// stay in the enum's order; remark_line returns an empty line for a kind past the end. Entry 54's
// id is not used as it stands: drum_kit_message picks among four.
constexpr std::array<RemarkMessage, document::import_remark_kind_count> remark_messages{{
    {"project-import-signature-changes", RemarkData::count},  // 0
    {"project-import-signature-not-kept", RemarkData::signature},  // 1
    {"project-import-tempo-not-kept", RemarkData::tempo},  // 2
    {"project-import-pedal", RemarkData::tracks},  // 3
    {"project-import-expression", RemarkData::tracks},  // 4
    {"project-import-sound-changes", RemarkData::tracks},  // 5
    {"project-import-lyrics", RemarkData::none},  // 6
    {"project-import-notes-ended", RemarkData::count},  // 7
    {"project-import-cut-short", RemarkData::none},  // 8
    {"project-import-track-left-out", RemarkData::track},  // 9
    {"project-import-clip-left-out", RemarkData::track_clip},  // 10
    {"project-import-curve-left-out", RemarkData::track},  // 11
    {"project-import-fader-not-kept", RemarkData::track},  // 12
    {"project-import-effects", RemarkData::track_effects},  // 13
    {"project-import-returns", RemarkData::tracks},  // 14
    {"project-import-session-left-out", RemarkData::count},  // 15
    {"project-import-session-laid-out", RemarkData::count},  // 16
    {"project-import-device-curves", RemarkData::tracks},  // 17
    {"project-import-clip-curves", RemarkData::tracks},  // 18
    {"project-import-muted-clips", RemarkData::count},  // 19
    {"project-import-tempo-glides", RemarkData::none},  // 20
    {"project-import-warping", RemarkData::count},  // 21
    {"project-import-pitch", RemarkData::count},  // 22
    {"project-import-repeats", RemarkData::track_clip},  // 23
    {"project-import-recording-missing", RemarkData::name_count},  // 24
    {"project-import-recording-not-audio", RemarkData::name},  // 25
    {"project-import-recording-too-large", RemarkData::name},  // 26
    {"project-import-recording-not-stored", RemarkData::name},  // 27
    {"project-import-plugin-settings", RemarkData::plugins},  // 28
    {"project-import-patterns-laid-out", RemarkData::count},  // 29
    {"project-import-muted-clips-kept", RemarkData::count},  // 30
    {"project-import-automation-clips", RemarkData::count},  // 31
    {"project-import-arrangements", RemarkData::count},  // 32
    {"project-import-notes-outside", RemarkData::count},  // 33
    {"project-import-mixer", RemarkData::none},  // 34
    {"project-import-grooves", RemarkData::count},  // 35
    {"project-import-chance", RemarkData::count},  // 36
    {"project-import-timing-offset", RemarkData::tracks},  // 37
    {"project-import-split-pan", RemarkData::tracks},  // 38
    {"project-import-crossfader", RemarkData::tracks},  // 39
    {"project-import-routing", RemarkData::tracks},  // 40
    {"project-import-takes", RemarkData::tracks},  // 41
    {"project-import-curves-straightened", RemarkData::tracks},  // 42
    {"project-import-main-pan", RemarkData::none},  // 43
    {"project-import-scene-tempos", RemarkData::count},  // 44
    {"project-import-controllers", RemarkData::tracks},  // 45
    {"project-import-system-messages", RemarkData::count},  // 46
    {"project-import-note-slides", RemarkData::count},  // 47
    {"project-import-note-settings", RemarkData::count},  // 48
    {"project-import-tuning", RemarkData::tracks},  // 49
    {"project-import-song-tuning", RemarkData::amount},  // 50
    {"project-import-swing", RemarkData::none},  // 51
    {"project-import-pattern-curves", RemarkData::count},  // 52
    {"project-import-samples", RemarkData::track_sound},  // 53
    {"project-import-off-kit", RemarkData::drum_kit},  // 54
    {"project-import-newer", RemarkData::version},  // 55
    {"project-import-tempo-out-of-range", RemarkData::tempo},  // 56
    {"project-import-main-volume", RemarkData::none},  // 57
    {"project-import-synth-setting", RemarkData::track_setting},  // 58
    {"project-import-drum-kit-settings", RemarkData::track},  // 59
    {"project-import-instrument-unknown", RemarkData::track_name},  // 60; without a name, unnamed
    {"project-import-notes-left-out", RemarkData::notes},  // 61
    {"project-import-clip-recording-missing", RemarkData::track_clip},  // 62
    {"project-import-clip-offset", RemarkData::track_clip},  // 63
    {"project-import-clip-level", RemarkData::track_clip},  // 64
    {"project-import-edit-refused", RemarkData::edit},  // 65
    {"project-import-sample-missing", RemarkData::name},  // 66
}};

// Joins with ", " and no final separator: {"Bass", "Lead"} gives "Bass, Lead"; an empty list gives
// an empty string.
std::string joined_names(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// The localized count of notes, used both in the part rows and in the drum kit remark's notes
// argument.
std::string notes_text(const localization::Localizer& localizer, std::uint64_t count) {
    return localization::format_message(localizer, "project-import-part-notes", {{"count", count}});
}

// count holds the notes off the kit and notes the part's total, so equal values mean no note plays
// on the kit and a silent message is chosen; samples picks the sample-playing wording either way.
std::string_view drum_kit_message(const ImportRemark& remark) {
    if (remark.count == remark.notes)
        return remark.samples ? "project-import-samples-silent" : "project-import-kit-silent";
    return remark.samples ? "project-import-samples-off-kit" : "project-import-off-kit";
}

// True for a Plugin sound, whether or not that plug-in can be found.
bool is_plugin_sound(const document::ImportedSound& sound) {
    return std::holds_alternative<document::ImportedSound::Plugin>(sound.value);
}

// True only for a Sample sound whose samples flag is set; any other kind of sound gives false.
bool plays_samples(const document::ImportedSound& sound) {
    const auto* sample = std::get_if<document::ImportedSound::Sample>(&sound.value);
    return sample && sample->samples;
}

}  // namespace project_import_lines

// Rounds to two decimals, then prints a whole result without a fraction: 92.456 becomes 92.46 and
// prints "92.46", while 119.999 becomes 120 and prints "120". Whole values from 9e18 up skip the
// int64 cast and print with the fixed format.
std::string format_amount(double value) {
    // Beyond 2^52 every double is whole already, and scaling could overflow.
    const double rounded = std::fabs(value) < 4503599627370496.0 ? std::round(value * 100.0) / 100.0 : value;
    const double nearest = std::round(rounded);
    if (std::fabs(rounded - nearest) < 2.220446049250313e-16) {
        if (std::fabs(nearest) < 9.0e18) return fmt::format("{}", static_cast<std::int64_t>(nearest));
        return fmt::format("{:.0f}", nearest);
    }
    return fmt::format("{}", rounded);
}

// Counts the notes of a part that fall on no key of drum_kit_keys. A fixed key that is on the kit
// gives zero whatever the notes are; otherwise every note of every notes clip is checked, and
// clips with other content are passed over.
std::uint64_t off_kit_notes(const document::ImportedTrack& part) {
    const auto on_kit = [](std::int64_t key) {
        return std::ranges::any_of(drum_kit_keys, [key](std::uint8_t kit) { return kit == key; });
    };
    if (part.fixed_key && on_kit(*part.fixed_key)) return 0;
    std::uint64_t off = 0;
    for (const document::ImportedClip& clip : part.clips) {
        const auto* notes = std::get_if<document::ImportedNotes>(&clip.content);
        if (!notes) continue;
        for (const document::ImportedNote& note : *notes) {
            // Keys round down, so a pitch of -50 is key -1.
            const auto key = static_cast<std::int64_t>(std::floor(static_cast<double>(note.pitch) / 100.0));
            if (!on_kit(key)) ++off;
        }
    }
    return off;
}

// Rows are made only for parts with notes, among the first min(parts, choices) parts, so a row's
// position need not equal the part's index. Each description starts as the notes text and names
// the part's sound when it has one; a General MIDI programme is named only when its name differs
// from the part's name.
std::vector<studio::ImportPartRow> part_rows(const localization::Localizer& localizer,
                                             const studio::ImportState& state, const ImportLookups& lookups) {
    using document::ImportedSound;
    const auto& parts = state.read.song.tracks;
    const std::size_t shown = std::min(parts.size(), state.choices.size());
    std::vector<studio::ImportPartRow> rows;
    for (std::size_t i = 0; i < shown; ++i) {
        const document::ImportedTrack& part = parts[i];
        const std::uint64_t count = document::note_count(part);
        if (count == 0) continue;
        const std::string notes = project_import_lines::notes_text(localizer, count);
        const auto with_sound = [&](std::string_view id, std::string_view sound) {
            return localization::format_message(localizer, id, {{"notes", notes}, {"sound", sound}});
        };
        std::string description = notes;
        if (const auto* programme = std::get_if<ImportedSound::GeneralMidiProgram>(&part.sound.value)) {
            const auto name = document::general_midi_name(programme->programme);
            if (name && *name != part.name) description = with_sound("project-import-part-asks", *name);
        } else if (std::holds_alternative<ImportedSound::GeneralMidiDrums>(part.sound.value)) {
            description = with_sound("project-import-part-asks",
                                     localization::format_message(localizer, "project-import-sound-drums"));
        } else if (const auto* sample = std::get_if<ImportedSound::Sample>(&part.sound.value)) {
            description = with_sound("project-import-part-had", sample->name);
        } else if (const auto* plugin = std::get_if<ImportedSound::Plugin>(&part.sound.value)) {
            // Without a find_plugin lookup the plug-in counts as missing and gets the missing
            // wording.
            const bool found = lookups.find_plugin && lookups.find_plugin(*plugin);
            description = with_sound(found ? "project-import-part-had" : "project-import-part-had-missing", plugin->name);
        }
        // The label is worked out for every row, but it is added to the description only in the
        // report stage.
        std::string label = lookups.label ? lookups.label(state.choices[i]) : std::string();
        if (state.stage == studio::ImportStage::report) description += " \u00B7 " + label;
        rows.push_back({part.name, std::move(description), std::move(label), state.choices[i]});
    }
    return rows;
}

// For each shown part with notes, a drum kit choice with notes off the kit gives a drum_kit remark
// with both counts; otherwise a part that played samples gives a samples remark naming the chosen
// sound. state.off_kit_notes is read by part index and counts as 0 past its end.
std::vector<document::ImportRemark> drum_kit_remarks(const studio::ImportState& state, const ImportLookups& lookups) {
    using document::ImportRemarkKind;
    const auto& parts = state.read.song.tracks;
    const std::size_t shown = std::min(parts.size(), state.choices.size());
    std::vector<document::ImportRemark> remarks;
    for (std::size_t i = 0; i < shown; ++i) {
        const document::ImportedTrack& part = parts[i];
        const std::uint64_t notes = document::note_count(part);
        if (notes == 0) continue;
        const std::uint64_t off = i < state.off_kit_notes.size() ? state.off_kit_notes[i] : 0;
        const bool samples = project_import_lines::plays_samples(part.sound);
        const document::SoundChoice& choice = state.choices[i];
        const bool kit = std::holds_alternative<document::SoundChoice::DrumKit>(choice.value);
        if (kit && off > 0) {
            remarks.push_back({.kind = ImportRemarkKind::drum_kit,
                               .count = off,
                               .notes = notes,
                               .track = part.name,
                               .sound = lookups.label ? lookups.label(choice) : std::string(),
                               .samples = samples});
        } else if (samples) {
            // Nothing's label names no sound that could play the notes, so
            // that part's remark goes without one.
            const bool unplayed = std::holds_alternative<document::SoundChoice::Nothing>(choice.value);
            // An empty sound here makes remark_line use the samples-unplayed message instead of
            // naming a sound.
            remarks.push_back({.kind = ImportRemarkKind::samples,
                               .track = part.name,
                               .sound = lookups.label && !unplayed ? lookups.label(choice) : std::string()});
        }
    }
    return remarks;
}

// Gives the remarks in a fixed order: first the drum kit and sample remarks, then one effects
// remark per part listing its built-in devices and the plug-ins that were not found. After those
// comes one plugin_settings remark naming the plug-ins found or chosen, then the song's own
// remarks and last the state's. The effects loop covers every part; the plug-in loop covers only
// the parts that have a choice.
std::vector<document::ImportRemark> report_remarks(const studio::ImportState& state, const ImportLookups& lookups) {
    using document::ImportRemarkKind;
    const auto found = [&](const document::ImportedPlugin& plugin) {
        return lookups.find_plugin && lookups.find_plugin(plugin).has_value();
    };
    std::vector<document::ImportRemark> remarks = drum_kit_remarks(state, lookups);
    const auto& parts = state.read.song.tracks;
    for (const document::ImportedTrack& part : parts) {
        std::vector<std::string> left_out;
        for (const document::ImportedDevice& device : part.devices) {
            if (const auto* built_in = std::get_if<document::ImportedDevice::BuiltIn>(&device.value))
                left_out.push_back(built_in->name);
            else if (const auto& plugin = std::get<document::ImportedPlugin>(device.value); !found(plugin))
                left_out.push_back(plugin.name);
        }
        if (!left_out.empty())
            remarks.push_back({.kind = ImportRemarkKind::effects, .track = part.name, .names = std::move(left_out)});
    }
    std::vector<std::string> plugins;
    const std::size_t shown = std::min(parts.size(), state.choices.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const document::ImportedTrack& part = parts[i];
        // A part's own plug-in sound is named only when a plug-in choice was kept for it; devices
        // that were found are always named.
        if (std::holds_alternative<document::SoundChoice::Plugin>(state.choices[i].value))
            if (const auto* plugin = std::get_if<document::ImportedSound::Plugin>(&part.sound.value))
                plugins.push_back(plugin->name);
        for (const document::ImportedDevice& device : part.devices)
            if (const auto* plugin = std::get_if<document::ImportedPlugin>(&device.value); plugin && found(*plugin))
                plugins.push_back(plugin->name);
    }
    // Sorting and then unique leaves each name once in byte order, so a plug-in used on two parts
    // appears a single time.
    std::ranges::sort(plugins);
    plugins.erase(std::unique(plugins.begin(), plugins.end()), plugins.end());
    if (!plugins.empty()) remarks.push_back({.kind = ImportRemarkKind::plugin_settings, .names = std::move(plugins)});
    remarks.insert(remarks.end(), state.read.song.remarks.begin(), state.read.song.remarks.end());
    remarks.insert(remarks.end(), state.remarks.begin(), state.remarks.end());
    return remarks;
}

// Picks the message from remark_messages by the remark's kind and fills the arguments that its
// RemarkData case names from the remark's fields; a kind past the table gives an empty string.
std::string remark_line(const localization::Localizer& localizer, const document::ImportRemark& remark) {
    using project_import_lines::RemarkData;
    const auto index = static_cast<std::size_t>(remark.kind);
    if (index >= project_import_lines::remark_messages.size()) return {};
    const project_import_lines::RemarkMessage& message = project_import_lines::remark_messages[index];
    const auto format = [&](std::string_view id, std::initializer_list<localization::MessageArgument> arguments) {
        return localization::format_message(localizer, id, arguments);
    };
    switch (message.data) {
        case RemarkData::none: return format(message.id, {});
        case RemarkData::count: return format(message.id, {{"count", remark.count}});
        case RemarkData::signature:
            // Written as numerator/denominator, so 7 and 8 give "7/8".
            return format(message.id, {{"signature", fmt::format("{}/{}", remark.numerator, remark.denominator)}});
        // The tempo goes through format_amount, so 120.004 shows as "120".
        case RemarkData::tempo: return format(message.id, {{"tempo", format_amount(remark.tempo)}});
        case RemarkData::tracks:
            return format(message.id, {{"tracks", project_import_lines::joined_names(remark.names)}});
        case RemarkData::track: return format(message.id, {{"track", remark.track}});
        case RemarkData::track_clip: return format(message.id, {{"track", remark.track}, {"clip", remark.clip}});
        case RemarkData::track_effects:
            return format(message.id,
                          {{"track", remark.track}, {"effects", project_import_lines::joined_names(remark.names)}});
        case RemarkData::name_count: return format(message.id, {{"name", remark.name}, {"count", remark.count}});
        case RemarkData::name: return format(message.id, {{"name", remark.name}});
        case RemarkData::plugins:
            return format(message.id, {{"plugins", project_import_lines::joined_names(remark.names)}});
        case RemarkData::amount: {
            // The count picks the plural of the unit; the amount keeps its sign.
            const auto size = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(remark.amount)));
            return format(message.id, {{"amount", fmt::format("{:+}", remark.amount)}, {"count", size}});
        }
        case RemarkData::track_sound:
            // The sound is empty when the choice was Nothing, as drum_kit_remarks sets it.
            if (remark.sound.empty()) return format("project-import-samples-unplayed", {{"track", remark.track}});
            return format(message.id, {{"track", remark.track}, {"sound", remark.sound}});
        case RemarkData::drum_kit:
            return format(project_import_lines::drum_kit_message(remark),
                          {{"track", remark.track},
                           {"sound", remark.sound},
                           {"count", remark.count},
                           {"notes", project_import_lines::notes_text(localizer, remark.notes)}});
        case RemarkData::version: return format(message.id, {{"version", remark.version}});
        case RemarkData::track_setting: {
            // The setting by the name its knob shows; the filter envelope
            // has no knob, so it has a name of its own.
            const std::string setting = remark.name == "filter-envelope-octaves"
                                            ? format("project-import-filter-envelope", {})
                                            : format("synth-" + remark.name, {});
            // The value is rounded to two decimals by format_amount.
            return format(message.id,
                          {{"track", remark.track}, {"setting", setting}, {"value", format_amount(remark.value)}});
        }
        case RemarkData::track_name:
            // A remark without an instrument name uses the unnamed message, which takes only the
            // track.
            if (remark.name.empty()) return format("project-import-instrument-unnamed", {{"track", remark.track}});
            return format(message.id, {{"track", remark.track}, {"name", remark.name}});
        case RemarkData::notes:
            return format(message.id, {{"track", remark.track},
                                       {"clip", remark.clip},
                                       {"count", remark.count},
                                       {"beat", format_amount(remark.value)},
                                       // A key as written, not a quantity to group in thousands.
                                       {"pitch", std::to_string(remark.pitch)}});
        case RemarkData::edit:
            // The edit's own name is looked up as a message id with the edit- prefix; the reason
            // is passed as it stands.
            return format(message.id, {{"edit", format("edit-" + remark.name, {})}, {"reason", remark.reason}});
    }
    // Reached only for a RemarkData value that no case handles.
    return {};
}

// Gives one line per remark, in report_remarks' order, with an empty line for any kind past the
// table.
std::vector<std::string> report_lines(const localization::Localizer& localizer, const studio::ImportState& state,
                                      const ImportLookups& lookups) {
    std::vector<std::string> lines;
    for (const document::ImportRemark& remark : report_remarks(state, lookups))
        lines.push_back(remark_line(localizer, remark));
    return lines;
}

namespace {

// Builds the dialog for a file already opened: its counts and remarks come from the report as they
// are, with no part rows or parts heading, and the stage is always report.
studio::ImportDialogData opened_file_data(const localization::Localizer& localizer,
                                          const studio::OpenedFileReport& opened, std::string_view name) {
    const auto text = [&](std::string_view id, std::initializer_list<localization::MessageArgument> arguments) {
        return localization::format_message(localizer, id, arguments);
    };
    studio::ImportDialogData data;
    data.title = text("project-import-report-title", {{"name", name}});
    // Uses the same summary message and arguments as dialog_data, taken from the opened file's
    // counts, with the signature already in text form.
    data.summary = text(opened.recordings > 0 ? "project-import-summary-recordings" : "project-import-summary",
                        {{"tracks", text("project-import-count-tracks", {{"count", opened.tracks}})},
                         {"notes", project_import_lines::notes_text(localizer, opened.notes)},
                         {"recordings", text("project-import-count-recordings", {{"count", opened.recordings}})},
                         {"tempo", format_amount(opened.tempo)},
                         {"signature", opened.signature}});
    data.left_behind_heading = text("project-import-left-behind-report", {});
    for (const document::ImportRemark& remark : opened.remarks) data.lines.push_back(remark_line(localizer, remark));
    data.stage = studio::ImportStage::report;
    return data;
}

}  // namespace

studio::ImportDialogData dialog_data(const localization::Localizer& localizer, const studio::ImportState& state,
                                     std::string_view name, const ImportLookups& lookups) {
    // An opened file's report takes precedence over whatever was read for import.
    if (state.opened_file) return opened_file_data(localizer, *state.opened_file, name);
    const bool report = state.stage == studio::ImportStage::report;
    const document::ImportedSong& song = state.read.song;
    const auto text = [&](std::string_view id, std::initializer_list<localization::MessageArgument> arguments) {
        return localization::format_message(localizer, id, arguments);
    };
    std::uint64_t notes = 0;
    // Notes are summed over every track, including tracks past the choices, while the rows stop at
    // the shorter of the two lists.
    for (const document::ImportedTrack& part : song.tracks) notes += document::note_count(part);
    // Only recordings that were found are counted; when there are none, the summary message
    // without recordings is used.
    const auto recordings = static_cast<std::uint64_t>(
        std::ranges::count_if(state.read.found, [](const document::FoundRecording& r) { return r.found; }));
    const std::string tracks_text = text("project-import-count-tracks", {{"count", song.tracks.size()}});
    const std::string notes_text = project_import_lines::notes_text(localizer, notes);
    const std::string recordings_text = text("project-import-count-recordings", {{"count", recordings}});
    const std::string tempo = format_amount(song.tempo);
    const std::string signature =
        fmt::format("{}/{}", song.signature.beats_per_bar, 2u << static_cast<unsigned>(song.signature.beat_unit));

    studio::ImportDialogData data;
    // Each title and heading switches its message id on whether the stage is report.
    data.title = text(report ? "project-import-report-title" : "project-import-title", {{"name", name}});
    data.summary = text(recordings > 0 ? "project-import-summary-recordings" : "project-import-summary",
                        {{"tracks", tracks_text},
                         {"notes", notes_text},
                         {"recordings", recordings_text},
                         {"tempo", tempo},
                         {"signature", signature}});
    data.parts_heading = text(report ? "project-import-parts-chosen" : "project-import-parts", {});
    data.rows = part_rows(localizer, state, lookups);
    data.left_behind_heading = text(report ? "project-import-left-behind-report" : "project-import-left-behind", {});
    data.lines = report_lines(localizer, state, lookups);
    data.stage = state.stage;
    return data;
}

}  // namespace morvalet::project_import
