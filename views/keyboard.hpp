#pragma once
// What the keyboard tab's ways of playing live share: the on-screen piano
// with the pointer, musical typing, the sustain pedal and MIDI keyboards.
// Every sound goes out as a note action; nothing here changes the song.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "application/studio/action.hpp"
#include "application/studio/selection.hpp"
#include "application/studio/view_model.hpp"
#include "model/object_id.hpp"
#include "render/geometry.hpp"
#include "views/interface/events.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::model {
struct ProjectRecord;
}
namespace morvalet::localization {
struct Localizer;
}

namespace morvalet::views {

// What the live-playing helpers read and write of the on-screen keyboard;
// the keyboard view itself keeps more.
struct OnScreenKeyboard {
    std::optional<model::ObjectId> track;  // where the sounding notes went; kept while anything sounds
    // "pp" … "ff"; made with "mf" selected when the keyboard is first used.
    std::optional<widgets::Segmented> dynamics;
    std::optional<std::uint32_t> pointer_note;  // MIDI note held with the pointer
    std::map<std::string, std::uint32_t> held;  // physical key code → MIDI note it started
    std::int32_t base = 48;  // lowest note musical typing plays, always a C from 24 to 72
    bool musical_typing = false;
    bool pedal = false;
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

// The armed track when it exists and has an instrument, else the first
// selected track (in id order) that does; none otherwise.
std::optional<model::ObjectId> live_target(const model::ProjectRecord& project,
                                           std::optional<model::ObjectId> preferred,
                                           const studio::Selection& selection);

// Sounds `note` at the selected dynamics (an accent one level louder, at
// most ff). Dropped silently without a target.
void note_on(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, std::uint32_t note, bool accent,
             std::vector<studio::Action>& actions);
void set_pedal(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, bool down,
               std::vector<studio::Action>& actions);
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

std::string midi_inputs_text(const studio::MidiInputs& inputs, const localization::Localizer& localizer);

views::HoverHelp musical_typing_help(const localization::Localizer& localizer, std::string_view title,
                                     std::optional<std::string_view> description, std::vector<std::string> keys,
                                     render::Rect rect);

}  // namespace morvalet::keyboard
