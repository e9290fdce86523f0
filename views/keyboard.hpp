#pragma once
// What the keyboard tab's ways of playing live share: the on-screen piano
// with the pointer, musical typing, the sustain pedal and MIDI keyboards.
// Every sound goes out as a note action; nothing here changes the song.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/object_id.hpp"
#include "render/geometry.hpp"
#include "units/key.hpp"
#include "views/interface/events.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/selection.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::model {
struct ProjectRecord;
}
namespace morvalet::localization {
struct Localizer;
}
namespace morvalet::render {
struct Painter;
}

namespace morvalet::views {

// The on-screen keyboard: what sounds, how musical typing plays, and the
// state of its header row's controls.
struct OnScreenKeyboard {
    std::optional<model::ObjectId> track;  // where the sounding notes went; kept while anything sounds
    // "pp" … "ff"; made with "mf" selected when the keyboard is first used.
    std::optional<widgets::Segmented> dynamics;
    std::optional<std::uint32_t> pointer_note;  // MIDI note held with the pointer
    std::map<std::string, std::uint32_t> held;  // physical key code → MIDI note it started
    // As the last draw measured them, logical px: the musical-typing label,
    // the pedal label, the "Tab" key cap and the MIDI status text.
    std::array<float, 4> widths{76, 30, 30, 96};
    std::int32_t base = 48;  // lowest note musical typing plays, always a C from 24 to 72
    bool musical_typing = false;
    bool pedal = false;
    widgets::ButtonState typing_button;
    widgets::ButtonState octave_down_button;
    widgets::ButtonState octave_up_button;
    widgets::ButtonState pedal_button;
};

// One key of the on-screen piano, logical px.
struct PianoKey {
    std::int32_t note = 0;  // MIDI note number
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool black = false;
};

}  // namespace morvalet::views

namespace morvalet::keyboard {

inline constexpr std::string_view musical_typing_anchor = "note-editor#musical-typing";
// The lowest note of the playable range moves by octaves within these.
inline constexpr std::int32_t lowest_base = 24, highest_base = 72;

// The track the editor panel shows when it exists and has an instrument,
// else the first selected track that does; none otherwise.
std::optional<model::ObjectId> keyboard_target_track(const model::ProjectRecord& project,
                                                     std::optional<model::ObjectId> editor_track,
                                                     const studio::Selection& selection);
// The track of the clip open in the note editor, if any.
std::optional<model::ObjectId> editor_track(const studio::ViewModel& model);

// Sounds `note` at the selected dynamics (an accent one level louder, at
// most ff). Dropped silently without a target.
void note_on(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, std::uint32_t note, bool accent,
             std::vector<studio::Action>& actions);
// Ends `note` on the track it went to; the target is forgotten once
// nothing sounds and the pedal is up.
void note_off(views::OnScreenKeyboard& keyboard, std::uint32_t note, std::vector<studio::Action>& actions);
void set_pedal(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, bool down,
               std::vector<studio::Action>& actions);
// Lets go of every held key, the pointer's note and the pedal, for when the
// keys can no longer reach the keyboard to be released (the window lost
// focus, a dialog or menu took the keys, the panel hid the keyboard).
// Musical typing stays as it was.
void release_all(views::OnScreenKeyboard& keyboard, std::vector<studio::Action>& actions);
// Turning it off lets go of everything it and the pointer held, then lifts
// the pedal. Gives the new flag.
bool toggle_musical_typing(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model,
                           std::vector<studio::Action>& actions);
void ensure_dynamics(views::OnScreenKeyboard& keyboard);

// Musical typing's handling of one raw key: letter and digit keys play the
// two rows of notes from `base`, Tab is the pedal, K turns typing off, the
// arrows change dynamics and octave. True when the key was taken; keys it
// does not take go on to the views and the key bindings.
bool typing_key(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, const views::RawKeyEvent& event,
                std::vector<studio::Action>& actions);
// The semitone above `base` a computer key plays, if it plays one.
std::optional<std::int32_t> typing_step(std::string_view code);

// 88 keys from A0: the 52 white keys left to right, then the 36 black ones.
std::vector<views::PianoKey> key_rects(render::Rect rect);

// A pitch's note name as the song's key spells it, with its octave ("C3").
std::string note_name(std::optional<units::KeyRecord> key, std::int32_t pitch);
// The computer key that plays each pitch from `base`, as the piano labels
// it ("Z", "2", ","); where two keys play one pitch, the later one in the
// table.
std::map<std::int32_t, std::string> typing_labels(std::int32_t base);

// Where the header row's controls and the piano lie in the keyboard's rect.
struct KeyboardLayout {
    render::Rect typing;
    render::Rect track;
    render::Rect octave_down;
    render::Rect range;
    render::Rect octave_up;
    render::Rect dynamics;
    render::Rect pedal;
    render::Rect midi;
    render::Rect piano;
};
KeyboardLayout keyboard_layout(const views::OnScreenKeyboard& keyboard, render::Rect rect);

// The keyboard as a view: its header row and the piano in `rect`.
void draw(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, render::Painter& painter,
          render::Rect rect);
// True when the event was used: it pushed an action, was a press inside,
// or a note sounds from the pointer.
bool pointer(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, const views::PointerEvent& event,
             render::Rect rect, std::vector<studio::Action>& actions);
views::HoverHelp hover_help(const views::OnScreenKeyboard& keyboard, const studio::ViewModel& model,
                            render::Rect rect, float x, float y);

std::string midi_inputs_text(const studio::MidiInputs& inputs, const localization::Localizer& localizer);

views::HoverHelp musical_typing_help(const localization::Localizer& localizer, std::string_view title,
                                     std::optional<std::string_view> description, std::vector<std::string> keys,
                                     render::Rect rect);

}  // namespace morvalet::keyboard
