/*
 * A dialog that shows a pending import and lets the user choose which sound plays each part, then
 * start or cancel the import; it later shows the report. Every draw, pointer, key and hover call
 * reads the studio's ImportDialogData afresh through `import`, and the stage it reports decides
 * which controls are live. Draw and pointer both run layout_body first, so the per-part button
 * states, note heights and scroll range fit the current data before any box is computed. Drawing
 * records what the other calls need later: the measured note heights, the texts it shortened and
 * the button widths. Clicks and keys become ImportChoice actions, each followed by closing the
 * dialog, or a popup of instruments for one part.
 */
#include "views/dialogs/import_dialog.hpp"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "model/instrument_settings.hpp"
#include "render/icons.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/add_track_menu.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/dialogs/dialog_scroll.hpp"
#include "views/inspector/picker.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/instrument_choices.hpp"
#include "views/view_model/plugin_choices.hpp"
#include "views/view_model/studio_readings.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

namespace import_dialog {

using studio::ImportStage;

// The height of one part row; the row texts and the choose box both step down by this amount per
// part.
constexpr float part_height = 44;

void push(views::Actions& actions, studio::ImportAction action) {
    // Wraps an import action into the studio's action list.
    actions.push_back(studio::Action{studio::Action::ImportChoice{std::move(action)}});
}

void start_and_close(views::Actions& actions) {
    // The start action goes out before the close, so the studio receives the choice before the
    // dialog is gone.
    push(actions, {studio::ImportStart{}});
    close_dialog(actions);
}

void cancel_and_close(views::Actions& actions) {
    // Used both by Cancel and by the corner button while choosing, so either one abandons the
    // import.
    push(actions, {studio::ImportClose{}});
    close_dialog(actions);
}

// Where the left-behind heading sits below the body's top.
float parts_block(std::size_t parts) { return parts > 0 ? part_height * static_cast<float>(parts) + 60 : 30; }

std::string_view primary_label(ImportStage stage) {
    // The switch has no default case, so report, and any stage not listed, returns the close
    // label.
    switch (stage) {
        case ImportStage::choosing: return "project-import-import";
        case ImportStage::importing: return "project-import-importing";
        case ImportStage::report: break;
    }
    return "project-import-close";
}

}  // namespace import_dialog

std::vector<studio::MenuEntry> import_sound_entries(const views::ViewModel& model, std::size_t part,
                                                    const document::SoundChoice& current) {
    using document::SoundChoice;
    // The picker marks a built-in instrument by its settings and a plug-in
    // by its identity; "nothing plays it" is neither.
    std::optional<model::InstrumentSettings> settings;
    std::optional<inspector::CurrentPlugin> plugin;
    // A synth, drum kit or sampled choice each becomes instrument settings; a plug-in fills only
    // `plugin`; any other choice leaves both empty, so nothing is marked.
    if (const auto* synth = std::get_if<SoundChoice::Synth>(&current.value))
        settings = model::InstrumentSettings{synth->settings};
    else if (const auto* kit = std::get_if<SoundChoice::DrumKit>(&current.value))
        settings = model::InstrumentSettings{model::InstrumentSettings::Drums{kit->decay, kit->tone}};
    else if (const auto* sampled = std::get_if<SoundChoice::Sampled>(&current.value))
        settings = model::InstrumentSettings{model::InstrumentSettings::Sampled{sampled->number}};
    else if (const auto* chosen = std::get_if<SoundChoice::Plugin>(&current.value))
        plugin = inspector::CurrentPlugin{chosen->format, chosen->identifier};
    // Without a studio both lists are empty, so the menu has no instrument or plug-in entries to
    // offer.
    const std::vector<studio::InstrumentChoice> instruments =
        model.studio ? model.studio->list_instruments() : std::vector<studio::InstrumentChoice>{};
    const std::vector<studio::PluginChoice> plugins =
        model.studio ? model.studio->list_plugins() : std::vector<studio::PluginChoice>{};
    localization::Localizer english;
    // A default-constructed Localizer is used when the model has none.
    const localization::Localizer& localizer = model.localizer ? *model.localizer : english;
    return inspector::instrument_menu(instruments, plugins, localizer, settings, plugin,
                                      [part](const SoundChoice& choice) {
                                          return views::import_instrument_action(part, choice);
                                      });
}

void ImportDialog::layout_body(std::size_t parts, std::size_t sentences, float dialog_height) {
    // Growing adds fresh button states and shrinking drops the last ones, so part_buttons[j] is
    // valid for each row.
    part_buttons.resize(parts);
    // Sentences that have not been drawn yet count as 22 pixels; ones already drawn keep the
    // height measured in the last draw.
    note_heights.resize(sentences, 22);
    const float notes = std::accumulate(note_heights.begin(), note_heights.end(), 0.0f);
    // For example, 2 parts and no sentences give 0 + 0 + (2 × 44 + 60) + 8 = 156.
    body.content = notes + (sentences > 0 ? 22 : 0) + import_dialog::parts_block(parts) + 8;
    // 156 stays 156; with no parts and no sentences the content is 30 + 8 = 38, which is raised to
    // 120.
    preferred_body_height = std::clamp(body.content, 120.0f, 460.0f);
    // The body's visible height is the dialog's height minus the 41-pixel title band and the
    // 46-pixel button band (87 in all).
    body.visible = std::max(0.0f, dialog_height - 87);
    // This must come after content and visible change, or a shrunken body could keep an offset
    // past its end.
    limit_scroll(body);
}

render::Rect ImportDialog::place(render::Rect content) {
    // Until a first layout_body runs, the preferred body height is the default of 240, which makes
    // the dialog 327 high.
    return place_dialog(content, 576, preferred_body_height + 87);
}

render::Rect ImportDialog::body_area(render::Rect dialog) {
    // The band starts 41 pixels below the top and stops 46 above the bottom, matching the 87
    // subtracted in layout_body.
    return {dialog.x, dialog.y + 41, dialog.width, std::max(0.0f, dialog.height - 87)};
}

render::Rect ImportDialog::choose_box(render::Rect dialog, std::size_t part) const {
    // Each box shares its row's top (body top + 93 + part × 44); the added 8 centres the 28-pixel
    // box in the 44-pixel row: (44 − 28) / 2. The scroll offset moves it with the text.
    return {dialog.right() - 237, dialog.y + 93 + import_dialog::part_height * static_cast<float>(part) + 8 - body.offset,
            216, 28};
}

render::Rect ImportDialog::primary_box(render::Rect dialog) const {
    // Uses the width measured in the last draw, 13 pixels in from the right edge and 9 above the
    // bottom.
    return {dialog.right() - 13 - primary_width, dialog.bottom() - 37, primary_width, 28};
}

render::Rect ImportDialog::cancel_box(render::Rect dialog) const {
    // Cancel sits 8 pixels left of the primary button, so it moves whenever the primary label's
    // width changes.
    return {primary_box(dialog).x - 8 - cancel_width, dialog.bottom() - 37, cancel_width, 28};
}

void ImportDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const std::optional<studio::ImportDialogData> data = import ? import(model) : std::nullopt;
    // With no source or no data, nothing is drawn, not even the frame.
    if (!data) return;
    const render::Theme& theme = model.theme;
    const float body_text = body_size(theme);
    const float caption = caption_size(theme);
    const bool choosing = data->stage == studio::ImportStage::choosing;
    // The layout uses note heights from the previous draw; the heights this draw measures take
    // effect on the next call.
    layout_body(data->rows.size(), data->lines.size(), rect.height);
    draw_dialog_frame(painter, theme, rect, data->title, close.hovered, close.pressed, true);

    const render::Rect area = body_area(rect);
    const float x = rect.x;
    const float w = rect.width;
    // Subtracting the offset scrolls every body text and box together, and the clip below hides
    // what leaves the body.
    const float top = rect.y - body.offset;
    {
        render::ClipScope clip(painter, area);
        painter.draw_text(data->summary, {x + 13, top + 49, w - 34, 22}, render::TextStyle::Ui, theme.text_secondary,
                          body_text);
        if (!data->rows.empty())
            painter.draw_text(data->parts_heading, {x + 13, top + 71, w - 34, 22}, render::TextStyle::Ui,
                              theme.text_tertiary, caption);
        // While choosing or importing, 228 pixels on the right are kept clear for the part's
        // button; the report has no buttons and uses the full width.
        const float text_width = std::max(0.0f, w - 34 - (data->stage == studio::ImportStage::report ? 0 : 228));
        // Cleared on every draw, so hover help only names texts that this draw shortened.
        shortened.clear();
        // What does not fit ends in "…" (before the part's button) and
        // shows whole in the hover help.
        const auto line = [&](const std::string& text, render::Rect box, render::Color color, float size) {
            const std::string shown = widgets::fitted_text(painter, text, render::TextStyle::Ui, size, box.width);
            // The text counts as shortened whenever the fitted form differs, and its box is kept
            // for the hover check.
            if (shown != text) shortened.push_back({box, text});
            // Nothing is drawn when the fitted text comes back empty.
            if (!shown.empty()) painter.draw_text(shown, box, render::TextStyle::Ui, color, size);
        };
        for (std::size_t j = 0; j < data->rows.size(); ++j) {
            const studio::ImportPartRow& part = data->rows[j];
            const float row_top = top + 93 + import_dialog::part_height * static_cast<float>(j);
            line(part.name, {x + 13, row_top + 5, text_width, 18}, theme.text_primary, body_text);
            line(part.description, {x + 13, row_top + 23, text_width, 14}, theme.text_tertiary, caption);
            // The report shows names and descriptions only; its rows have no button.
            if (data->stage == studio::ImportStage::report) continue;
            const render::Rect button = choose_box(rect, j);
            // layout_body has just sized part_buttons to the row count, so index j is valid.
            const widgets::ButtonState& state = part_buttons[j];
            painter.fill_rect(button, state.hovered || state.pressed ? theme.surface_hover : theme.surface_active,
                              theme.radius_control);
            // The label is laid out inside the button, with its right edge short of the chevron
            // drawn at w − 41.
            line(part.label, {x + w - 229, button.y, 184, 28}, theme.text_primary, body_text);
            painter.draw_icon(render::icons::chevron_down, {x + w - 41, row_top + 16, 12, 12}, theme.text_tertiary);
        }
        if (!data->lines.empty()) {
            // The heading follows the parts block: for 2 parts, top + 41 + 148 = top + 189; with
            // no parts, top + 71, where the parts heading would have stood.
            float y = top + 41 + import_dialog::parts_block(data->rows.size());
            painter.draw_text(data->left_behind_heading, {x + 13, y, w - 34, 22}, render::TextStyle::Ui,
                              theme.text_tertiary, caption);
            y += 22;
            for (std::size_t i = 0; i < data->lines.size(); ++i) {
                const float drawn = widgets::draw_wrapped_text(painter, data->lines[i], render::TextStyle::Ui,
                                                               theme.text_primary, x + 13, y, w - 34, 16, body_text);
                // The wrapped height plus 6 pixels of spacing is stored for the next layout_body.
                note_heights[i] = drawn + 6;
                y += note_heights[i];
            }
        }
    }
    draw_dialog_scroll_thumb(painter, theme, body, scroll_bar_strip(rect, area.y, area.height));

    const std::string primary_label = words(model, import_dialog::primary_label(data->stage));
    // The width must be set before primary_box runs, because that box, and the cancel box left of
    // it, depend on it.
    primary_width = dialog_button_width(painter, theme, primary_label);
    draw_dialog_button(painter, theme, primary_box(rect), primary_label, primary.hovered, primary.pressed, true,
                       data->stage != studio::ImportStage::importing);
    if (choosing) {
        const std::string cancel_label = words(model, "project-import-cancel");
        cancel_width = dialog_button_width(painter, theme, cancel_label);
        draw_dialog_button(painter, theme, cancel_box(rect), cancel_label, cancel.hovered, cancel.pressed, false, true);
        painter.draw_text(words(model, "project-import-note"), {x + 13, rect.bottom() - 45, w - 26, 44},
                          render::TextStyle::Ui, theme.text_tertiary, caption);
    } else {
        // Outside choosing there is no Cancel, so its width is zeroed.
        cancel_width = 0;
    }
}

void ImportDialog::pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                           views::Actions& actions) {
    const std::optional<studio::ImportDialogData> data = import ? import(model) : std::nullopt;
    if (!data) return;
    const bool choosing = data->stage == studio::ImportStage::choosing;
    // The same layout as in draw, so the boxes here match the ones that were drawn.
    layout_body(data->rows.size(), data->lines.size(), rect.height);
    if (widgets::button_pointer(close, event, close_corner(rect))) {
        // While choosing, the corner also abandons the import; in the other stages it only closes
        // the dialog.
        if (choosing) import_dialog::cancel_and_close(actions);
        else close_dialog(actions);
        return;
    }
    const render::Rect area = body_area(rect);
    // The scroll area sees every event before the buttons, including those that later hit a
    // button.
    widgets::scroll_area_pointer(body, event, area, scroll_bar_strip(rect, area.y, area.height));
    if (widgets::button_pointer(primary, event, primary_box(rect))) {
        // While importing, a hit on the primary button does nothing but still ends the handling.
        if (choosing) import_dialog::start_and_close(actions);
        else if (data->stage == studio::ImportStage::report) close_dialog(actions);
        return;
    }
    if (choosing && widgets::button_pointer(cancel, event, cancel_box(rect))) {
        import_dialog::cancel_and_close(actions);
        return;
    }
    // Outside choosing, the part buttons take no events.
    if (!choosing) return;
    if (event.kind == views::PointerKind::Press && !render::Rect::contains(area, event.x, event.y)) {
        // A press outside the body resets every part button's hover and pressed state.
        for (widgets::ButtonState& state : part_buttons) state = {};
        return;
    }
    for (std::size_t j = 0; j < data->rows.size(); ++j) {
        const render::Rect button = choose_box(rect, j);
        // Rows scrolled out of the body are not there to be clicked.
        const bool visible = render::Rect::contains(area, event.x, event.y);
        views::PointerEvent seen = event;
        // The event is moved far off rather than skipped, so button_pointer still sees the pointer
        // leave and can update the button's state.
        if (!visible) seen.x = seen.y = -1e9f;
        if (!widgets::button_pointer(part_buttons[j], seen, button)) continue;
        // The popup is anchored at the button and lists the sounds for this row's part, with its
        // current choice marked.
        studio::PopupMenu menu{import_sound_entries(model, j, data->rows[j].choice), button, false, std::nullopt};
        actions.push_back(studio::Action{studio::Action::Menu{std::move(menu)}});
        return;
    }
}

bool ImportDialog::key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) {
    const std::optional<studio::ImportDialogData> data = import ? import(model) : std::nullopt;
    // Without data the dialog acts as if it were in the report stage, so Enter and Escape just
    // close it.
    const auto stage = data ? data->stage : studio::ImportStage::report;
    if (event.key == views::Key::Enter) {
        if (stage == studio::ImportStage::choosing) import_dialog::start_and_close(actions);
        else if (stage == studio::ImportStage::report) close_dialog(actions);
    } else if (event.key == views::Key::Escape) {
        if (stage == studio::ImportStage::choosing) import_dialog::cancel_and_close(actions);
        else close_dialog(actions);
    }
    // Every key is reported as handled, including ones that did nothing.
    return true;
}

views::HoverHelp ImportDialog::hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) {
    views::HoverHelp help;
    const std::optional<studio::ImportDialogData> data = import ? import(model) : std::nullopt;
    if (!data) return help;
    const bool choosing = data->stage == studio::ImportStage::choosing;
    const render::Rect primary_rect = primary_box(rect);
    // The primary button gives the hand pointer in every stage, but its title, description and
    // manual link only while choosing.
    if (render::Rect::contains(primary_rect, x, y)) {
        if (choosing) {
            help.title = words(model, "project-import-import");
            help.description = words(model, "project-import-description");
            help.manual_anchor = "importing-projects#what-comes-across";
            help.anchor = primary_rect;
        }
        help.pointer = views::PointerShape::Hand;
        return help;
    }
    bool clickable = render::Rect::contains(close_corner(rect), x, y) ||
                     (choosing && render::Rect::contains(cancel_box(rect), x, y));
    // Choose boxes count only while the pointer is inside the body, since scrolled-out boxes can
    // lie under the title or buttons.
    if (choosing && render::Rect::contains(body_area(rect), x, y))
        for (std::size_t j = 0; j < data->rows.size(); ++j)
            clickable = clickable || render::Rect::contains(choose_box(rect, j), x, y);
    if (clickable) help.pointer = views::PointerShape::Hand;
    // Uses the shortened list from the last draw; if several boxes contain the point, the last one
    // wins.
    if (render::Rect::contains(body_area(rect), x, y))
        for (const Shortened& text : shortened)
            if (render::Rect::contains(text.rect, x, y)) {
                help.title = text.whole;
                help.anchor = text.rect;
            }
    return help;
}

}  // namespace morvalet::dialogs
