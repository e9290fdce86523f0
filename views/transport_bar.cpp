/*
 * Draws the studio window's top bar and builds its hover help from a TransportBar's state and the
 * view model. transport_draw runs a fixed pipeline each frame: it follows the window frame,
 * refreshes the tempo, samples the engine load, measures every text into bar.widths, lays the bar
 * out from those widths and then paints each control. transport_hover_help lays the bar out the
 * same way and returns the help of the first control under the pointer. The small helpers in the
 * anonymous namespace are shared by both paths, so a text measured for layout is formatted exactly
 * as it is drawn.
 */
#include "views/transport_bar.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "localization/localizer.hpp"
#include "model/records.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "units/note_value.hpp"
#include "views/helpers.hpp"

namespace morvalet::transport {
namespace {

namespace width = views::transport_width;

// Localized text for a message id; the arguments fill the message's placeholders, as with the
// count-in bar count and the undo label below.
std::string text_of(const studio::ViewModel& model, std::string_view id,
                    std::initializer_list<localization::MessageArgument> arguments = {}) {
    return views::view_text(model, id, arguments);
}

// Font sizes from the theme: caption for labels and readouts, body for the position and the tempo
// number.
float caption(const render::Theme& theme) { return views::caption_size(theme); }
float body(const render::Theme& theme) { return views::body_size(theme); }

// With no project the unit falls back to 4. Otherwise it is the divisor of the signature's note
// value, the number written under the slash.
int beat_unit_of(const studio::ViewModel& model) {
    if (!model.project) return 4;
    return static_cast<int>(units::note_value_divisor(model.project->time_signature.beat_unit));
}

// The same fallback of 4, so a bar with no project reads "4/4".
int beats_per_bar_of(const studio::ViewModel& model) {
    return model.project ? model.project->time_signature.beats_per_bar : 4;
}

// Written as beats per bar over the unit, e.g. "6/8"; the time-signature button and its width
// measurement both use this text.
std::string signature_text(const studio::ViewModel& model) {
    return fmt::format("{}/{}", beats_per_bar_of(model), beat_unit_of(model));
}

// With no shortcut labels this is empty: the palette-keys width becomes 0 and no key caps are
// drawn.
std::vector<std::string> palette_keys(const studio::ViewModel& model) {
    if (!model.shortcut_labels) return {};
    return model.shortcut_labels->keys_for("view.palette");
}

// One technical readout; warning switches the value's colour from text_secondary to theme.warning.
struct Readout {
    std::string label;
    std::string value;
    bool warning = false;
};

// The order load, memory, frames matches transport_width::load + i and the layout's readouts
// array, so index i means the same thing in all three.
std::array<Readout, 3> readouts(const views::TransportBar& bar, const studio::ViewModel& model) {
    std::array<Readout, 3> out;
    out[0].label = text_of(model, "transport-load");
    // A closed audio device shows a placeholder dot rather than a stale figure; the same dot
    // stands in for unknown memory and frames.
    if (!model.transport.audio_open) {
        out[0].value = "\u00b7";
    } else {
        // The average latched by sample_load is used, not the last block. Without a localizer it
        // falls back to a plain whole percentage, e.g. 0.374 gives "37%".
        out[0].value = model.localizer ? views::load_text(*model.localizer, bar.load.average)
                                       : fmt::format("{:.0f}%", 100 * bar.load.average);
        // The warning follows the period's peak, not the average: an average of 0.5 with a peak of
        // 0.85 still shows the warning colour.
        out[0].warning = bar.load.shown_peak >= 0.8f;
    }
    out[1].label = text_of(model, "transport-memory");
    out[1].value = model.transport.memory ? memory_text(*model.transport.memory) : "\u00b7";
    out[2].label = text_of(model, "transport-frames");
    out[2].value = model.transport.frames ? fmt::format("{}", *model.transport.frames) : "\u00b7";
    return out;
}

// Only the width of the measured text is kept here; draw_name measures again to get the caret
// stops.
float measure(const render::Painter& painter, std::string_view text, render::TextStyle style, float size) {
    return render::text::measure(painter, text, style, size).width;
}

// Every text whose width the layout needs, measured as it will be drawn.
void measure_texts(views::TransportBar& bar, const studio::ViewModel& model, const render::Painter& painter) {
    // Each entry is overwritten on every draw, so the initial widths in TransportBar only serve
    // events that come before the first draw.
    const render::Theme& theme = model.theme;
    // Formatted with two decimals, as draw_tempo prints it, so the measured width fits the drawn
    // number.
    bar.widths[width::tempo_number] =
        measure(painter, fmt::format("{:.2f}", bar.tempo.value), render::TextStyle::Mono, body(theme));
    bar.widths[width::tempo_unit] =
        measure(painter, text_of(model, "transport-tempo-unit"), render::TextStyle::Ui, caption(theme));
    bar.widths[width::time_signature] = measure(painter, signature_text(model), render::TextStyle::Ui, caption(theme));
    // Without a project the name takes no width.
    bar.widths[width::project_name] =
        model.project ? measure(painter, model.project->name, render::TextStyle::Ui, caption(theme)) : 0;
    bar.widths[width::commands_label] =
        measure(painter, text_of(model, "transport-commands"), render::TextStyle::Ui, caption(theme));
    const std::vector<std::string> keys = palette_keys(model);
    bar.widths[width::palette_keys] = keys.empty() ? 0 : widgets::measure_key_caps(painter, theme, keys).total;
    const std::array<Readout, 3> shown = readouts(bar, model);
    // Label width, a 4 px gap, then value width. The gap matches the space transport_draw leaves
    // between a readout's label and its value.
    for (std::size_t i = 0; i < shown.size(); ++i)
        bar.widths[width::load + i] = measure(painter, shown[i].label, render::TextStyle::Ui, caption(theme)) + 4 +
                                      measure(painter, shown[i].value, render::TextStyle::Mono, caption(theme));
    // Measured only while the name is being typed; otherwise rename_width keeps its last value.
    if (bar.rename)
        bar.rename_width = measure(painter, bar.rename->text, render::TextStyle::Ui, caption(theme));
}

// Scales only the alpha. draw_history_button uses 0.4 to dim an undo or redo that has nothing to
// act on.
render::Color faded(render::Color color, float share) {
    color.a *= share;
    return color;
}

// Focus is always false here, so no icon button drawn through this helper shows a key focus ring.
IconButtonState state_of(const widgets::ButtonState& button) { return {button.hovered, button.pressed, false}; }

void draw_chevron(render::Painter& painter, const render::Theme& theme, float x, float y) {
    painter.draw_icon(render::icons::chevron_down, {x, y, 12, 12}, theme.text_tertiary);
}

// Either the typed tempo field, always ringed since typing means it has focus, or the number and
// its unit. The hover background also stays up while a drag is under way, even if the pointer
// leaves the box.
void draw_tempo(const views::TransportBar& bar, const studio::ViewModel& model, render::Painter& painter,
                render::Rect box) {
    const render::Theme& theme = model.theme;
    if (bar.tempo.edit) {
        painter.fill_rect(box, theme.surface_raised, theme.radius_control);
        // The field is inset 8 px on each side, the same inset the idle number uses.
        widgets::text_field::draw(*bar.tempo.edit, painter, theme, {box.x + 8, box.y, box.width - 16, box.height},
                                  render::TextStyle::Mono, body(theme));
        widgets::draw_focus_ring(painter, theme, box);
        return;
    }
    if (bar.tempo.hovered || bar.tempo.drag != widgets::DragState::Idle)
        painter.fill_rect(box, theme.surface_hover, theme.radius_control);
    const float number = bar.widths[width::tempo_number];
    painter.draw_text(fmt::format("{:.2f}", bar.tempo.value), {box.x + 8, box.y, number + 1, 24},
                      render::TextStyle::Mono, theme.text_primary, body(theme));
    painter.draw_text(text_of(model, "transport-tempo-unit"),
                      {box.x + 8 + number + 4, box.y, bar.widths[width::tempo_unit] + 1, 24}, render::TextStyle::Ui,
                      theme.text_tertiary, caption(theme));
    // The ring is shown only when focus came from keys (focus_visible), not from a pointer press.
    if (bar.tempo.focused && bar.tempo.focus_visible) widgets::draw_focus_ring(painter, theme, box);
}

// An unavailable button gets only a dimmed icon, with no hover or press state, so it shows no
// reaction to the pointer.
void draw_history_button(render::Painter& painter, const render::Theme& theme, render::Rect box,
                         const render::Icon& icon, const widgets::ButtonState& button, bool available) {
    if (!available) {
        painter.draw_icon(icon, {box.x + 5, box.y + 5, 14, 14}, faded(theme.text_secondary, 0.4f));
        return;
    }
    draw_icon_button(painter, theme, box, icon, state_of(button), false, 14, {theme.text_secondary, theme.text_primary});
}

// Non-const because drawing the rename field stores its caret stops in the bar.
void draw_name(views::TransportBar& bar, const studio::ViewModel& model, render::Painter& painter, render::Rect box) {
    if (box.width <= 0) return;
    const render::Theme& theme = model.theme;
    // An 8 px inset on each side, clamped at zero so a narrow box yields an empty clip rather than
    // a negative width.
    const render::Rect inner{box.x + 8, box.y, std::max(0.0f, box.width - 16), box.height};
    if (bar.rename) {
        painter.fill_rect(box, theme.surface_raised, theme.radius_control);
        render::ClipScope clip(painter, inner);
        widgets::text_field::draw(*bar.rename, painter, theme, inner, render::TextStyle::Ui, caption(theme));
        // Measured with the same style and size as the field was drawn, so rename_stops lines up
        // with the text on screen.
        bar.rename_stops = render::text::measure(painter, bar.rename->text, render::TextStyle::Ui, caption(theme)).stops;
        return;
    }
    // With no project and no rename there is nothing to show, and the hover background is skipped
    // too.
    if (!model.project) return;
    if (bar.name_button.hovered) painter.fill_rect(box, theme.surface_hover, theme.radius_control);
    render::ClipScope clip(painter, inner);
    painter.draw_text(model.project->name, {inner.x, inner.y, bar.widths[width::project_name] + 1, inner.height},
                      render::TextStyle::Ui, theme.text_secondary, caption(theme));
}

// The border is drawn as a full fill with the panel colour inset 1 px over it. The inner radius is
// one less, so the border stays even around the corners, and it is clamped at zero.
void draw_palette_button(const views::TransportBar& bar, const studio::ViewModel& model, render::Painter& painter,
                         render::Rect box) {
    const render::Theme& theme = model.theme;
    const bool hovered = bar.palette_button.hovered || bar.palette_button.pressed;
    painter.fill_rect(box, hovered ? theme.border_strong : theme.border_panel, theme.radius_control);
    painter.fill_rect({box.x + 1, box.y + 1, box.width - 2, box.height - 2}, theme.surface_panel,
                      std::max(0.0f, theme.radius_control - 1));
    const render::Color ink = hovered ? theme.text_secondary : theme.text_tertiary;
    painter.draw_icon(render::icons::search, {box.x + 9, box.y + 6, 12, 12}, ink);
    painter.draw_text(text_of(model, "transport-commands"),
                      {box.x + 29, box.y, bar.widths[width::commands_label] + 1, 24}, render::TextStyle::Ui, ink,
                      caption(theme));
    const std::vector<std::string> keys = palette_keys(model);
    // The key caps are aligned to 9 px inside the right edge, on the space the layout reserved
    // from the palette-keys width.
    if (!keys.empty()) widgets::draw_key_caps(painter, theme, keys, box, box.right() - 9);
}

}  // namespace

// The order matters. The window frame is followed first because the layout depends on it. The
// tempo is refreshed and the load sampled before measuring, since the tempo number and the load
// readout are among the measured texts. Layout comes after measuring because it reads bar.widths.
void transport_draw(views::TransportBar& bar, const studio::ViewModel& model, render::Painter& painter,
                    render::Rect rect) {
    views::follow_window_frame(bar.window_buttons, model);
    const render::Theme& theme = model.theme;
    refresh_tempo(bar, model);
    sample_load(bar.load, model.transport.audio_open, model.transport.load, model.clock);
    measure_texts(bar, model, painter);
    const views::TransportLayout placed = layout(bar, model, model.panels, rect);

    // Panel background with a 1 px border along the bottom edge.
    painter.fill_rect(rect, theme.surface_panel, 0);
    painter.fill_rect({rect.x, rect.y + rect.height - 1, rect.width, 1}, theme.border_panel, 0);
    // Each divider is 16 px tall, starting 4 px below the play button's top, so it sits centred in
    // the 24 px control row.
    for (const float x : {placed.divider_1, placed.divider_2, placed.divider_3})
        painter.fill_rect({x, placed.play.y + 4, 1, 16}, theme.border_panel, 0);

    // The project menu button: the program's mark and a chevron.
    const render::Rect menu = placed.project_menu;
    const bool menu_hot = bar.menu_button.hovered || bar.menu_button.pressed;
    if (menu_hot) painter.fill_rect(menu, theme.surface_hover, theme.radius_control);
    painter.draw_icon(render::icons::brand_mark, {menu.x + 6, menu.y + 5, 14, 14},
                      menu_hot ? theme.text_primary : theme.text_secondary);
    draw_chevron(painter, theme, menu.x + 24, menu.y + 6);

    const bool playing = model.playback.playing;
    const bool loop = model.project && model.project->loop_enabled;
    const bool metronome = model.project && model.project->metronome;
    // Record passes its recording colour for both fields instead of these.
    const IconButtonColors plain{theme.text_secondary, theme.accent};
    draw_icon_button(painter, theme, placed.return_to_start, render::icons::transport_to_start,
                     state_of(bar.home_button), false, 12, plain);
    // While playing, the button shows the stop icon and is drawn as on.
    draw_icon_button(painter, theme, placed.play, playing ? render::icons::transport_stop : render::icons::transport_play,
                     state_of(bar.play_button), playing, 12, plain);
    draw_icon_button(painter, theme, placed.record, render::icons::transport_record, state_of(bar.record_button),
                     model.playback.recording, 12, {theme.recording, theme.recording});
    draw_icon_button(painter, theme, placed.loop, render::icons::repeat, state_of(bar.loop_button), loop, 14, plain);
    draw_icon_button(painter, theme, placed.metronome, render::icons::metronome, state_of(bar.metronome_button),
                     metronome, 14, plain);
    const std::uint8_t count_in = model.transport.count_in_bars;
    draw_icon_button(painter, theme, placed.count_in, render::icons::timer, state_of(bar.count_in_button),
                     count_in != 0, 14, plain);
    // A non-zero count-in adds its bar count as a small badge in the button's bottom-right corner,
    // at 85% of the caption size.
    if (count_in != 0) {
        const float size = 0.85f * caption(theme);
        const std::string bars = fmt::format("{}", count_in);
        const float text_width = measure(painter, bars, render::TextStyle::Mono, size);
        painter.draw_text(bars,
                          {placed.count_in.right() - text_width - 2, placed.count_in.bottom() - size - 2,
                           text_width + 1, size + 2},
                          render::TextStyle::Mono, theme.text_secondary, size);
    }

    painter.fill_rect(placed.position, theme.surface_raised, theme.radius_control);
    // Formatted from the playhead in beats with the song's signature; see position_text.
    painter.draw_text(position_text(model.playback.position, beats_per_bar_of(model), beat_unit_of(model)),
                      {placed.position.x + 8, placed.position.y, placed.position.width - 16, 24},
                      render::TextStyle::Mono, theme.text_primary, body(theme));

    draw_tempo(bar, model, painter, placed.tempo);
    draw_icon_button(painter, theme, placed.tap_tempo, render::icons::hand, state_of(bar.tap_button), false, 14, plain);

    const render::Rect signature = placed.time_signature;
    // Hover or press lights the signature box; the chevron sits 18 px inside its right edge.
    if (bar.signature_button.hovered || bar.signature_button.pressed)
        painter.fill_rect(signature, theme.surface_hover, theme.radius_control);
    painter.draw_text(signature_text(model),
                      {signature.x + 6, signature.y, bar.widths[width::time_signature] + 1, 24},
                      render::TextStyle::Ui, theme.text_primary, caption(theme));
    draw_chevron(painter, theme, signature.right() - 18, signature.y + 6);

    // Undo counts as available when it has a label to name the edit; redo has only a flag.
    draw_history_button(painter, theme, placed.undo, render::icons::undo, bar.undo_button,
                        model.transport.undo_label.has_value());
    draw_history_button(painter, theme, placed.redo, render::icons::redo, bar.redo_button,
                        model.transport.redo_available);
    draw_name(bar, model, painter, placed.project_name);
    draw_palette_button(bar, model, painter, placed.commands);

    // The layout yields readouts only when the technical details are shown; otherwise the readouts
    // are not drawn.
    if (placed.readouts) {
        const std::array<Readout, 3> shown = readouts(bar, model);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const render::Rect box = (*placed.readouts)[i];
            const float label = measure(painter, shown[i].label, render::TextStyle::Ui, caption(theme));
            painter.draw_text(shown[i].label, {box.x + 4, box.y, label + 1, 24}, render::TextStyle::Ui,
                              theme.text_tertiary, caption(theme));
            // The value starts after the label's width plus a 4 px gap, as measured in
            // measure_texts.
            painter.draw_text(shown[i].value, {box.x + 4 + label + 4, box.y, box.width, 24}, render::TextStyle::Mono,
                              shown[i].warning ? theme.warning : theme.text_secondary, caption(theme));
        }
    }
    // Drawn last, so the window buttons paint over anything beneath them.
    views::window_buttons_draw(bar.window_buttons, model, painter, rect);
}

// Works on a copy because follow_window_frame writes to the bar, and the caller's bar must stay
// unchanged. The window buttons are checked first and take precedence.
views::HoverHelp transport_hover_help(const views::TransportBar& shown, const studio::ViewModel& model,
                                      render::Rect rect, float x, float y) {
    views::TransportBar bar = shown;
    views::follow_window_frame(bar.window_buttons, model);
    if (auto help = views::window_buttons_hover_help(bar.window_buttons, model, rect, x, y)) return *help;
    const views::TransportLayout placed = layout(bar, model, model.panels, rect);
    using views::PointerShape;
    // description holds a message id looked up only on a hit, command a command id whose shortcut
    // keys are shown, and anchor a manual anchor.
    struct Entry {
        render::Rect box;
        std::string title;
        std::optional<std::string_view> description;
        std::optional<std::string_view> command;
        std::optional<std::string_view> anchor;
        PointerShape pointer;
    };
    const bool loop = model.project && model.project->loop_enabled;
    const bool metronome = model.project && model.project->metronome;
    const std::uint8_t count_in = model.transport.count_in_bars;
    std::vector<Entry> entries{
        {placed.project_menu, text_of(model, "menu-project"), "menu-project-description", std::nullopt,
         "getting-started#projects", PointerShape::Hand},
        {placed.return_to_start, text_of(model, "transport-return-to-start"), std::nullopt, "transport.home",
         "transport#return-to-start", PointerShape::Hand},
        {placed.play, text_of(model, model.playback.playing ? "transport-stop" : "transport-play"), std::nullopt,
         "transport.toggle", "transport#play", PointerShape::Hand},
        {placed.record, text_of(model, "command-transport-record"), "transport-record-description",
         "transport.record", "transport#play", PointerShape::Hand},
        {placed.loop, text_of(model, loop ? "transport-loop-on" : "transport-loop-off"), "transport-loop-description",
         "transport.loop", "transport#loop", PointerShape::Hand},
        {placed.metronome, text_of(model, metronome ? "transport-metronome-on" : "transport-metronome-off"),
         "transport-metronome-description", "transport.metronome", "transport#metronome", PointerShape::Hand},
        {placed.count_in,
         count_in != 0 ? text_of(model, "transport-count-in-bars", {{"count", count_in}})
                       : text_of(model, "transport-count-in-off"),
         "transport-count-in-description", "transport.count-in", "transport#metronome", PointerShape::Hand},
        {placed.tap_tempo, text_of(model, "transport-tap-tempo"), "transport-tap-tempo-description",
         "transport.tap-tempo", "transport#tempo", PointerShape::Hand},
        {placed.position, text_of(model, "transport-position"), "transport-position-description", std::nullopt,
         "transport#position", PointerShape::Arrow},
        {placed.tempo, text_of(model, "transport-tempo"), "transport-tempo-description", std::nullopt,
         "transport#tempo", PointerShape::ResizeVertical},
        {placed.time_signature, text_of(model, "transport-time-signature"), "transport-time-signature-description",
         std::nullopt, "transport#time-signature", PointerShape::Hand},
        {placed.undo,
         model.transport.undo_label
             ? text_of(model, "action-undo-edit", {{"edit", std::string_view(*model.transport.undo_label)}})
             : text_of(model, "action-nothing-to-undo"),
         std::nullopt, "history.undo", std::nullopt, PointerShape::Hand},
        {placed.redo, text_of(model, model.transport.redo_available ? "action-redo" : "action-nothing-to-redo"),
         std::nullopt, "history.redo", std::nullopt, PointerShape::Hand},
    };
    // While the name is being typed, the name field has no help entry.
    if (!bar.rename)
        entries.push_back({placed.project_name, text_of(model, "transport-project-name"),
                           "transport-project-name-description", std::nullopt, "getting-started#projects",
                           PointerShape::Hand});
    entries.push_back({placed.commands, text_of(model, "command-view-palette"), "transport-commands-description",
                       "view.palette", "keyboard-shortcuts", PointerShape::Hand});
    if (placed.readouts) {
        const auto& r = *placed.readouts;
        entries.push_back({r[1], text_of(model, "transport-memory-label"), "transport-memory-description",
                           std::nullopt, std::nullopt, PointerShape::Arrow});
        entries.push_back({r[2], text_of(model, "transport-frames-label"), "transport-frames-description",
                           std::nullopt, std::nullopt, PointerShape::Arrow});
        entries.push_back({r[0], text_of(model, "transport-load-label"),
                           model.transport.audio_open ? "transport-load-description" : "transport-load-off-description",
                           std::nullopt, std::nullopt, PointerShape::Arrow});
    }
    // The first entry whose box holds the point wins; with no hit the result is an empty
    // HoverHelp.
    for (const Entry& entry : entries) {
        if (!render::Rect::contains(entry.box, x, y)) continue;
        views::HoverHelp help;
        help.title = entry.title;
        if (entry.description) help.description = text_of(model, *entry.description);
        // Keys are filled only when the model has shortcut labels; an entry with no command gets
        // none.
        if (entry.command && model.shortcut_labels) help.keys = model.shortcut_labels->keys_for(*entry.command);
        if (entry.anchor) help.manual_anchor = std::string(*entry.anchor);
        // The control's own rect, returned alongside the help text.
        help.anchor = entry.box;
        help.pointer = entry.pointer;
        return help;
    }
    return {};
}

}  // namespace morvalet::transport
