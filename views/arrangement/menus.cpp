/*
 * Builds the arrangement's context menus as Action values that open a popup at the pointer. Each
 * entry pairs a localized label with an action: running a command, applying an edit or requesting
 * an overlay. Command entries also carry the command's key binding. Clip audio entries add a
 * description, a section heading at the start of each group and a check state. clip_menu puts
 * together a disabled history caption for a single clip, the general editing commands, an audio
 * group shown only when every selected clip has audio, and a per-clip undo.
 */
#include "views/arrangement/menus.hpp"

#include <algorithm>
#include <array>

#include "localization/localizer.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "views/arrangement/model_words.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

using studio::Action;
using studio::MenuEntry;

// Wraps a command id in a Command action.
Action run(std::string_view command_id) { return Action{Action::Command{std::string(command_id)}}; }

// The popup is anchored to a 1 × 1 rect at (x, y).
Action open(std::vector<MenuEntry> entries, float x, float y) {
    return Action{Action::Menu{studio::PopupMenu{std::move(entries), {x, y, 1, 1}, false}}};
}

MenuEntry entry(const studio::ViewModel& model, std::string_view label_id, Action action) {
    MenuEntry e;
    e.label = message_text(model, label_id);
    e.action = std::move(action);
    return e;
}

// Adds the command's key binding text to the labelled entry.
MenuEntry command_entry(const studio::ViewModel& model, std::string_view label_id, std::string_view command_id) {
    MenuEntry e = entry(model, label_id, run(command_id));
    e.keys = command_keys(model, command_id);
    return e;
}

struct AudioEntry {
    std::string_view section;  // empty: the section goes on
    std::string_view label;
    std::string_view command;
    std::string_view description;
};

// Fifteen entries in three groups (tempo, sound, fades); an entry with a section name starts a
// group. The order must match the checks array in clip_menu, which is indexed the same way.
constexpr std::array<AudioEntry, 15> audio_entries{{
    {"clip-audio-group-tempo", "clip-audio-as-recorded", "clip.play-as-recorded", "clip-audio-as-recorded-description"},
    {"", "clip-audio-follow", "clip.follow-tempo", "clip-audio-follow-description"},
    {"", "clip-audio-follow-repitched", "clip.follow-tempo-repitched", "clip-audio-follow-repitched-description"},
    {"", "clip-audio-tempo-halve", "clip.tempo-halve", "clip-audio-tempo-halve-description"},
    {"", "clip-audio-tempo-double", "clip.tempo-double", "clip-audio-tempo-double-description"},
    {"", "clip-audio-tempo-type", "clip.tempo-type", "clip-audio-tempo-type-description"},
    {"", "clip-audio-tempo-from-song", "clip.tempo-from-song", "clip-audio-tempo-from-song-description"},
    {"clip-audio-group-sound", "clip-audio-transpose-up", "clip.transpose-up", "clip-audio-transpose-description"},
    {"", "clip-audio-transpose-down", "clip.transpose-down", "clip-audio-transpose-description"},
    {"", "clip-audio-louder", "clip.louder", "clip-audio-level-description"},
    {"", "clip-audio-quieter", "clip.quieter", "clip-audio-level-description"},
    {"", "clip-audio-reverse", "clip.reverse", "clip-audio-reverse-description"},
    {"clip-audio-group-fades", "clip-fade-in", "clip.fade-in", "clip-fade-in-description"},
    {"", "clip-fade-out", "clip.fade-out", "clip-fade-out-description"},
    {"", "clip-fades-clear", "clip.fades-clear", "clip-fades-clear-description"},
}};

}  // namespace

// Derives the label id by prefixing "command-" and turning dots into dashes, e.g.
// track.shared-reverb becomes command-track-shared-reverb. Only the three listed commands also get
// a "-description" message.
MenuEntry command_menu_entry(const studio::ViewModel& model, std::string_view command_id) {
    std::string label = "command-";
    for (char c : command_id) label += c == '.' ? '-' : c;
    MenuEntry e = command_entry(model, label, command_id);
    if (command_id == "track.group" || command_id == "track.shared-reverb" || command_id == "track.capture-played")
        e.description = message_text(model, label + "-description");
    return e;
}

// A clip command entry with its description, an optional section heading and a check state.
MenuEntry clip_command_entry(const studio::ViewModel& model, std::string_view label_id, std::string_view command_id,
                             std::string_view description_id, std::optional<std::string_view> section_id,
                             bool checked) {
    MenuEntry e = command_entry(model, label_id, command_id);
    e.description = message_text(model, description_id);
    if (section_id) e.section = message_text(model, *section_id);
    e.checked = checked;
    return e;
}

Action marker_menu(const studio::ViewModel& model, ObjectId marker, float x, float y) {
    return open({entry(model, "command-marker-remove",
                       Action{Action::Edit{command::edit::RemoveMarker{marker}}})},
                x, y);
}

Action tempo_change_menu(const studio::ViewModel& model, ObjectId change, float x, float y) {
    // Setting the tempo opens an overlay for that change; removing it is an edit.
    return open({entry(model, "tempo-change-set",
                       Action{Action::Overlay{studio::OverlayRequest::tempo_of_change(change)}}),
                 entry(model, "tempo-change-remove", Action{Action::Edit{command::edit::RemoveTempoChange{change}}})},
                x, y);
}

Action add_tempo_menu(const studio::ViewModel& model, units::Rational at, float x, float y) {
    return open({entry(model, "tempo-change-add-here", Action{Action::Overlay{studio::OverlayRequest::tempo_at(at)}})},
                x, y);
}

Action lane_menu(const studio::ViewModel& model, float x, float y) {
    return open({command_entry(model, "arrangement-paste", "edit.paste")}, x, y);
}

// Capture-played is offered only for tracks with an instrument.
Action track_menu(const studio::ViewModel& model, ObjectId track, float x, float y) {
    std::vector<MenuEntry> entries;
    entries.push_back(command_menu_entry(model, "track.duplicate"));
    entries.push_back(command_menu_entry(model, "track.group"));
    entries.push_back(command_menu_entry(model, "track.shared-reverb"));
    if (model::track_instrument(*model.project, track)) entries.push_back(command_menu_entry(model, "track.capture-played"));
    entries.push_back(command_menu_entry(model, "track.remove"));
    return open(std::move(entries), x, y);
}

Action clip_menu(const studio::ViewModel& model, const studio::IdSet& selected, float x, float y) {
    const model::ProjectRecord& song = *model.project;
    std::vector<MenuEntry> entries;

    // only is set when exactly one clip is selected and it is found; it gates the history caption
    // and the per-clip undo.
    const model::ClipRecord* only = selected.size() == 1 ? model::find_clip(song, *selected.begin()) : nullptr;
    if (only && model.history)
        if (std::optional<std::string> caption = model.history->last_change({only->id, only->content})) {
            MenuEntry e;
            e.label = std::move(*caption);
            e.disabled = true;
            entries.push_back(std::move(e));
        }

    const std::pair<std::string_view, std::string_view> general[] = {
        {"arrangement-duplicate", "clip.duplicate"}, {"arrangement-split", "clip.split"},
        {"arrangement-consolidate", "clip.consolidate"}, {"arrangement-copy", "edit.copy"},
        {"arrangement-cut", "edit.cut"}, {"arrangement-paste", "edit.paste"},
        {"arrangement-delete", "edit.delete"},
    };
    for (auto [label, command] : general) entries.push_back(command_entry(model, label, command));

    // Collects every selected clip's audio reference. Any clip without one (missing clip, content
    // or audio) clears the list, so the audio group is left out entirely; an empty selection
    // leaves it out too.
    std::vector<const model::AudioReferenceRecord*> audio;
    for (ObjectId id : selected) {
        const model::ClipRecord* clip = model::find_clip(song, id);
        const model::ContentRecord* content = clip ? model::find_content(song, clip->content) : nullptr;
        const model::AudioReferenceRecord* reference = content ? content->audio() : nullptr;
        if (!reference) {
            audio.clear();
            break;
        }
        audio.push_back(reference);
    }
    if (!audio.empty()) {
        auto all = [&](auto condition) { return std::ranges::all_of(audio, condition); };
        using F = model::AudioFollowing;
        // Check states in audio_entries order. As-recorded also counts clips with no tempo, the
        // two following modes require a tempo, and reverse is checked when all clips are reversed.
        // The other entries are never checked.
        const bool checks[15] = {
            all([](auto* a) { return a->following == F::as_recorded || !a->tempo; }),
            all([](auto* a) { return a->following == F::keeping_pitch && a->tempo.has_value(); }),
            all([](auto* a) { return a->following == F::repitched && a->tempo.has_value(); }),
            false, false, false, false, false, false, false, false,
            all([](auto* a) { return a->reversed; }),
            false, false, false,
        };
        for (std::size_t i = 0; i < audio_entries.size(); ++i) {
            const AudioEntry& e = audio_entries[i];
            std::optional<std::string_view> section;
            // An empty section string means no heading, so only the first entry of each group gets
            // one.
            if (!e.section.empty()) section = e.section;
            entries.push_back(clip_command_entry(model, e.label, e.command, e.description, section, checks[i]));
        }
    }

    // Undo limited to this clip, keyed by its clip and content ids.
    if (only)
        entries.push_back(entry(model, "history-undo-one-clip", Action{Action::UndoMine{{only->id, only->content}}}));
    return open(std::move(entries), x, y);
}

}  // namespace morvalet::arrangement
