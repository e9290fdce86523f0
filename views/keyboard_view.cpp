// The on-screen keyboard as the editor panel shows it: the header row
// (musical typing, the target track, octave, range, dynamics, pedal, MIDI)
// over the 88-key piano, its pointer handling and its hover help.
#include <algorithm>
#include <cmath>
#include <set>

#include "localization/localizer.hpp"
#include "model/project.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/helpers.hpp"
#include "views/keyboard.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::keyboard {
namespace drawing {

using render::Color;
using render::Rect;

// Controls sit at rect.y + 3.5 with height 24, so they end well inside this header. draw puts the
// header's border on its last row, and the piano starts 42 below the top.
constexpr float header_height = 32;
constexpr float control_height = 24;
constexpr float dynamics_width = 172;
constexpr float octave_width = 24;
constexpr float range_width = 64;
// The number of playable keys from keyboard.base upward. For example, base 60 gives a top of 91,
// while base 84 would give 115 and is capped to highest_key (108).
constexpr std::int32_t range_size = 32;
constexpr std::int32_t highest_key = 108;
// A typographic minus sign, centred in its button like the "+" label of the octave-up button.
constexpr std::string_view octave_down_label = "\u2212";

// The indices of `OnScreenKeyboard::widths`.
enum Width : std::size_t { typing_width = 0, pedal_width = 1, tab_width = 2, midi_width = 3 };

using views::view_text;
float caption(const render::Theme& theme) { return views::caption_size(theme); }
float body(const render::Theme& theme) { return views::body_size(theme); }

// Only the width is used here; callers add their own slack for rounding.
float measure(const render::Painter& painter, std::string_view text, render::TextStyle style, float size) {
    return render::text::measure(painter, text, style, size).width;
}

bool inside(Rect rect, float x, float y) { return Rect::contains(rect, x, y); }

// Scales only the alpha channel. With share 0.4, an alpha of 1 becomes 0.4 and the RGB channels
// are unchanged.
Color faded(Color color, float share) {
    color.a *= share;
    return color;
}

// Without a localizer the MIDI text is empty, and that empty string is what draw measures for
// widths[midi_width].
std::string midi_text(const studio::ViewModel& model) {
    if (!model.localizer) return {};
    return midi_inputs_text(model.midi_inputs, *model.localizer);
}

enum class MidiState { none, connected, problem };

// A listed input wins over a failure flag, so the warning colour appears only when no input names
// are present.
MidiState midi_state(const studio::MidiInputs& inputs) {
    if (!inputs.names.empty()) return MidiState::connected;
    return inputs.failure ? MidiState::problem : MidiState::none;
}

// Both ends use the song's key for note names when a project is open. The top end is capped the
// same way as the bracket in draw_piano.
std::string range_text(const views::OnScreenKeyboard& keyboard, const studio::ViewModel& model) {
    const std::optional<units::KeyRecord> key = model.project ? model.project->key : std::nullopt;
    const std::int32_t highest = std::min(keyboard.base + range_size - 1, highest_key);
    return view_text(model, "keyboard-range",
                   {{"lowest", note_name(key, keyboard.base)}, {"highest", note_name(key, highest)}});
}

// Weighted brightness with the Rec. 709 coefficients, used only to compare two theme colours.
float luma(Color color) { return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b; }

struct PianoColors {
    Color area, white, c_label, white_label, black_body, black_face, black_label;
};

// When the window surface is brighter than the primary text (a light theme), white keys take the
// raised surface and black keys take text colours. Otherwise the roles swap, so the white keys use
// text_primary and the black faces use surface_window. The order of the seven values must match
// the PianoColors fields.
PianoColors piano_colors(const render::Theme& theme) {
    if (luma(theme.surface_window) > luma(theme.text_primary))
        return {theme.border_strong,  theme.surface_raised, theme.text_secondary, theme.text_tertiary,
                theme.text_secondary, theme.text_primary,   theme.border_strong};
    return {theme.surface_window, theme.text_primary,  theme.surface_hover,  theme.surface_active,
            theme.border_strong,  theme.surface_window, theme.text_tertiary};
}

// The colour index is clamped to the last palette entry, so an index beyond the palette reuses the
// final colour. An empty palette falls back to the accent.
Color track_color(const render::Theme& theme, model::TrackColor color) {
    if (theme.tracks.empty()) return theme.accent;
    return theme.tracks[std::min<std::size_t>(static_cast<std::size_t>(color), theme.tracks.size() - 1)];
}

// The key under the pointer: black keys lie over the white ones.
std::optional<views::PianoKey> key_at(const std::vector<views::PianoKey>& keys, float x, float y) {
    // Black keys are searched first because their rectangles overlap the white keys' rectangles.
    // The first match returned is therefore the key that is visually on top.
    for (bool black : {true, false})
        for (const views::PianoKey& key : keys)
            if (key.black == black && inside({key.x, key.y, key.width, key.height}, x, y)) return key;
    return std::nullopt;
}

void draw_centred(render::Painter& painter, std::string_view text, Rect box, render::TextStyle style, Color color,
                  float size) {
    const float width = measure(painter, text, style, size);
    // The text box is one pixel wider than the measured text so that rounding does not clip the
    // last glyph.
    painter.draw_text(text, {box.x + (box.width - width) / 2, box.y, width + 1, box.height}, style, color, size);
}

void draw_octave_button(render::Painter& painter, const render::Theme& theme, Rect box, std::string_view label,
                        const widgets::ButtonState& button, bool at_end) {
    // At a range end the button gets no hover fill and a label at 40% alpha. Clicks are still
    // handled, but pointer clamps base, so a click there changes nothing.
    if (!at_end && (button.hovered || button.pressed)) painter.fill_rect(box, theme.surface_hover, theme.radius_control);
    draw_centred(painter, label, box, render::TextStyle::Ui, at_end ? faded(theme.text_secondary, 0.4f) : theme.text_secondary,
                 body(theme));
}

void draw_header(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, render::Painter& painter,
                 const KeyboardLayout& placed) {
    const render::Theme& theme = model.theme;
    const float size = caption(theme);

    // Musical typing, with its lamp.
    const Rect typing = placed.typing;
    // The label and icon brighten both while typing is on and while hovered. Only the fill
    // distinguishes the two states.
    const bool lit = keyboard.musical_typing || keyboard.typing_button.hovered;
    if (keyboard.musical_typing)
        painter.fill_rect(typing, theme.surface_active, theme.radius_control);
    else if (keyboard.typing_button.hovered)
        painter.fill_rect(typing, theme.surface_hover, theme.radius_control);
    const Color ink = lit ? theme.text_primary : theme.text_secondary;
    painter.draw_icon(render::icons::keyboard, {typing.x + 8, typing.y + 5, 14, 14}, ink);
    // The text box width comes from widths[typing_width], which draw measures before calling this
    // function.
    painter.draw_text(view_text(model, "keyboard-musical-typing"),
                      {typing.x + 28, typing.y, keyboard.widths[typing_width] + 1, control_height},
                      render::TextStyle::Ui, ink, size);
    // A 6×6 rectangle with radius 3 draws a round lamp 14 px from the right edge. keyboard_layout
    // reserves room for it through the +48 in the typing width.
    painter.fill_rect({typing.right() - 14, typing.y + 9, 6, 6}, keyboard.musical_typing ? theme.accent : theme.surface_active,
                      3);

    // The track the keys play, clipped to its space.
    if (placed.track.width > 0) {
        // Drawing is clipped so that a long track name cannot spill into the octave buttons when
        // the layout squeezes this space.
        render::ClipScope clip(painter, placed.track);
        // Without a project there is no target, and the "no instrument" text is shown instead.
        const std::optional<model::ObjectId> target =
            model.project ? keyboard_target_track(*model.project, editor_track(model), model.selection) : std::nullopt;
        const model::TrackRecord* track = target ? model::find_track(*model.project, *target) : nullptr;
        if (track) {
            painter.fill_rect({placed.track.x, placed.track.y + 8, 8, 8}, track_color(theme, track->color), 4);
            widgets::draw_fitted_line(painter, track->name,
                                      {placed.track.x + 14, placed.track.y, placed.track.width - 14, control_height},
                                      render::TextStyle::Ui, theme.text_primary, size);
        } else {
            widgets::draw_fitted_line(painter, view_text(model, "keyboard-no-instrument"), placed.track,
                                      render::TextStyle::Ui, theme.text_tertiary, size);
        }
    }

    // Each button is drawn as disabled exactly when pointer's clamp would leave base unchanged.
    draw_octave_button(painter, theme, placed.octave_down, octave_down_label, keyboard.octave_down_button,
                       keyboard.base <= lowest_base);
    draw_centred(painter, range_text(keyboard, model), placed.range, render::TextStyle::Mono, theme.text_primary, size);
    draw_octave_button(painter, theme, placed.octave_up, "+", keyboard.octave_up_button, keyboard.base >= highest_base);

    // dynamics is created by ensure_dynamics in draw, but it is still checked here before use.
    if (keyboard.dynamics) widgets::draw_segmented(*keyboard.dynamics, painter, theme, placed.dynamics);

    // The pedal with its key cap.
    const Rect pedal = placed.pedal;
    if (keyboard.pedal) painter.fill_rect(pedal, theme.accent_muted, theme.radius_control);
    painter.draw_text(view_text(model, "keyboard-pedal"),
                      {pedal.x + 8, pedal.y, keyboard.widths[pedal_width] + 1, control_height}, render::TextStyle::Ui,
                      keyboard.pedal ? theme.text_primary : theme.text_tertiary, size);
    const std::string tab[] = {"Tab"};
    // The cap is drawn against the pedal's right edge, inset by 8 px, inside the width that
    // keyboard_layout reserved from widths[tab_width].
    widgets::draw_key_caps(painter, theme, tab, pedal, pedal.right() - 8);

    // MIDI input.
    const Rect midi = placed.midi;
    const MidiState state = midi_state(model.midi_inputs);
    const Color midi_ink = state == MidiState::connected ? theme.text_secondary
                           : state == MidiState::problem ? theme.warning
                                                         : theme.text_tertiary;
    painter.draw_icon(render::icons::plug, {midi.x + 8, midi.y + 5, 14, 14}, midi_ink);
    // 28 px is left for the icon and 8 px for right padding. For example, a 100 px slot leaves 64
    // px for text, and a slot narrower than 36 px leaves nothing to draw.
    const Rect text_box{midi.x + 28, midi.y, std::max(midi.width - 36, 0.0f), control_height};
    // What does not fit ends in "…"; the hover help holds all of it.
    if (text_box.width > 0)
        widgets::draw_fitted_line(painter, midi_text(model), text_box, render::TextStyle::Ui, midi_ink, size);
}

void draw_piano(const views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, render::Painter& painter,
                const KeyboardLayout& placed) {
    const render::Theme& theme = model.theme;
    const Rect piano = placed.piano;
    if (piano.width <= 0 || piano.height <= 0) return;
    const PianoColors colors = piano_colors(theme);
    const float size = caption(theme);
    const std::optional<units::KeyRecord> song_key = model.project ? model.project->key : std::nullopt;

    // Keys held by musical typing and the note held by the pointer are merged into one set, so a
    // pitch sounding from both is lit once.
    std::set<std::int32_t> sounding;
    for (const auto& [code, pitch] : keyboard.held) sounding.insert(static_cast<std::int32_t>(pitch));
    if (keyboard.pointer_note) sounding.insert(static_cast<std::int32_t>(*keyboard.pointer_note));
    // Typing labels are shown only while musical typing is on; otherwise the lookup map stays
    // empty.
    const std::map<std::int32_t, std::string> labels =
        keyboard.musical_typing ? typing_labels(keyboard.base) : std::map<std::int32_t, std::string>{};

    painter.fill_rect(piano, colors.area, 3);
    const std::vector<views::PianoKey> keys = key_rects(piano);

    // The playable range, bracketed over the keys.
    const std::int32_t top = std::min(keyboard.base + range_size - 1, highest_key);
    std::optional<float> bracket_left, bracket_right;
    for (const views::PianoKey& key : keys) {
        if (key.note == keyboard.base) bracket_left = key.x;
        if (key.note == top) bracket_right = key.x + key.width;
    }
    if (bracket_left && bracket_right)
        painter.fill_rect({*bracket_left, placed.piano.y - 6, *bracket_right - *bracket_left, 3}, theme.accent_muted, 1.5f);

    // White keys are painted first so the black keys painted in the next loop cover them.
    for (const views::PianoKey& key : keys) {
        if (key.black) continue;
        const bool sounds = sounding.contains(key.note);
        const Color face = sounds ? theme.accent : colors.white;
        // Trimming one pixel leaves a gap between neighbouring white keys.
        const Rect box{key.x, key.y, std::max(key.width - 1, 0.0f), key.height};
        painter.fill_rect(box, face, 3);
        // A flat 6 px strip over the rounded rectangle squares off the top corners, so only the
        // bottom corners stay rounded.
        painter.fill_rect({box.x, box.y, box.width, std::min(box.height, 6.0f)}, face, 0);
        const float bottom = key.y + key.height;
        // A C shows its note name 17 px above the bottom. A typing label on a C is then raised to
        // 32 px so the two texts don't overlap.
        const bool c_key = key.note % 12 == 0;
        if (c_key)
            draw_centred(painter, note_name(song_key, key.note), {box.x, bottom - 17, box.width, 11},
                         render::TextStyle::Mono, sounds ? theme.surface_window : colors.c_label, size);
        if (const auto label = labels.find(key.note); label != labels.end())
            draw_centred(painter, label->second, {box.x, bottom - (c_key ? 32.0f : 17.0f), box.width, 11},
                         render::TextStyle::Mono, sounds ? theme.surface_window : colors.white_label, size);
    }
    for (const views::PianoKey& key : keys) {
        if (!key.black) continue;
        const bool sounds = sounding.contains(key.note);
        // The face is inset one pixel on each side and at the bottom, so the body colour shows as
        // an outline. The 4 px strips below square off the tops as on the white keys.
        const Rect face{key.x + 1, key.y, std::max(key.width - 2, 0.0f), std::max(key.height - 1, 0.0f)};
        painter.fill_rect({key.x, key.y, key.width, key.height}, colors.black_body, 2);
        painter.fill_rect({key.x, key.y, key.width, std::min(face.height, 4.0f)}, colors.black_body, 0);
        const Color face_color = sounds ? theme.accent : colors.black_face;
        painter.fill_rect(face, face_color, 1);
        painter.fill_rect({face.x, face.y, face.width, std::min(face.height, 4.0f)}, face_color, 0);
        if (const auto label = labels.find(key.note); label != labels.end())
            draw_centred(painter, label->second, {key.x, key.y + key.height - 15, key.width, 11},
                         render::TextStyle::Mono, sounds ? theme.surface_window : colors.black_label, size);
    }
}

}  // namespace drawing

using namespace drawing;

// Lays out the header by placing musical typing at the left and then everything else from the
// right edge leftwards. The track indicator takes whatever is left between them. It reads the
// widths measured by the last draw, and pointer and hover_help rebuild the same rectangles from
// those widths.
KeyboardLayout keyboard_layout(const views::OnScreenKeyboard& keyboard, Rect rect) {
    KeyboardLayout placed;
    const float t = rect.y + 3.5f;
    // The extra 48 px covers the 28 px icon offset before the text and the room for the lamp drawn
    // 14 px from the right edge.
    placed.typing = {rect.x + 8, t, keyboard.widths[typing_width] + 48, control_height};
    const float r = placed.typing.right();
    // The MIDI status may take room from the track indicator, down to what
    // a track's name needs, so that a problem can be read in full.
    const float p_width = keyboard.widths[pedal_width] + keyboard.widths[tab_width] + 22;
    // The sum of everything except the typing and MIDI slots. It includes 160 px kept for a track
    // name, the fixed controls, the pedal, the gaps and the 8 px right margin.
    const float others = 12 + 160 + 12 + octave_width + 4 + range_width + 4 + octave_width + 12 + dynamics_width + 12 +
                         p_width + 12 + 8;
    const float room = rect.x + rect.width - r - others;
    // Example: with text 400 px wide and 300 px of room, m = min(436, 300) = 300. With only 100 px
    // of room, m = 192, which takes space from the track indicator. A 100 px text always gets 136
    // px.
    const float m = std::min(keyboard.widths[midi_width] + 36, std::max(192.0f, room));
    placed.midi = {rect.x + rect.width - 8 - m, t, m, control_height};
    const float p = keyboard.widths[pedal_width] + keyboard.widths[tab_width] + 22;
    placed.pedal = {placed.midi.x - 12 - p, t, p, control_height};
    placed.dynamics = {placed.pedal.x - 12 - dynamics_width, t, dynamics_width, control_height};
    placed.octave_up = {placed.dynamics.x - 12 - octave_width, t, octave_width, control_height};
    placed.range = {placed.octave_up.x - 4 - range_width, t, range_width, control_height};
    placed.octave_down = {placed.range.x - 4 - octave_width, t, octave_width, control_height};
    // The track indicator gets the remainder, clamped to 0. draw_header skips it entirely at zero
    // width.
    placed.track = {r + 12, t, std::max(placed.octave_down.x - 12 - (r + 12), 0.0f), control_height};
    // The piano starts 42 px below the top and keeps 8 px margins on the left, right and bottom
    // (42 + 8 = 50).
    placed.piano = {rect.x + 8, rect.y + 42, std::max(rect.width - 16, 0.0f), std::max(rect.height - 50, 0.0f)};
    return placed;
}

// The text widths are re-measured on every frame before layout, because keyboard_layout depends on
// them and the localized texts or the MIDI status may have changed.
void draw(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, render::Painter& painter, Rect rect) {
    ensure_dynamics(keyboard);
    const render::Theme& theme = model.theme;
    keyboard.widths[typing_width] =
        measure(painter, view_text(model, "keyboard-musical-typing"), render::TextStyle::Ui, caption(theme));
    keyboard.widths[pedal_width] = measure(painter, view_text(model, "keyboard-pedal"), render::TextStyle::Ui, caption(theme));
    keyboard.widths[tab_width] = std::max(measure(painter, "Tab", render::TextStyle::Mono, caption(theme)) + 10, 16.0f);
    keyboard.widths[midi_width] = measure(painter, midi_text(model), render::TextStyle::Ui, caption(theme));
    const KeyboardLayout placed = keyboard_layout(keyboard, rect);

    painter.fill_rect(rect, theme.surface_panel, 0);
    painter.fill_rect({rect.x, rect.y + header_height - 1, rect.width, 1}, theme.border_subtle, 0);
    draw_header(keyboard, model, painter, placed);
    draw_piano(keyboard, model, painter, placed);
}

bool pointer(views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, const views::PointerEvent& event,
             Rect rect, std::vector<studio::Action>& actions) {
    ensure_dynamics(keyboard);
    // Remembered so the return value can tell whether this event queued any action.
    const std::size_t pushed_before = actions.size();
    const KeyboardLayout placed = keyboard_layout(keyboard, rect);

    // Each button's action runs only when button_pointer returns true for it. Octave steps are 12
    // semitones, clamped to [lowest_base, highest_base].
    if (widgets::button_pointer(keyboard.typing_button, event, placed.typing))
        toggle_musical_typing(keyboard, model, actions);
    if (widgets::button_pointer(keyboard.octave_down_button, event, placed.octave_down))
        keyboard.base = std::max(keyboard.base - 12, lowest_base);
    if (widgets::button_pointer(keyboard.octave_up_button, event, placed.octave_up))
        keyboard.base = std::min(keyboard.base + 12, highest_base);

    // Hover is cleared on Leave. A press then selects whichever segment is hovered, so a dynamics
    // choice happens on press rather than release.
    keyboard.dynamics->hovered = event.kind == views::PointerKind::Leave
                                     ? std::nullopt
                                     : widgets::segment_at(*keyboard.dynamics, placed.dynamics, event.x, event.y);
    if (event.kind == views::PointerKind::Press && keyboard.dynamics->hovered)
        keyboard.dynamics->selected = *keyboard.dynamics->hovered;

    const bool in_pedal = inside(placed.pedal, event.x, event.y);
    if (event.kind == views::PointerKind::Press && in_pedal) set_pedal(keyboard, model, true, actions);
    // The pedal lifts on release only while no typed keys are held. It also requires the release
    // to be over the pedal or no pointer note to be sounding. pointer_note is still set at this
    // point, so finishing a click on a piano key keeps the pedal down.
    if (event.kind == views::PointerKind::Release && keyboard.pedal && keyboard.held.empty() &&
        (in_pedal || !keyboard.pointer_note))
        set_pedal(keyboard, model, false, actions);
    // Called only to keep the pedal button's hover and press state current; its result is ignored.
    widgets::button_pointer(keyboard.pedal_button, event, placed.pedal);

    const std::vector<views::PianoKey> keys = key_rects(placed.piano);
    switch (event.kind) {
    case views::PointerKind::Press:
        if (const auto key = key_at(keys, event.x, event.y)) {
            // A press in the bottom quarter of a key plays accented. For example, a key at y 100
            // with height 80 pressed at y 165 gives 65 / 80 = 0.81, which is above 0.75. The
            // height check avoids dividing by zero.
            const bool accent = key->height > 0 && (event.y - key->y) / key->height > 0.75f;
            keyboard.pointer_note = static_cast<std::uint32_t>(key->note);
            note_on(keyboard, model, static_cast<std::uint32_t>(key->note), accent, actions);
        }
        break;
    case views::PointerKind::Move:
        // Moves only matter while a pointer note is held, that is, during a drag. Staying on the
        // same key does nothing. Gliding onto another key ends the old note and starts the new one
        // without accent, and gliding off the keys just ends the note.
        if (keyboard.pointer_note) {
            const auto key = key_at(keys, event.x, event.y);
            const std::uint32_t old = *keyboard.pointer_note;
            if (!key || static_cast<std::uint32_t>(key->note) != old) {
                // The new note is set first, so the target is kept across
                // the glide.
                if (key)
                    keyboard.pointer_note = static_cast<std::uint32_t>(key->note);
                else
                    keyboard.pointer_note.reset();
                note_off(keyboard, old, actions);
                if (key) note_on(keyboard, model, static_cast<std::uint32_t>(key->note), false, actions);
            }
        }
        break;
    case views::PointerKind::Release:
    // Leave is treated like Release so that a drag leaving the view cannot leave a note sounding.
    case views::PointerKind::Leave:
        if (keyboard.pointer_note) {
            const std::uint32_t old = *keyboard.pointer_note;
            keyboard.pointer_note.reset();
            note_off(keyboard, old, actions);
        }
        break;
    default: break;
    }

    // The event counts as handled if it queued actions, if it was a press inside the view, or if a
    // pointer note is still sounding, so the whole drag stays with the keyboard.
    return actions.size() > pushed_before || (event.kind == views::PointerKind::Press && inside(rect, event.x, event.y)) ||
           keyboard.pointer_note.has_value();
}

// Rectangles are tested in a fixed order and the first hit wins. The track and range slots have no
// help and fall through to the empty result.
views::HoverHelp hover_help(const views::OnScreenKeyboard& keyboard, const studio::ViewModel& model, Rect rect, float x,
                            float y) {
    const KeyboardLayout placed = keyboard_layout(keyboard, rect);
    // description is a localization key translated through view_text, and leaving it empty keeps
    // the default description. Every help links to the same musical_typing_anchor in the manual.
    const auto help = [&](std::string title, std::optional<std::string_view> description, std::vector<std::string> keys,
                          Rect anchor, views::PointerShape shape) {
        views::HoverHelp made;
        made.title = std::move(title);
        made.keys = std::move(keys);
        if (description) made.description = view_text(model, *description);
        made.manual_anchor = std::string(musical_typing_anchor);
        made.anchor = anchor;
        made.pointer = shape;
        return made;
    };
    using views::PointerShape;
    if (inside(placed.typing, x, y)) {
        std::vector<std::string> keys;
        // The listed keys are those bound to "note-input.toggle"; with no shortcut labels the list
        // stays empty.
        if (model.shortcut_labels) keys = model.shortcut_labels->keys_for("note-input.toggle");
        return help(view_text(model, keyboard.musical_typing ? "keyboard-musical-typing-on" : "keyboard-musical-typing"),
                    "keyboard-musical-typing-description", std::move(keys), placed.typing, PointerShape::Hand);
    }
    if (inside(placed.octave_down, x, y))
        return help(view_text(model, "keyboard-octave-down"), "keyboard-octave-description", {"\u2190"}, placed.octave_down,
                    PointerShape::Hand);
    if (inside(placed.octave_up, x, y))
        return help(view_text(model, "keyboard-octave-up"), "keyboard-octave-description", {"\u2192"}, placed.octave_up,
                    PointerShape::Hand);
    if (inside(placed.midi, x, y)) {
        const MidiState state = midi_state(model.midi_inputs);
        // The title is the full MIDI text, so a status cut short in the header can be read here.
        return help(midi_text(model),
                    state == MidiState::connected ? "keyboard-midi-connected-description"
                    : state == MidiState::problem ? "keyboard-midi-problem-description"
                                                  : "keyboard-midi-none-description",
                    {}, placed.midi, PointerShape::Arrow);
    }
    if (inside(placed.dynamics, x, y))
        return help(view_text(model, "keyboard-dynamics"), "keyboard-dynamics-description", {"\u2191", "\u2193"},
                    placed.dynamics, PointerShape::Hand);
    if (inside(placed.pedal, x, y))
        return help(view_text(model, "keyboard-pedal"), "keyboard-pedal-description", {"Tab"}, placed.pedal,
                    PointerShape::Hand);
    views::HoverHelp none;
    // The piano gets a hand pointer but no title; anywhere else gets the arrow.
    none.pointer = inside(placed.piano, x, y) ? PointerShape::Hand : PointerShape::Arrow;
    return none;
}

}  // namespace morvalet::keyboard
