// Where every control of the settings pages lies: plain arithmetic over the
// dialog rectangle, the scroll and the line counts of the last drawing.
#include <algorithm>
#include <utility>

#include "views/dialogs/account_page.hpp"
#include "views/dialogs/settings_dialog.hpp"
#include "views/dialogs/storage_page.hpp"

namespace morvalet::dialogs {

namespace settings_layout {

// The column's own height: header, rows, and the version line.
constexpr float column_height = 41 + 12 + 6 * 28 + 8 + 28 + 12;

// Lays out one page into layout. Positions are given relative to the content top, which already
// includes the scroll, and line counts come from the dialog's last drawing.
struct Page {
    const SettingsDialog& dialog;
    SettingsLayout& layout;

    float lines(Description which) const { return dialog.lines(which); }
    float y(float relative) const { return layout.top + relative; }
    void button(SettingsButton which, render::Rect rect) { layout.buttons[static_cast<std::size_t>(which)] = rect; }
    void description(Description which, float relative) {
        // Stored as an absolute y, while callers keep working in relative offsets.
        layout.descriptions[static_cast<std::size_t>(which)] = y(relative);
    }
    // A description's end below the content top.
    float end_of(Description which, float relative) const { return relative + 14 * lines(which); }
    void separator(float relative) { layout.separators.push_back(y(relative)); }

    // The title, the two arrows and the value box between them.
    void step_row(float relative, SettingsButton previous, SettingsButton next) {
        // Both arrows hang from the column's right edge, leaving 184 between them for the value
        // box.
        const float r = layout.right();
        button(previous, {r - 232, y(relative), 24, 24});
        button(next, {r - 24, y(relative), 24, 24});
    }
    render::Rect full(float relative, float height) const { return {layout.left, y(relative), layout.width, height}; }
    // Half the width less an 8 gap, so two halves fit side by side.
    render::Rect half(float relative) const { return {layout.left, y(relative), (layout.width - 8) / 2, 28}; }
};

// Returns the page's bottom relative to the content top. Each block starts where the description
// above it ends plus fixed spacing, so a longer text pushes everything under it down.
float interface_page(Page& page, bool theme_problem) {
    page.step_row(0, SettingsButton::language_previous, SettingsButton::language_next);
    page.description(Description::language, 32);
    // With two language lines, t1 is 44 + 28 = 72.
    const float t1 = 44 + 14 * page.lines(Description::language);
    page.step_row(t1, SettingsButton::theme_previous, SettingsButton::theme_next);
    page.layout.theme_title = page.full(t1, 24);
    page.layout.appearance = page.full(t1 + 32, 28);
    page.description(Description::theme, t1 + 68);
    float end = page.end_of(Description::theme, t1 + 68);
    // The problem text adds 12 of spacing and its own lines only when the dialog shows a theme
    // problem.
    if (theme_problem) {
        page.description(Description::theme_problem, end + 12);
        end = page.end_of(Description::theme_problem, end + 12);
    }
    const float b = end + 12;
    page.button(SettingsButton::open_themes_folder, page.half(b));
    const float s1 = b + 36;
    page.separator(s1);
    const float r = page.layout.right();
    page.button(SettingsButton::size_minus, {r - 112, page.y(s1 + 13), 24, 24});
    page.button(SettingsButton::size_plus, {r - 24, page.y(s1 + 13), 24, 24});
    page.layout.presets = page.full(s1 + 45, 28);
    page.description(Description::interface_size, s1 + 81);
    const float s2 = page.end_of(Description::interface_size, s1 + 81) + 12;
    page.separator(s2);
    page.layout.animations = page.full(s2 + 39, 28);
    page.description(Description::animations, s2 + 75);
    const float s3 = page.end_of(Description::animations, s2 + 75) + 12;
    page.separator(s3);
    page.button(SettingsButton::technical_details, page.full(s3 + 13, 18));
    page.description(Description::technical_details, s3 + 39);
    return page.end_of(Description::technical_details, s3 + 39) + 12;
}

float audio_page(Page& page) {
    page.step_row(0, SettingsButton::input_previous, SettingsButton::input_next);
    page.button(SettingsButton::input_monitoring, page.full(32, 18));
    page.description(Description::recording_input, 58);
    const float s1 = page.end_of(Description::recording_input, 58) + 12;
    page.separator(s1);
    page.button(SettingsButton::devices, page.half(s1 + 13));
    // The devices button is 28 tall, with 13 above it and 8 below.
    return s1 + 49;
}

float updates_page(Page& page) {
    page.button(SettingsButton::check_for_updates, page.full(0, 18));
    page.button(SettingsButton::show_notices, page.full(26, 18));
    page.description(Description::publisher, 52);
    return page.end_of(Description::publisher, 52) + 12;
}

float privacy_page(Page& page) {
    float crash = 0;
    // Without the presence offer, both Discord toggles and their separator are left unset, so
    // crash stays 0 and the crash-report block starts near the top.
    if (page.dialog.offer_presence) {
        page.button(SettingsButton::show_activity, page.full(0, 18));
        page.description(Description::presence_activity, 26);
        const float project = page.end_of(Description::presence_activity, 26) + 12;
        page.button(SettingsButton::show_project, page.full(project, 18));
        page.description(Description::presence_project, project + 26);
        const float separator = page.end_of(Description::presence_project, project + 26) + 12;
        page.separator(separator);
        crash = separator + 13;
    }
    page.layout.crash_reports = page.full(crash + 26, 28);
    page.description(Description::crash_reports, crash + 62);
    return page.end_of(Description::crash_reports, crash + 62) + 12;
}

}  // namespace settings_layout

SettingsLayout SettingsDialog::layout(SettingsCategory page, render::Rect dialog, SignInStep step) const {
    SettingsLayout layout;
    layout.dialog = dialog;
    // The viewport is the area to the right of the 168-wide column and below the 41-high header,
    // and the page scrolls inside it.
    layout.viewport = {dialog.x + 168, dialog.y + 41, dialog.width - 168, dialog.height - 41};
    layout.left = dialog.x + 181;
    // The content column starts 181 in from the left and ends 13 from the right. A dialog narrower
    // than 194 gives it no width instead of a negative one.
    layout.width = std::max(dialog.width - 194, 0.0f);
    // Only the page content moves with the scroll. The category rows and the corner do not.
    layout.top = dialog.y + 53 - scroll;
    for (std::size_t k = 0; k < layout.rows.size(); ++k)
        layout.rows[k] = {dialog.x + 8, dialog.y + 53 + 28 * static_cast<float>(k), 152, 28};
    layout.corner = {dialog.right() - 31, dialog.y + 9, 24, 24};
    settings_layout::Page lay{*this, layout};
    switch (page) {
        case SettingsCategory::interface: layout.bottom = settings_layout::interface_page(lay, theme_problem_shown); break;
        case SettingsCategory::audio: layout.bottom = settings_layout::audio_page(lay); break;
        case SettingsCategory::account: layout.bottom = lay_out_account(*this, layout, step, project_open); break;
        case SettingsCategory::updates: layout.bottom = settings_layout::updates_page(lay); break;
        case SettingsCategory::privacy: layout.bottom = settings_layout::privacy_page(lay); break;
        case SettingsCategory::storage: layout.bottom = lay_out_storage(*this, layout); break;
    }
    // Adds 57 of header and bottom margin around the page, and is never shorter than the category
    // column's 269.
    layout.content_height = std::max(layout.bottom + 57, settings_layout::column_height);
    return layout;
}

// Returns the dialog's rectangle in content: at most 680 wide and as tall as the tallest page, but
// 32 less than content's width and 112 less than its height at most. It is centred horizontally
// and placed 80 down.
render::Rect SettingsDialog::place(render::Rect content) {
    // Every page is measured at the full width, so that changing the page
    // never changes the dialog's size.
    const render::Rect full{0, 0, 680, 100000};
    float tallest = settings_layout::column_height;
    for (const SettingsCategory page : {SettingsCategory::interface, SettingsCategory::account,
                                        SettingsCategory::privacy, SettingsCategory::storage}) {
        SettingsDialog& self = *this;
        // Each page is measured unscrolled, and the scroll is restored afterwards. The account
        // page is measured at the code_sent step.
        const float saved = std::exchange(self.scroll, 0.0f);
        tallest = std::max(tallest, layout(page, full, SignInStep::code_sent).content_height);
        self.scroll = saved;
    }
    // Audio and updates are not laid out here. These are their content heights written out:
    // audio's bottom is 119 + 14 lines, plus 57 gives 176 + 14 lines, and updates' bottom is 64 +
    // 14 lines, giving 121 + 14 lines.
    tallest = std::max(tallest, 176 + 14 * lines(Description::recording_input));
    tallest = std::max(tallest, 121 + 14 * lines(Description::publisher));
    const auto limited = [](float wanted, float limit) {
        // A limit that is not a number leaves the wanted size.
        const float size = limit == limit ? std::min(wanted, limit) : wanted;
        // Clamped to 0, so a window smaller than the margins gives an empty rectangle rather than
        // a negative one.
        return std::max(size, 0.0f);
    };
    const float width = limited(680, content.width - 32);
    const float height = limited(tallest, content.height - 112);
    return {content.x + (content.width - width) / 2, content.y + 80, width, height};
}

}  // namespace morvalet::dialogs
