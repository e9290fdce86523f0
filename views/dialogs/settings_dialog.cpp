/*
 * Draws the settings dialog and turns its pointer, key, text-input and hover queries into actions.
 * Every entry point first calls begin_event, which reads fresh values from the model and refreshes
 * the sign-in fields. It then lays out the chosen category's page with layout() at the current
 * scroll. Drawing goes through a short-lived PageDrawing, while the account and storage pages have
 * their own draw, pointer, key and hover functions. Drawing writes measured description line
 * counts back into the dialog, and draw compares them before and after so that animating can ask
 * for another frame until the layout settles.
 */
#include "views/dialogs/settings_dialog.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "render/icons.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/account_page.hpp"
#include "views/dialogs/settings_actions.hpp"
#include "views/dialogs/settings_widgets.hpp"
#include "views/dialogs/storage_page.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

namespace settings_dialog {

// Message ids of the six category rows. Each is indexed by the same k that draw_page compares with
// the category's number and that pointer casts back to a SettingsCategory.
constexpr std::string_view category_ids[] = {"settings-category-interface", "settings-category-audio",
                                             "settings-category-account",   "settings-category-updates",
                                             "settings-category-privacy",   "settings-category-storage"};

// Not bounds-checked: k must be below 6. draw_page only passes indices of the six-entry rows
// array.
const render::Icon* category_icon(std::size_t k) {
    static const render::Icon* const icons[] = {&render::icons::settings_sliders, &render::icons::headphones,
                                                &render::icons::cloud,            &render::icons::download,
                                                &render::icons::shield,           &render::icons::hard_drive};
    return icons[k];
}

// The five scales of the preset segment control, in segment order. pointer pushes presets[k] for a
// press on segment k, and the minus and plus buttons dim at the two ends.
constexpr float presets[] = {0.9f, 1.0f, 1.1f, 1.25f, 1.5f};

// Scales are floats, so a match allows 0.001 of slack. For example, 1.2504 finds index 3, while
// 1.2 finds nothing, and then no preset segment is drawn as selected.
std::optional<std::size_t> preset_of(float scale) {
    for (std::size_t i = 0; i < std::size(presets); ++i)
        if (std::abs(scale - presets[i]) <= 0.001f) return i;
    return std::nullopt;
}

// What a segment control's pointer does: moves remember the hovered
// segment, a press on a segment other than the chosen one gives it.
std::optional<std::size_t> segment_press(std::optional<std::size_t>& hover, const std::optional<render::Rect>& rect,
                                         std::size_t count, const views::PointerEvent& event,
                                         std::optional<std::size_t> selected) {
    // With no rectangle laid out (the control is not on this page), or with the point outside it,
    // no segment is under the pointer.
    const auto under = rect ? segment_at(*rect, count, event.x, event.y) : std::nullopt;
    // Move records the segment under the pointer, or none, and Leave clears it. Other kinds, such
    // as Press or Wheel, leave the hover mark as it was.
    if (event.kind == views::PointerKind::Move || event.kind == views::PointerKind::Leave)
        hover = event.kind == views::PointerKind::Move ? under : std::nullopt;
    // Only a Press on a segment other than the selected one yields an index, so pressing the
    // current choice pushes no change.
    if (event.kind != views::PointerKind::Press || !under || under == selected) return std::nullopt;
    return under;
}

// Finds the listed theme with the chosen id. If the id is not among values.themes, for example a
// missing theme, the raw id is shown instead.
std::string theme_display_name(const SettingsValues& values) {
    for (const auto& entry : values.themes)
        if (entry.id == values.theme) return entry.name;
    return values.theme;
}

// Chooses the warning text by outcome kind. built_in falls through to an empty string. not_toml
// passes its line as a double number argument to the message.
std::string theme_problem_text(const localization::Localizer* localizer, const SettingsValues& values) {
    using Kind = studio::ThemeOutcome::Kind;
    const studio::ThemeOutcome& outcome = values.theme_outcome;
    const std::string name = theme_display_name(values);
    switch (outcome.kind) {
        case Kind::not_toml:
            return message_text(localizer, "settings-theme-not-toml",
                                {{"theme", name}, {"line", static_cast<double>(outcome.line)}});
        case Kind::newer: return message_text(localizer, "settings-theme-newer", {{"theme", name}});
        case Kind::missing: return message_text(localizer, "settings-theme-missing", {{"theme", name}});
        case Kind::loaded: {
            std::string names;
            // Joins the names that were not applied with ", ", so {"a", "b"} gives "a, b" and an
            // empty list gives "".
            for (const auto& entry : outcome.not_applied) names += (names.empty() ? "" : ", ") + entry;
            return message_text(localizer, "settings-theme-not-applied", {{"theme", name}, {"names", names}});
        }
        case Kind::built_in: break;
    }
    return {};
}

// Holds references to the dialog, model, painter and layout for a single draw_page call. Each
// helper quietly skips a control the layout gave no rectangle or y, so pages can call them
// unconditionally.
struct PageDrawing {
    SettingsDialog& dialog;
    const views::ViewModel& model;
    render::Painter& painter;
    const SettingsLayout& layout;

    const render::Theme& theme() const { return model.theme; }
    std::string words(std::string_view id) const { return message_text(model.localizer, id); }
    const widgets::ButtonState& flags(SettingsButton which) const {
        return dialog.buttons[static_cast<std::size_t>(which)];
    }
    std::optional<render::Rect> rect(SettingsButton which) const {
        return layout.buttons[static_cast<std::size_t>(which)];
    }

    // Stores the wrapped text's measured line count in dialog.lines. The next layout reads that
    // count and draw compares it to detect settling. When the layout has no y for this
    // description, the stored count is left unchanged.
    void description(Description which, std::string_view text, render::Color color) {
        const auto y = layout.descriptions[static_cast<std::size_t>(which)];
        if (!y) return;
        dialog.lines(which) = draw_description(painter, theme(), text, layout.left, *y, layout.width, color);
    }
    void description(Description which, std::string_view id) { description(which, words(id), theme().text_tertiary); }

    void toggle(SettingsButton which, std::string_view id, bool on) {
        if (const auto row = rect(which)) draw_toggle_row(painter, theme(), *row, words(id), on);
    }
    void button(SettingsButton which, std::string_view id, bool filled = true) {
        if (const auto box = rect(which))
            draw_dialog_button(painter, theme(), *box, words(id), flags(which).hovered, flags(which).pressed, filled,
                               true);
    }
    void icon_button(SettingsButton which, const render::Icon& icon, bool dimmed = false) {
        if (const auto box = rect(which))
            draw_icon_button(painter, theme(), *box, icon, flags(which).hovered, flags(which).pressed, dimmed);
    }
    // The row hangs off the previous-arrow's rectangle. The title fills the width left of it minus
    // an 8-pixel gap, clamped at zero. The value is centred in a 168-wide box starting 200 left of
    // the content's right edge, and falls back to the box's left edge when the text is wider.
    void step_row(SettingsButton previous, SettingsButton next, std::string_view title, std::string_view value) {
        const auto left = rect(previous);
        if (!left) return;
        draw_section_title(painter, theme(), {layout.left, left->y, std::max(left->x - 8 - layout.left, 0.0f), 24},
                           words(title));
        icon_button(previous, render::icons::arrow_left);
        icon_button(next, render::icons::arrow_right);
        const render::Rect box{layout.right() - 200, left->y, 168, 24};
        const float width = render::text::measure(painter, value, render::TextStyle::Ui, theme().text_body).width;
        painter.draw_text(value, {box.x + std::max(0.0f, (box.width - width) / 2), box.y, width + 1, box.height},
                          render::TextStyle::Ui, theme().text_primary, theme().text_body);
    }
    // Labels are message ids translated with words, unless already_words says they are literal
    // text, as with the "90%"…"150%" presets.
    void segments(const std::optional<render::Rect>& box, std::initializer_list<std::string_view> ids,
                  std::optional<std::size_t> selected, std::optional<std::size_t> hovered,
                  render::TextStyle style = render::TextStyle::Ui, bool already_words = false) {
        if (!box) return;
        std::vector<std::string> labels;
        for (const auto id : ids) labels.push_back(already_words ? std::string(id) : words(id));
        draw_choice_segments(painter, theme(), *box, labels, selected, hovered, style);
    }
};

// Only the language, theme and size rows are step or button controls here. Appearance, presets and
// animations are segment controls whose presses are handled in pointer.
void draw_interface(PageDrawing& page, const SettingsValues& values) {
    const render::Theme& theme = page.theme();
    page.step_row(SettingsButton::language_previous, SettingsButton::language_next, "settings-language",
                  page.words(values.language_chosen ? "language-name" : "language-system"));
    page.description(Description::language, "settings-language-description");
    page.step_row(SettingsButton::theme_previous, SettingsButton::theme_next, "settings-theme",
                  theme_display_name(values));
    page.segments(page.layout.appearance,
                  {"settings-appearance-system", "settings-appearance-light", "settings-appearance-dark"},
                  values.appearance, page.dialog.appearance_hover);
    page.description(Description::theme, "settings-theme-description");
    // The problem text is drawn, and its line count measured, only while the outcome has a
    // problem. Otherwise the count keeps its last value, which starts at 0.
    if (has_theme_problem(values.theme_outcome))
        page.description(Description::theme_problem, theme_problem_text(page.model.localizer, values), theme.warning);
    page.button(SettingsButton::open_themes_folder, "settings-open-themes-folder");
    if (const auto minus = page.rect(SettingsButton::size_minus)) {
        draw_section_title(page.painter, theme, {page.layout.left, minus->y, std::max(minus->x - 8 - page.layout.left, 0.0f), 24},
                           page.words("settings-interface-size"));
        // Minus dims at the smallest preset (0.90) and plus at the largest (1.50), each with 0.001
        // of float slack.
        page.icon_button(SettingsButton::size_minus, render::icons::minus, values.interface_scale <= 0.901f);
        page.icon_button(SettingsButton::size_plus, render::icons::plus, values.interface_scale >= 1.499f);
        // Rounded to a whole percent: 1.25 gives "125%", and 1.104 gives "110%".
        const std::string percent = fmt::format("{:.0f}%", 100.0 * values.interface_scale);
        const float width = render::text::measure(page.painter, percent, render::TextStyle::Mono, theme.text_body).width;
        // Centred in a 48-pixel slot that starts 80 left of the content's right edge, on the minus
        // button's row.
        page.painter.draw_text(percent, {page.layout.right() - 80 + std::max(0.0f, (48 - width) / 2), minus->y, width + 1, 24},
                               render::TextStyle::Mono, theme.text_primary, theme.text_body);
    }
    page.segments(page.layout.presets, {"90%", "100%", "110%", "125%", "150%"}, preset_of(values.interface_scale),
                  page.dialog.size_hover, render::TextStyle::Mono, true);
    page.description(Description::interface_size, "settings-interface-size-description");
    // The section title sits 26 pixels above the segment control and is 18 high. The privacy
    // page's crash-report title below uses the same spacing.
    if (page.layout.animations)
        draw_section_title(page.painter, theme, {page.layout.left, page.layout.animations->y - 26, page.layout.width, 18},
                           page.words("settings-animations"));
    page.segments(page.layout.animations, {"settings-motion-on", "settings-motion-reduced", "settings-motion-off"},
                  values.animations, page.dialog.animations_hover);
    page.description(Description::animations, "settings-animations-description");
    page.toggle(SettingsButton::technical_details, "settings-technical-details", values.technical_details);
    page.description(Description::technical_details, "settings-technical-details-description");
}

void draw_audio(PageDrawing& page, const SettingsValues& values) {
    // An empty input name means the default device, and the localized "default" text is shown
    // instead.
    page.step_row(SettingsButton::input_previous, SettingsButton::input_next, "settings-input",
                  values.input_name.empty() ? page.words("settings-input-default") : values.input_name);
    page.toggle(SettingsButton::input_monitoring, "settings-input-monitoring", values.input_monitoring);
    page.description(Description::recording_input, "settings-input-description");
    page.button(SettingsButton::devices, "settings-devices");
}

void draw_updates(PageDrawing& page, const SettingsValues& values) {
    page.toggle(SettingsButton::check_for_updates, "settings-check-for-updates", values.check_for_updates);
    page.toggle(SettingsButton::show_notices, "settings-show-notices", values.show_notices);
    page.description(Description::publisher, "settings-publisher-description");
}

void draw_privacy(PageDrawing& page, const SettingsValues& values) {
    page.toggle(SettingsButton::show_activity, "settings-show-activity-in-discord", values.show_activity_in_discord);
    page.description(Description::presence_activity, "settings-show-activity-in-discord-description");
    page.toggle(SettingsButton::show_project, "settings-show-project-in-discord", values.show_project_in_discord);
    page.description(Description::presence_project, "settings-show-project-in-discord-description");
    if (page.layout.crash_reports)
        draw_section_title(page.painter, page.theme(),
                           {page.layout.left, page.layout.crash_reports->y - 26, page.layout.width, 18},
                           page.words("settings-crash-reports"));
    page.segments(page.layout.crash_reports,
                  {"settings-crash-reports-ask", "settings-crash-reports-always", "settings-crash-reports-never"},
                  values.crash_reports, page.dialog.crash_hover);
    page.description(Description::crash_reports, "settings-crash-reports-description");
}

// Builds hover help with a localized title, an optional localized description, a manual anchor
// string and the rectangle it points at.
views::HoverHelp help(const views::ViewModel& model, std::string_view title, std::optional<std::string_view> description,
                      std::string_view anchor, render::Rect target, views::PointerShape shape) {
    views::HoverHelp result;
    result.title = message_text(model.localizer, title);
    if (description) result.description = message_text(model.localizer, *description);
    result.manual_anchor = std::string(anchor);
    result.anchor = target;
    result.pointer = shape;
    return result;
}

// Hover help that carries only a pointer shape and no text.
views::HoverHelp pointer_only(views::PointerShape shape) {
    views::HoverHelp result;
    result.pointer = shape;
    return result;
}

// An absent rectangle contains no point.
bool inside(const std::optional<render::Rect>& rect, float x, float y) {
    return rect && render::Rect::contains(*rect, x, y);
}

}  // namespace settings_dialog

// Each kept-data row starts with a fresh Clear button and an estimate of two lines. The
// description line counts are seeded with estimates so the first layout, made before any drawing
// has measured, is close to the real one. The theme problem starts at 0 because it is hidden until
// drawn.
SettingsDialog::SettingsDialog(std::vector<studio::KeptDataSize> given, bool offer) : offer_presence(offer) {
    for (auto& row : given) kept.push_back(KeptRow{std::move(row), {}, 2});
    lines(Description::interface_size) = 2;
    lines(Description::animations) = 2;
    lines(Description::recording_input) = 3;
    lines(Description::technical_details) = 2;
    lines(Description::publisher) = 4;
    lines(Description::crash_reports) = 3;
    lines(Description::presence_activity) = 2;
    lines(Description::presence_project) = 2;
    lines(Description::theme) = 3;
    lines(Description::theme_problem) = 0;
    lines(Description::language) = 2;
    lines(Description::account) = 3;
    lines(Description::keep_in_sync) = 2;
    lines(Description::account_free) = 3;
}

// Values are re-read on every event through read_values rather than cached. The flags set here
// outlive the event in the dialog's fields.
SettingsValues SettingsDialog::begin_event(const views::ViewModel& model) {
    SettingsValues values = read_values(model);
    follow_sign_in(values.account);
    theme_problem_shown = has_theme_problem(values.theme_outcome);
    project_open = values.account.sync.has_value();
    account_page_known = !values.account_page.empty();
    return values;
}

// Choosing the shown category does nothing. Otherwise both sign-in fields lose focus, the scroll
// returns to the top, and the segment hover marks are cleared so a stale mark from the previous
// page is not shown.
void SettingsDialog::select_category(SettingsCategory chosen) {
    if (chosen == category) return;
    category = chosen;
    email_field.focused = false;
    code_field.focused = false;
    scroll = 0;
    size_hover.reset();
    animations_hover.reset();
    crash_hover.reset();
    appearance_hover.reset();
}

namespace settings_dialog {

// What a drawing measures that the next layout reads.
std::vector<float> measured_lines(const SettingsDialog& dialog) {
    // Description counts come first, then one count per kept row, in row order. draw compares two
    // such lists element by element.
    std::vector<float> lines(dialog.line_counts.begin(), dialog.line_counts.end());
    for (const KeptRow& row : dialog.kept) lines.push_back(row.lines);
    return lines;
}

}  // namespace settings_dialog

// Ignores the model and the time: true only while the last drawing changed a measured line count.
bool SettingsDialog::animating(const views::ViewModel&, double) { return settling; }

// The counts are snapshotted around the drawing. For example, if a description wraps from 2 to 3
// lines, the lists differ, settling turns true and another frame is laid out with 3. Once a
// drawing measures the same counts, settling turns false.
void SettingsDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const std::vector<float> measured_before = settings_dialog::measured_lines(*this);
    draw_page(model, painter, rect);
    settling = settings_dialog::measured_lines(*this) != measured_before;
}

void SettingsDialog::draw_page(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const SettingsValues values = begin_event(model);
    const render::Theme& theme = model.theme;
    const SignInStep step = values.account.step;
    SettingsLayout laid = layout(category, rect, step);
    // most is the greatest scroll, zero when the page fits. scroll != scroll is true only for NaN,
    // which is reset to 0 before clamping. The page is laid out again because layout reads the
    // current scroll.
    const float most = std::max(laid.content_height - rect.height, 0.0f);
    if (scroll < 0 || scroll > most || scroll != scroll) {
        scroll = std::clamp(scroll == scroll ? scroll : 0.0f, 0.0f, most);
        laid = layout(category, rect, step);
    }

    draw_dialog_frame(painter, theme, rect, message_text(model.localizer, "settings-title"), corner.hovered,
                      corner.pressed, false);
    // A one-pixel divider between the category column and the page, from just under the title bar
    // to the bottom.
    painter.fill_rect({rect.x + 168, rect.y + 41, 1, rect.height - 42}, theme.border_subtle, 0);
    for (std::size_t k = 0; k < laid.rows.size(); ++k) {
        const render::Rect row = laid.rows[k];
        const bool selected = static_cast<std::size_t>(category) == k;
        // The chosen row is filled as active, while other rows show a fill only while hovered or
        // pressed.
        if (selected)
            painter.fill_rect(row, theme.surface_active, theme.radius_control);
        else if (category_flags[k].hovered || category_flags[k].pressed)
            painter.fill_rect(row, theme.surface_hover, theme.radius_control);
        const render::Color color = selected ? theme.text_primary : theme.text_secondary;
        painter.draw_icon(*settings_dialog::category_icon(k), {row.x + 8, row.y + 7, 14, 14}, color);
        widgets::draw_fitted_line(painter, message_text(model.localizer, settings_dialog::category_ids[k]),
                                  {row.x + 30, row.y, row.width - 38, row.height}, render::TextStyle::Ui, color,
                                  theme.text_body);
    }
    // The version line is wrapped into the category column, below the six rows.
    widgets::draw_wrapped_text(painter, values.version_line, render::TextStyle::Mono, theme.text_tertiary, rect.x + 8,
                               rect.y + 234, 142, 14, theme.text_caption);

    // Everything after this, including separators and page controls, is clipped to the viewport so
    // scrolled content does not draw over the frame or the category column.
    render::ClipScope clip(painter, laid.viewport);
    for (const float y : laid.separators)
        painter.fill_rect({rect.x + 169, y, laid.width + 24, 1}, theme.border_subtle, 0);
    settings_dialog::PageDrawing page{*this, model, painter, laid};
    switch (category) {
        case SettingsCategory::interface: settings_dialog::draw_interface(page, values); break;
        case SettingsCategory::audio: settings_dialog::draw_audio(page, values); break;
        case SettingsCategory::account: draw_account_page(*this, values, model, painter, laid); break;
        case SettingsCategory::updates: settings_dialog::draw_updates(page, values); break;
        case SettingsCategory::privacy: settings_dialog::draw_privacy(page, values); break;
        case SettingsCategory::storage: draw_storage_page(*this, model, painter, laid); break;
    }
}

void SettingsDialog::pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                             views::Actions& actions) {
    const SettingsValues values = begin_event(model);
    const SignInStep step = values.account.step;
    // The close corner is checked first, and its click returns before any other handling.
    if (widgets::button_pointer(corner, event, {rect.right() - 31, rect.y + 9, 24, 24})) {
        close_dialog(actions);
        return;
    }
    // The row rectangles are computed here (28 high from 53 below the top) rather than taken from
    // the layout. Selecting a category does not return, so the rest of the handling sees the new
    // category.
    for (std::size_t k = 0; k < category_flags.size(); ++k)
        if (widgets::button_pointer(category_flags[k], event, {rect.x + 8, rect.y + 53 + 28 * static_cast<float>(k), 152, 28}))
            select_category(static_cast<SettingsCategory>(k));
    if (event.kind == views::PointerKind::Wheel) {
        const float most = std::max(layout(category, rect, step).content_height - rect.height, 0.0f);
        // The wheel offset is added directly to the scroll and clamped to [0, most]. The page
        // controls see nothing of a wheel event.
        scroll = std::clamp(scroll + event.wheel_y, 0.0f, most);
        return;
    }

    const SettingsLayout laid = layout(category, rect, step);
    views::PointerEvent page_event = event;
    // Outside the viewport, the page sees the pointer at a far-off point. Every page control
    // therefore finds the pointer outside itself, which clears hover marks, and no press lands on
    // content scrolled out of view.
    if (!render::Rect::contains(laid.viewport, event.x, event.y)) {
        // Far outside: hover marks clear and nothing fires.
        page_event.x = -1e9f;
        page_event.y = -1e9f;
    }
    if (category == SettingsCategory::account) account_pointer(*this, values, page_event, laid, actions);
    if (category == SettingsCategory::storage) storage_pointer(*this, page_event, laid, actions);
    for (std::size_t i = 0; i < settings_button_count; ++i)
        if (widgets::button_pointer(buttons[i], page_event, laid.buttons[i].value_or(render::Rect{})))
            press_button(*this, static_cast<SettingsButton>(i), values, actions);

    using settings_dialog::segment_press;
    // Segment presses push the chosen index as the change value. The preset control instead pushes
    // the scale the preset stands for.
    if (const auto k = segment_press(appearance_hover, laid.appearance, 3, page_event, values.appearance))
        push_change(actions, SettingChangeKind::appearance, static_cast<std::uint8_t>(*k));
    if (const auto k = segment_press(size_hover, laid.presets, 5, page_event,
                                     settings_dialog::preset_of(values.interface_scale)))
        push_scale(actions, settings_dialog::presets[*k]);
    if (const auto k = segment_press(animations_hover, laid.animations, 3, page_event, values.animations))
        push_change(actions, SettingChangeKind::animations, static_cast<std::uint8_t>(*k));
    if (const auto k = segment_press(crash_hover, laid.crash_reports, 3, page_event, values.crash_reports))
        push_change(actions, SettingChangeKind::crash_reports, static_cast<std::uint8_t>(*k));

    // Uses the original event, not the moved one: a press outside the whole dialog closes it.
    if (event.kind == views::PointerKind::Press && !render::Rect::contains(rect, event.x, event.y))
        close_dialog(actions);
}

bool SettingsDialog::key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) {
    const SettingsValues values = begin_event(model);
    // Escape closes the dialog before the account page sees the key.
    if (event.key == views::Key::Escape) {
        close_dialog(actions);
        return true;
    }
    if (category == SettingsCategory::account) {
        if (account_key(*this, values, event, actions)) return true;
        // While a code is being sent or checked the page shows the field
        // read-only: no key changes the page or the scale under it.
        if (values.account.step == SignInStep::sending_code || values.account.step == SignInStep::checking_code)
            return true;
    }
    // Arrow keys move to the neighbouring category and stop at the first and last. All keys are
    // reported as handled, whether or not they did anything.
    const auto page = static_cast<std::size_t>(category);
    switch (event.key) {
        case views::Key::ArrowUp:
            if (page > 0) select_category(static_cast<SettingsCategory>(page - 1));
            return true;
        case views::Key::ArrowDown:
            if (page + 1 < category_flags.size()) select_category(static_cast<SettingsCategory>(page + 1));
            return true;
        default: break;
    }
    const auto character = views::character_of(event.key);
    // "+" or "=" steps the interface scale up, "-" steps it down, and "0" sends a step of 0.
    if (character == U'+' || character == U'=') push_step(actions, SettingChangeKind::interface_scale_step, 1);
    if (character == U'-') push_step(actions, SettingChangeKind::interface_scale_step, -1);
    if (character == U'0') push_step(actions, SettingChangeKind::interface_scale_step, 0);
    return true;
}

// Text input matters only on the account page; elsewhere it is reported as unhandled.
bool SettingsDialog::ime(const views::ViewModel& model, const views::TextInput& input, views::Actions&) {
    const SettingsValues values = begin_event(model);
    return category == SettingsCategory::account && account_ime(*this, values, input);
}

views::HoverHelp SettingsDialog::hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) {
    using settings_dialog::inside;
    const SettingsValues values = begin_event(model);
    const SettingsLayout laid = layout(category, rect, values.account.step);
    // The close corner and the category rows show a hand. Anything else outside the page viewport
    // shows an arrow.
    if (render::Rect::contains(laid.corner, x, y) ||
        std::ranges::any_of(laid.rows, [&](render::Rect row) { return render::Rect::contains(row, x, y); }))
        return settings_dialog::pointer_only(views::PointerShape::Hand);
    if (!render::Rect::contains(laid.viewport, x, y)) return settings_dialog::pointer_only(views::PointerShape::Arrow);
    const auto button_rect = [&](SettingsButton which) { return laid.buttons[static_cast<std::size_t>(which)]; };
    switch (category) {
        case SettingsCategory::interface:
            // The theme title's help is offered only when the pointer is not over one of the
            // title's own arrow buttons.
            if (inside(laid.theme_title, x, y) && !inside(button_rect(SettingsButton::theme_previous), x, y) &&
                !inside(button_rect(SettingsButton::theme_next), x, y))
                return settings_dialog::help(model, "settings-theme", "settings-theme-description",
                                             "getting-started#themes", *laid.theme_title, views::PointerShape::Arrow);
            break;
        case SettingsCategory::privacy:
            if (inside(button_rect(SettingsButton::show_activity), x, y))
                return settings_dialog::help(model, "settings-show-activity-in-discord", std::nullopt,
                                             "getting-started#discord-activity",
                                             *button_rect(SettingsButton::show_activity), views::PointerShape::Hand);
            if (inside(button_rect(SettingsButton::show_project), x, y))
                return settings_dialog::help(model, "settings-show-project-in-discord", std::nullopt,
                                             "getting-started#discord-activity",
                                             *button_rect(SettingsButton::show_project), views::PointerShape::Hand);
            break;
        // The account and storage pages answer hover entirely themselves.
        case SettingsCategory::account: return account_hover(*this, values, model, laid, x, y);
        case SettingsCategory::storage: return storage_hover(*this, model, laid, x, y);
        default: break;
    }
    // Otherwise any placed button or segment control shows a hand, and everything else an arrow.
    const std::optional<render::Rect> segments[] = {laid.appearance, laid.presets, laid.animations, laid.crash_reports};
    for (const render::Rect& shown : shown_rects(laid.buttons))
        if (render::Rect::contains(shown, x, y)) return settings_dialog::pointer_only(views::PointerShape::Hand);
    for (const render::Rect& shown : shown_rects(segments))
        if (render::Rect::contains(shown, x, y)) return settings_dialog::pointer_only(views::PointerShape::Hand);
    return settings_dialog::pointer_only(views::PointerShape::Arrow);
}

// Keeps only the rectangles that are present, in their original order.
std::vector<render::Rect> shown_rects(std::span<const std::optional<render::Rect>> rects) {
    std::vector<render::Rect> shown;
    for (const auto& rect : rects)
        if (rect) shown.push_back(*rect);
    return shown;
}

std::unique_ptr<SettingsDialog> settings_dialog_state(std::vector<studio::KeptDataSize> kept, bool offer_presence) {
    return std::make_unique<SettingsDialog>(std::move(kept), offer_presence);
}

// Each field gets the text, an emptied composition, its anchor at 0 and its caret at the end of
// the text (its byte size).
void settings_dialog_with_account_fields(SettingsDialog& state, std::string_view address, std::string_view code) {
    const auto fill = [](widgets::TextField& field, std::string_view text) {
        field.text = std::string(text);
        field.composition.clear();
        field.anchor = 0;
        field.caret = field.text.size();
    };
    fill(state.email_field, address);
    fill(state.code_field, code);
}

// Either a connect request or a request for the account category opens the Account page. Focus of
// the sign-in field is requested only for connect.
std::unique_ptr<views::Dialog> make_settings_dialog(const studio::SettingsDialogData& data) {
    auto dialog = settings_dialog_state(data.kept_data, data.offer_presence);
    if (data.connect || data.category == SettingsCategory::account) {
        dialog->category = SettingsCategory::account;
        dialog->focus_requested = data.connect;
    } else {
        dialog->category = data.category;
    }
    return dialog;
}

}  // namespace morvalet::dialogs
