/*
 * Turns presses on the on-screen piano, musical typing keys and the sustain pedal into note
 * actions, keeping what sounds in an OnScreenKeyboard. The first sound resolves a target track
 * (the editor's track, else a selected one with an instrument) and stores it, so every later
 * note-off and pedal-up goes to that same track even if the selection moves. The target is dropped
 * only once no typed key, pointer note or pedal is held, so anything that ends a sound must run
 * before that reset. The rest are pure helpers: typing labels, note names, piano key geometry,
 * MIDI status text and hover help.
 */
#include "views/keyboard.hpp"

#include <algorithm>
#include <array>

#include "localization/localizer.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::keyboard {
namespace {

// Index 3, "mf", is the default, and the two tables run in step: the label at index i sounds at
// the velocity at index i.
constexpr std::array<std::string_view, 6> dynamics_labels = {"pp", "p", "mp", "mf", "f", "ff"};
constexpr std::array<float, 6> dynamics_velocities = {0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.95f};
constexpr std::size_t default_level = 3;

// True only when the track exists and has an instrument, so an unknown id or an audio track never
// becomes a target.
bool plays_live(const model::ProjectRecord& project, model::ObjectId track) {
    return model::find_track(project, track) && model::track_instrument(project, track);
}

// The keyboard's own target, else the live target, which then sticks until
// everything is let go.
std::optional<model::ObjectId> sound_target(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model) {
    if (keyboard.track) return keyboard.track;
    if (!model.project) return std::nullopt;
    // The result is stored even when empty; an empty result leaves nothing to send to, and the
    // next sound simply looks again.
    keyboard.track = keyboard_target_track(*model.project, editor_track(model), model.selection);
    return keyboard.track;
}

void push(std::vector<studio::Action>& actions, studio::NoteEvent event) {
    actions.push_back(studio::Action{studio::Action::Note{event}});
}

// Note actions carry pitch in cents, so MIDI note 60 becomes 6000, as in "Note On 6000".
std::uint32_t cents(std::uint32_t note) { return note * 100; }

// `code` is a physical key code string; `step` is the number of semitones above `base`.
struct TypingKey {
    std::string_view code;
    std::int32_t step;
};
// Two rows: the lower from `base`, the upper an octave higher; a few keys
// of the lower row reach into the upper one.
constexpr std::array<TypingKey, 37> typing_keys = {{
    {"KeyZ", 0},         {"KeyS", 1},    {"KeyX", 2},      {"KeyD", 3},      {"KeyC", 4},     {"KeyV", 5},
    {"KeyG", 6},         {"KeyB", 7},    {"KeyH", 8},      {"KeyN", 9},      {"KeyJ", 10},    {"KeyM", 11},
    {"Comma", 12},       {"KeyL", 13},   {"Period", 14},   {"Semicolon", 15}, {"Slash", 16},  {"KeyQ", 12},
    {"Digit2", 13},      {"KeyW", 14},   {"Digit3", 15},   {"KeyE", 16},     {"KeyR", 17},    {"Digit5", 18},
    {"KeyT", 19},        {"Digit6", 20}, {"KeyY", 21},     {"Digit7", 22},   {"KeyU", 23},    {"KeyI", 24},
    {"Digit9", 25},      {"KeyO", 26},   {"Digit0", 27},   {"KeyP", 28},     {"BracketLeft", 29},
    {"Equal", 30},       {"BracketRight", 31},
}};

// The 88-key piano's range, A0 to C8. A typed note outside it is not taken.
constexpr std::int32_t lowest_typed_note = 21, highest_typed_note = 108;

}  // namespace

std::optional<model::ObjectId> keyboard_target_track(const model::ProjectRecord& project,
                                                     std::optional<model::ObjectId> editor_track,
                                                     const studio::Selection& selection) {
    if (editor_track && plays_live(project, *editor_track)) return editor_track;
    // Selection order decides: the first selected track that plays wins, not the lowest id.
    for (model::ObjectId track : selection.tracks)
        if (plays_live(project, track)) return track;
    return std::nullopt;
}

std::optional<model::ObjectId> editor_track(const studio::ViewModel& model) {
    if (!model.project || !model.selection.editor_clip) return std::nullopt;
    const auto clip = model.project->clips.find(*model.selection.editor_clip);
    // A stale clip id yields no track instead of an error.
    if (clip == model.project->clips.end()) return std::nullopt;
    return clip->second.track;
}

// Callers must remove the note from `held` or clear `pointer_note` first, or the reset below could
// never happen. Without a target nothing is pushed, but the reset still applies.
void note_off(views::OnScreenKeyboard& keyboard, std::uint32_t note, std::vector<studio::Action>& actions) {
    if (keyboard.track) push(actions, studio::NoteEvent::off(cents(note), *keyboard.track));
    // A pedal still down keeps the target, so its later release reaches the same track.
    if (keyboard.held.empty() && !keyboard.pointer_note && !keyboard.pedal) keyboard.track.reset();
}

void release_all(views::OnScreenKeyboard& keyboard, std::vector<studio::Action>& actions) {
    // Notes before the pedal, as a person lets go.
    if (keyboard.track) {
        for (const auto& [code, note] : keyboard.held) push(actions, studio::NoteEvent::off(cents(note), *keyboard.track));
        if (keyboard.pointer_note)
            push(actions, studio::NoteEvent::off(cents(*keyboard.pointer_note), *keyboard.track));
        if (keyboard.pedal) push(actions, studio::NoteEvent::pedal(false, *keyboard.track));
    }
    // State is cleared whether or not a target existed, so nothing stays held. `musical_typing` is
    // left untouched.
    keyboard.held.clear();
    keyboard.pointer_note.reset();
    keyboard.pedal = false;
    // Clears the header button too, or it would look pressed after the pedal was lifted here.
    keyboard.pedal_button.pressed = false;
    keyboard.track.reset();
}

void note_on(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, std::uint32_t note, bool accent,
             std::vector<studio::Action>& actions) {
    std::optional<model::ObjectId> target = sound_target(keyboard, model);
    if (!target) return;
    // Before the selector is built, mf applies: index 3 gives 0.65.
    std::size_t level = keyboard.dynamics ? keyboard.dynamics->selected : default_level;
    if (accent) ++level;
    // An accent on ff would be index 6; it is held to 5, so the velocity stays 0.95.
    level = std::min(level, dynamics_velocities.size() - 1);
    float velocity = std::clamp(dynamics_velocities[level], 0.0f, 1.0f);
    push(actions, studio::NoteEvent::on(cents(note), velocity, *target));
}

void set_pedal(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, bool down,
               std::vector<studio::Action>& actions) {
    // Pressing an already-down pedal sends nothing, so repeated presses send no duplicate pedal
    // actions.
    if (keyboard.pedal == down) return;
    std::optional<model::ObjectId> target = sound_target(keyboard, model);
    // Without a target the pedal flag stays unchanged, so a later lift is not mistaken for a
    // change.
    if (!target) return;
    keyboard.pedal = down;
    push(actions, studio::NoteEvent::pedal(down, *target));
    // Lifting the pedal with nothing sounding forgets the target.
    if (!down && keyboard.held.empty() && !keyboard.pointer_note) keyboard.track.reset();
}

bool toggle_musical_typing(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model,
                           std::vector<studio::Action>& actions) {
    // Turning typing on sends nothing and resolves no target.
    if (!keyboard.musical_typing) {
        keyboard.musical_typing = true;
        return true;
    }
    // The order matters: the notes go before the pedal, and the target
    // stays for as long as the pedal may still need it.
    for (const auto& [code, note] : keyboard.held)
        if (keyboard.track) push(actions, studio::NoteEvent::off(cents(note), *keyboard.track));
    keyboard.held.clear();
    if (!keyboard.pedal && !keyboard.pointer_note) keyboard.track.reset();

    if (keyboard.pointer_note) {
        if (keyboard.track) push(actions, studio::NoteEvent::off(cents(*keyboard.pointer_note), *keyboard.track));
        keyboard.pointer_note.reset();
        if (!keyboard.pedal) keyboard.track.reset();
    }

    // If the pedal is down, the stored target is still set here, so pedal-up goes to the track the
    // notes went to. If the pedal is up, set_pedal returns at once.
    set_pedal(keyboard, model, false, actions);

    // Unconditional, whatever the conditions above left.
    keyboard.track.reset();
    keyboard.musical_typing = false;
    return false;
}

// Idempotent: a second call keeps the user's current selection.
void ensure_dynamics(views::OnScreenKeyboard& keyboard) {
    if (keyboard.dynamics) return;
    widgets::Segmented dynamics;
    dynamics.segments.assign(dynamics_labels.begin(), dynamics_labels.end());
    dynamics.selected = default_level;
    keyboard.dynamics = std::move(dynamics);
}

// Linear search through the table; the first entry with this code gives the step.
std::optional<std::int32_t> typing_step(std::string_view code) {
    for (const TypingKey& key : typing_keys)
        if (key.code == code) return key.step;
    return std::nullopt;
}

bool typing_key(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, const views::RawKeyEvent& event,
                std::vector<studio::Action>& actions) {
    if (!keyboard.musical_typing) return false;
    // Whatever the modifiers, a held key's release and Tab's must end what
    // they started, or the note or pedal would stay on; other keys with
    // Ctrl are shortcuts.
    const bool held_release = !event.pressed && keyboard.held.contains(event.code);
    const bool pedal_release = !event.pressed && event.code == "Tab" && keyboard.pedal;
    if (event.primary && !held_release && !pedal_release) return false;
    // Built before any branch, because the arrow handling below reads `dynamics` without checking
    // it.
    ensure_dynamics(keyboard);
    if (event.code == "Tab") {
        // A held Tab auto-repeats, so only a real press or release moves the pedal; repeats are
        // still taken.
        if (!event.repeat) set_pedal(keyboard, model, event.pressed, actions);
        return true;
    }
    if (!event.pressed) {
        auto held = keyboard.held.find(event.code);
        if (held != keyboard.held.end()) {
            std::uint32_t note = held->second;
            keyboard.held.erase(held);
            note_off(keyboard, note, actions);
            return true;
        }
    } else {
        // Typing is known to be on here, so the toggle always turns it off and releases
        // everything.
        if (event.code == "KeyK") {
            if (!event.repeat) toggle_musical_typing(keyboard, model, actions);
            return true;
        }
        if (event.code == "ArrowUp" || event.code == "ArrowDown") {
            std::size_t& level = keyboard.dynamics->selected;
            // ArrowUp stops at index 5 (ff) and ArrowDown stops at 0 (pp).
            if (event.code == "ArrowUp") level = std::min<std::size_t>(level + 1, dynamics_labels.size() - 1);
            else if (level > 0) --level;
            return true;
        }
        if (event.code == "ArrowLeft") {
            // In octaves: 48 goes to 36, then 24, then stays at 24.
            keyboard.base = std::max(keyboard.base - 12, lowest_base);
            return true;
        }
        if (event.code == "ArrowRight") {
            keyboard.base = std::min(keyboard.base + 12, highest_base);
            return true;
        }
    }
    std::optional<std::int32_t> step = typing_step(event.code);
    if (!step) return false;
    std::int32_t note = keyboard.base + *step;
    // Not taken, so the key goes on to the bindings. For example, base 84 plus step 31 gives 115,
    // which is above 108.
    if (note < lowest_typed_note || note > highest_typed_note) return false;
    // A release of a key that is not held falls through to here: taken, and
    // nothing happens.
    if (event.pressed && !event.repeat && !keyboard.held.contains(event.code)) {
        // Recorded before sounding, and kept even when note_on finds no target, so the later
        // release is still taken.
        keyboard.held.emplace(event.code, static_cast<std::uint32_t>(note));
        note_on(keyboard, model, static_cast<std::uint32_t>(note), event.shift, actions);
    }
    return true;
}

std::string note_name(std::optional<units::KeyRecord> key, std::int32_t pitch) {
    // Floor division so negative pitches fall in the octave below. Pitch 61 gives 61 / 12 - 1 = 4;
    // pitch -1 gives (-12) / 12 - 1 = -2.
    const std::int32_t octave = (pitch >= 0 ? pitch / 12 : (pitch - 11) / 12) - 1;
    // A pitch class from 0 to 11 even for negative pitches: -1 gives ((-1) + 12) % 12 = 11.
    const std::int32_t pitch_class = ((pitch % 12) + 12) % 12;
    // The name comes from the key's spelling table, so pitch 61 reads "C♯4" with no key but "D♭4"
    // in key 5 major.
    return std::string(key::note_names(key)[static_cast<std::size_t>(pitch_class)]) + std::to_string(octave);
}

std::map<std::int32_t, std::string> typing_labels(std::int32_t base) {
    std::map<std::int32_t, std::string> labels;
    for (const TypingKey& key : typing_keys) {
        const std::int32_t pitch = base + key.step;
        // Keys whose pitch is off the piano get no label, matching typing_key's refusal to play
        // them.
        if (pitch < lowest_typed_note || pitch > highest_typed_note) continue;
        std::string label(key.code);
        // "KeyZ" becomes "Z" and "Digit2" becomes "2". Any other code maps to its punctuation
        // character, and BracketRight falls through to "]".
        if (label.starts_with("Key"))
            label.erase(0, 3);
        else if (label.starts_with("Digit"))
            label.erase(0, 5);
        else
            label = key.code == "Comma"       ? ","
                    : key.code == "Period"    ? "."
                    : key.code == "Semicolon" ? ";"
                    : key.code == "Slash"     ? "/"
                    : key.code == "BracketLeft" ? "["
                    : key.code == "Equal"     ? "="
                                              : "]";
        // Later keys in the table win: the upper row names the shared notes.
        labels[pitch] = std::move(label);
    }
    return labels;
}

std::vector<views::PianoKey> key_rects(render::Rect rect) {
    // A0 to C8: 88 notes, 52 white and 36 black.
    constexpr std::int32_t lowest = 21, highest = 108;
    constexpr float white_count = 52;
    auto is_black = [](std::int32_t note) {
        switch (note % 12) {
        // Pitch classes 1, 3, 6, 8 and 10 are the sharps; note 21 is 21 % 12 = 9, a white A.
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
        }
    };
    // A 520 px rect gives 10 px white keys. A zero-width rect gives zero-width keys throughout.
    float white_width = rect.width / white_count;
    // Black keys are 62% of the white width and of the full height.
    float black_width = white_width * 0.62f;
    std::vector<views::PianoKey> white, black;
    white.reserve(52);
    black.reserve(36);
    // The first note, A0, is white, so this is always overwritten before any black key reads it.
    float last_white_x = rect.x;
    for (std::int32_t note = lowest; note <= highest; ++note) {
        if (is_black(note)) {
            // Centred on the right edge of the white key just below it.
            black.push_back({note, last_white_x + white_width - black_width / 2, rect.y, black_width,
                             rect.height * 0.62f, true});
        } else {
            // The x position comes from how many white keys came before. The 52nd white key, C8,
            // sits at x + 51 × width.
            last_white_x = rect.x + white_width * static_cast<float>(white.size());
            white.push_back({note, last_white_x, rect.y, white_width, rect.height, false});
        }
    }
    // White keys first, black keys after, in pitch order within each group.
    white.insert(white.end(), black.begin(), black.end());
    return white;
}

std::string midi_inputs_text(const studio::MidiInputs& inputs, const localization::Localizer& localizer) {
    // Connected keyboards win over an older listing failure.
    if (inputs.names.empty()) {
        // A listing failure is shown only when no device names are known.
        if (inputs.failure) return *inputs.failure;
        return localization::format_message(localizer, "keyboard-midi-none");
    }
    std::string text;
    for (const std::string& name : inputs.names) {
        // Names are joined with ", " in their listed order.
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

// `title` and `description` are message ids that are translated here; `keys` and `rect` are taken
// as given. Every help shares the musical typing manual section.
views::HoverHelp musical_typing_help(const localization::Localizer& localizer, std::string_view title,
                                     std::optional<std::string_view> description, std::vector<std::string> keys,
                                     render::Rect rect) {
    views::HoverHelp help;
    help.title = localization::format_message(localizer, title);
    help.keys = std::move(keys);
    if (description) help.description = localization::format_message(localizer, *description);
    help.manual_anchor = std::string(musical_typing_anchor);
    help.anchor = rect;
    return help;
}

}  // namespace morvalet::keyboard
