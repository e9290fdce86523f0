#pragma once
// What the keyboard tab's ways of playing live share: the on-screen piano
// with the pointer, musical typing, the sustain pedal and MIDI keyboards.
// Every sound goes out as a note action; nothing here changes the song.
#include <cstddef>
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

namespace morvalet::model {
struct ProjectRecord;
}
namespace morvalet::localization {
struct Localizer;
}

namespace morvalet::views {

// The dynamics selector: six levels from "pp" to "ff".
struct Dynamics {
    std::vector<std::string> labels;
    std::size_t selected = 3;  // "mf"
};

// What the live-playing helpers read and write of the keyboard tab; the tab
// itself keeps more.
struct KeyboardTabState {
    std::optional<model::ObjectId> target;          // where live notes go while anything is held
    std::optional<std::uint8_t> held_key;           // MIDI note held with the pointer
    std::map<std::string, std::uint8_t> typing_keys;  // physical key code → MIDI note it holds
    bool pedal = false;
    bool musical_typing = false;
    std::optional<Dynamics> dynamics;  // built on first draw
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
void note_on(views::KeyboardTabState& state, const studio::ViewModel& model, std::uint8_t note, bool accent,
             std::vector<studio::Action>& actions);
void set_pedal(views::KeyboardTabState& state, const studio::ViewModel& model, bool down,
               std::vector<studio::Action>& actions);
// Turning it off lets go of everything it and the pointer held, then lifts
// the pedal. Gives the new flag.
bool toggle_musical_typing(views::KeyboardTabState& state, const studio::ViewModel& model,
                           std::vector<studio::Action>& actions);
void ensure_dynamics(views::KeyboardTabState& state);

// 88 keys from A0: the 52 white keys left to right, then the 36 black ones.
std::vector<views::PianoKey> key_rects(render::Rect rect);

std::string midi_inputs_text(const studio::MidiInputs& inputs, const localization::Localizer& localizer);

views::HoverHelp musical_typing_help(const localization::Localizer& localizer, std::string_view title,
                                     std::optional<std::string_view> description, std::vector<std::string> keys,
                                     render::Rect rect);

}  // namespace morvalet::keyboard
