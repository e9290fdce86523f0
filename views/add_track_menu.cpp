/*
 * Builds the add-track popup menu and the import dialog's actions for a picked instrument. `open`
 * gathers entries in a fixed section order: library keys, the synth presets, library drums and
 * percussion followed by the synthesized kit, strings, winds, mallets, plucked, then library
 * instruments of any other category, and last the audio track. It appends a single Menu action.
 * Every entry except audio runs the "track.add" command with a track name and a
 * `NewTrackInstrument`. `import_instrument_action` turns such an instrument into the document's
 * `SoundChoice`.
 */
#include "views/add_track_menu.hpp"

#include <algorithm>

#include "localization/localizer.hpp"
#include "model/instrument_settings.hpp"
#include "render/icons.hpp"
#include "views/names.hpp"

namespace morvalet::add_track_menu {
namespace {

using studio::Action;
using studio::MenuEntry;
using studio::NewTrackInstrument;

// The common action for every menu entry except the audio track, which is a plain command.
Action add_track(std::string name, NewTrackInstrument instrument) {
    return Action{Action::CommandWithArgument{
        "track.add", studio::CommandArgument{studio::CommandArgument::NewTrack{std::move(name), std::move(instrument)}}}};
}

bool has(std::span<const std::string_view> list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The first match wins in this fixed order. For example, {"percussion", "drums"} gets the drum
// icon, {"woodwinds", "brass"} gets the wind icon and {"percussion"} alone falls through to the
// generic music icon.
const render::Icon& icon_for(std::span<const std::string_view> categories) {
    if (has(categories, "keys")) return render::icons::piano;
    if (has(categories, "drums")) return render::icons::drum;
    if (has(categories, "woodwinds")) return render::icons::wind;
    if (has(categories, "plucked")) return render::icons::guitar;
    return render::icons::music;
}

}  // namespace

// The icon is chosen once from `categories` for the whole call, not from each instrument's own
// category. Instruments whose category matches no item exactly are skipped.
void sampled_entries(std::span<const studio::LibraryInstrument> instruments, const std::string& section,
                     std::span<const std::string_view> categories, std::vector<MenuEntry>& entries) {
    const render::Icon& icon = icon_for(categories);
    for (const studio::LibraryInstrument& instrument : instruments) {
        if (!has(categories, instrument.category)) continue;
        MenuEntry entry;
        entry.label = instrument.name;
        entry.description = instrument.description;
        entry.section = section;
        entry.icon = &icon;
        entry.action = add_track(instrument.name, NewTrackInstrument{NewTrackInstrument::Sampled{instrument.number}});
        entries.push_back(std::move(entry));
    }
}

void open(const studio::ViewModel& model, render::Rect button, std::vector<Action>& actions) {
    const localization::Localizer& localizer = *model.localizer;
    // Headings and labels are looked up by message id, so they follow the active localization.
    auto text = [&](std::string_view id) { return localization::format_message(localizer, id); };
    std::span<const studio::LibraryInstrument> library = model.instruments;
    std::vector<MenuEntry> entries;
    // The initializer list lives only for this call. That is enough because `sampled_entries`
    // copies what it needs into the entries.
    auto group = [&](std::string_view title, std::initializer_list<std::string_view> categories) {
        sampled_entries(library, text(title), std::span(categories.begin(), categories.size()), entries);
    };

    // The order of the steps below is the order of the sections in the menu.
    group("instrument-group-keys", {"keys"});

    std::string synth = text("instrument-group-synth");
    for (const model::SynthPreset& preset : model::synth_presets()) {
        // The record leaves out a preset whose id or levels are unusable.
        std::optional<model::InstrumentSettings> record = model::synth_preset_record(preset);
        if (!record) continue;
        const auto* settings = std::get_if<model::InstrumentSettings::Synth>(&record->value);
        // Presets whose record is missing, or is not the synth variant, get no entry.
        if (!settings) continue;
        MenuEntry entry;
        entry.label = std::string(preset.title);
        entry.description = std::string(preset.description);
        entry.section = synth;
        entry.icon = &render::icons::keyboard_music;
        entry.action = add_track(std::string(preset.title), NewTrackInstrument{NewTrackInstrument::Synth{*settings}});
        entries.push_back(std::move(entry));
    }

    // The heading is fetched once, so the synthesized kit shares the drums section and comes
    // directly after the library's drums and percussion.
    std::string drums = text("instrument-group-drums");
    group("instrument-group-drums", {"percussion", "drums"});
    MenuEntry kit;
    kit.label = text("instrument-synth-drums");
    kit.description = text("instrument-synth-drums-description");
    kit.section = drums;
    kit.icon = &render::icons::drum;
    // The kit's label and its new track's name come from different messages. It starts with decay
    // and tone both at 0.5.
    kit.action = add_track(text("track-name-drums"), NewTrackInstrument{NewTrackInstrument::DrumKit{0.5f, 0.5f}});
    entries.push_back(std::move(kit));

    group("instrument-group-strings", {"strings"});
    group("instrument-group-winds", {"woodwinds", "brass"});
    group("instrument-group-mallets", {"mallets"});
    group("instrument-group-plucked", {"plucked"});

    // Must list every category handled by the group calls above. A category missing here would
    // show its instruments a second time in the trailing part, and any category not listed appears
    // there.
    static constexpr std::string_view grouped[] = {"keys",    "brass",   "drums",     "strings",
                                                   "mallets", "plucked", "woodwinds", "percussion"};
    // Remaining instruments keep library order. Each one's heading comes from its category key, so
    // "world-percussion" becomes "World percussion".
    for (const studio::LibraryInstrument& instrument : library) {
        if (has(grouped, instrument.category)) continue;
        MenuEntry entry;
        entry.label = instrument.name;
        entry.description = instrument.description;
        entry.section = views::name_from_key(instrument.category);
        entry.icon = &render::icons::music;
        entry.action = add_track(instrument.name, NewTrackInstrument{NewTrackInstrument::Sampled{instrument.number}});
        entries.push_back(std::move(entry));
    }

    MenuEntry audio;
    audio.label = text("track-name-audio");
    // Without shortcut labels the entry simply shows no keys.
    if (model.shortcut_labels) audio.keys = model.shortcut_labels->keys_for("track.add.audio");
    audio.description = text("track-add-audio-description");
    // Using the label as the section gives the audio entry a heading of its own, last in the menu.
    audio.section = audio.label;
    audio.icon = &render::icons::audio_lines;
    audio.action = Action{Action::Command{"track.add.audio"}};
    entries.push_back(std::move(audio));

    // Anchored on the button; `true` aligns the popup to the button's right edge.
    actions.push_back(Action{Action::Menu{studio::PopupMenu{std::move(entries), button, true}}});
}

}  // namespace morvalet::add_track_menu

namespace morvalet::views {

studio::Action import_instrument_action(std::size_t row, document::SoundChoice sound) {
    return studio::Action{studio::Action::ImportChoice{studio::ImportAction{studio::ImportChoose{row, std::move(sound)}}}};
}

// Maps each `NewTrackInstrument` alternative to the matching `SoundChoice`. The final branch
// handles every remaining alternative as sampled, by its `number`.
studio::Action import_instrument_action(std::size_t row, const studio::NewTrackInstrument& instrument) {
    document::SoundChoice sound = std::visit(
        [](const auto& picked) -> document::SoundChoice {
            using T = std::decay_t<decltype(picked)>;
            if constexpr (std::is_same_v<T, studio::NewTrackInstrument::Synth>)
                return {document::SoundChoice::Synth{picked.settings}};
            else if constexpr (std::is_same_v<T, studio::NewTrackInstrument::DrumKit>)
                return {document::SoundChoice::DrumKit{picked.decay, picked.tone}};
            else
                return {document::SoundChoice::Sampled{picked.number}};
        },
        instrument.value);
    return import_instrument_action(row, std::move(sound));
}

}  // namespace morvalet::views
