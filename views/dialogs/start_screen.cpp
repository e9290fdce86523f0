/*
 * Draws and drives the start screen: a title bar with menu, account and window buttons, five fixed
 * start commands, and one scrolling list of recent projects followed by cloud projects, above a
 * footer with the latest process line. Every entry point first calls begin to reread the cloud and
 * account data from the model. Those that place things then call lay_out, which also clamps the
 * scroll offset to the current size. Focus, hover and press are StartEntry values kept between
 * calls, each a kind plus an index into its own list, and list position n is recent[n] or cloud[n
 * - recent.size()].
 */
#include "views/dialogs/start_screen.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/settings_actions.hpp"
#include "views/dialogs/settings_widgets.hpp"
#include "views/dialogs/storage_page.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

namespace start_screen {

using Kind = StartEntry::Kind;

// One fixed start command: the command id it runs, the message id of its label, and its icon.
struct StartRow {
    std::string_view command;
    std::string_view label;
    const render::Icon* icon;
};

// The index is not checked. Callers keep it below start_count, which must equal the table's
// length.
const StartRow& start_row(std::size_t i) {
    static const StartRow rows[] = {
        {"project.new", "command-project-new", &render::icons::file_plus},
        {"project.open", "command-project-open", &render::icons::folder_open},
        {"project.open-file", "command-project-open-file", &render::icons::upload},
        {"project.import", "command-project-import", &render::icons::download},
        {"project.open-demo", "command-project-open-demo", &render::icons::music},
    };
    return rows[i];
}

constexpr std::size_t start_count = 5;

// The footer's text broken into lines of at most `width`: at spaces where it
// can, and a word wider than a line (a long path) between its characters,
// so that all of it can be read.
std::vector<std::string> footer_lines(const render::Painter& painter, std::string_view text, float size, float width) {
    std::vector<std::string> lines;
    for (std::string& line : render::text::wrap_lines(painter, text, render::TextStyle::Ui, size, width)) {
        // Lines that wrap_lines could not bring within width, because they have no space to break
        // at, are cut by code points. fits grows to the longest prefix that still fits, but always
        // takes at least one code point, so each pass shortens the line even when one character is
        // wider than width. With room for three characters, "abcdefg" gives "abc" and "def", and
        // "g" fits and is pushed after the loop.
        while (!line.empty() && render::text::measure(painter, line, render::TextStyle::Ui, size).width > width) {
            std::size_t fits = 0;
            for (std::size_t at = 0; at < line.size();) {
                // Stepping by code point keeps multi-byte UTF-8 characters whole at the cut.
                base::next_code_point(line, at);
                if (fits > 0 && render::text::measure(painter, std::string_view(line).substr(0, at),
                                                      render::TextStyle::Ui, size)
                                        .width > width)
                    break;
                fits = at;
            }
            lines.push_back(line.substr(0, fits));
            line.erase(0, fits);
        }
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> keys_of(const views::ViewModel& model, std::string_view command) {
    // Without shortcut labels in the model, no key caps are shown.
    return model.shortcut_labels ? model.shortcut_labels->keys_for(command) : std::vector<std::string>{};
}

bool is_list(StartEntry entry) { return entry.kind == Kind::Recent || entry.kind == Kind::Cloud; }

views::HoverHelp shape(views::PointerShape pointer) {
    views::HoverHelp help;
    help.pointer = pointer;
    return help;
}

views::HoverHelp described(const views::ViewModel& model, std::string_view title,
                           std::optional<std::string_view> description, render::Rect target,
                           views::PointerShape pointer) {
    views::HoverHelp help;
    // The title and the optional description are message ids looked up through the localizer, and
    // the help is anchored on target.
    help.title = message_text(model.localizer, title);
    if (description) help.description = message_text(model.localizer, *description);
    help.anchor = target;
    help.pointer = pointer;
    return help;
}

studio::MenuEntry entry(std::string label, std::vector<std::string> keys, const render::Icon* icon,
                        std::optional<studio::Action> action) {
    studio::MenuEntry item;
    item.label = std::move(label);
    item.keys = std::move(keys);
    item.icon = icon;
    // An empty action leaves the entry without one, as the disabled address entry in the account
    // menu is built.
    if (action) item.action = std::move(*action);
    return item;
}

studio::Action command(std::string_view id) { return studio::Action{studio::Action::Command{std::string(id)}}; }

}  // namespace start_screen

int download_percent(float fraction) {
    // fraction == fraction is false only for NaN, which shows as 0. Other values are clamped to
    // 0..1 and rounded, so 0.426 gives 43 and 1.7 gives 100.
    const float clamped = fraction == fraction ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    return static_cast<int>(std::round(clamped * 100));
}

StartScreenView::StartScreenView(std::vector<studio::RecentProjectRow> rows, std::optional<std::size_t> focused)
    : recent(std::move(rows)) {
    // A focus index past the rows is dropped, leaving nothing focused.
    if (focused && *focused < recent.size()) focus = {StartEntry::Kind::Recent, *focused};
}

StartScreenData StartScreenView::begin(const views::ViewModel& model) {
    // Each entry point calls this first, so that cloud rows, account state and the window-button
    // mode follow the model before layout or hit testing.
    StartScreenData data = read_data(model);
    sync(data);
    views::follow_window_frame(window_buttons, model);
    return data;
}

void StartScreenView::sync(const StartScreenData& data) {
    // Only a changed cloud list is copied. When it shrank, a cloud focus that now points past its
    // end is cleared, and any other focus is kept.
    if (data.cloud != cloud) {
        const bool shorter = data.cloud.size() < cloud.size();
        cloud = data.cloud;
        if (shorter && focus.kind == StartEntry::Kind::Cloud && focus.index >= cloud.size()) focus = {};
    }
    account_state = data.account_state;
    account_initial = account_initial_of(data.email);
}

StartLayout StartScreenView::lay_out(render::Rect r) {
    StartLayout layout;
    const std::size_t rows = recent.size() + cloud.size();
    const float list_content = static_cast<float>(std::max<std::size_t>(rows, 1)) * 44;
    // The column is the window width less 24 on each side, capped at 520 and never negative,
    // centred in r.
    const float cw = std::min(std::max(r.width - 48, 0.0f), 520.0f);
    const float a = r.x + (r.width - cw) / 2;
    // Below the 36-px bar, the column is pushed down by 40% of the height left after the fixed
    // parts (284 above the list, the list, the footer and margins), kept between 24 and 160. A
    // 900-px window with three rows leaves 864 - 284 - 132 - 18 - 16 = 414, and 40% of that,
    // 165.6, is capped at 160.
    const float top =
        r.y + 36 + std::min(160.0f, std::max(24.0f, 0.4f * (std::max(r.height - 36, 0.0f) - 284 - list_content - 18 - 16)));
    // Inset window buttons push the menu button right. When the view draws its own buttons, they
    // take their span from the right of the bar.
    const float inset = window_buttons.mode == views::WindowButtonsMode::Inset ? window_buttons.left_inset : 0;
    const float reserved = window_buttons.mode == views::WindowButtonsMode::Own ? views::window_button_span : 0;
    // Account state 4 gets a 24-px round initial; every other state gets the wider labelled
    // button.
    const float aw = account_state == 4 ? 24 : 88;
    layout.column_left = a;
    layout.column_width = cw;
    layout.top = top;
    layout.bar = {r.x, r.y, r.width, 36};
    layout.menu = {r.x + 6 + inset, r.y + 5.5f, 42, 24};
    layout.account = {r.right() - reserved - 12 - aw, r.y + 5.5f, aw, 24};
    layout.wordmark = {a, top, cw, 28};
    layout.start_heading = {a, top + 56, cw, 14};
    // Start rows extend 8 px past each side of the column, so their highlight frames the icon and
    // text.
    for (std::size_t i = 0; i < start_screen::start_count; ++i)
        layout.start_rows[i] = {a - 8, top + 76 + 32 * static_cast<float>(i), cw + 16, 32};
    layout.recent_heading = {a, top + 264, cw, 14};
    // The list shows all its rows when they fit. Otherwise it stops 42 px above the bottom,
    // leaving room for the 18-px footer and its gaps, and its height is never negative.
    const float viewport = std::min(list_content, std::max((r.bottom() - 16 - 18 - 8) - (top + 284), 0.0f));
    layout.list = {a - 8, top + 284, cw + 16, viewport};
    layout.footer = {a, top + 284 + viewport + 8, cw, 18};
    layout.strip = {layout.list.right() + 2, layout.list.y, 8, viewport};
    // Scroll content counts only real rows, so an empty list has nothing to scroll even though one
    // row's height is reserved. The offset is clamped to the new range on each layout and reset to
    // 0 if it is not finite.
    scroll.content = static_cast<float>(rows) * 44;
    scroll.visible = viewport;
    const float most = std::max(scroll.content - scroll.visible, 0.0f);
    scroll.offset = std::isfinite(scroll.offset) ? std::clamp(scroll.offset, 0.0f, most) : 0.0f;
    return layout;
}

StartEntry StartScreenView::entry_at(const StartLayout& layout, float x, float y) const {
    // Start rows are tested first. List rows add the scroll offset, so a point 100 px into the
    // list with offset 50 gives row floor(150 / 44) = 3. Space in the list below the last row hits
    // nothing.
    for (std::size_t i = 0; i < start_screen::start_count; ++i)
        if (render::Rect::contains(layout.start_rows[i], x, y)) return {StartEntry::Kind::Start, i};
    if (!render::Rect::contains(layout.list, x, y)) return {};
    const auto n = static_cast<std::size_t>(std::floor((y - layout.list.y + scroll.offset) / 44));
    if (n < recent.size()) return {StartEntry::Kind::Recent, n};
    if (n < recent.size() + cloud.size()) return {StartEntry::Kind::Cloud, n - recent.size()};
    return {};
}

void StartScreenView::move_focus(bool forward) {
    // Keyboard order runs through the start rows, then the recent projects, then the cloud
    // projects, as one sequence.
    std::vector<StartEntry> order;
    for (std::size_t i = 0; i < start_screen::start_count; ++i) order.push_back({StartEntry::Kind::Start, i});
    for (std::size_t i = 0; i < recent.size(); ++i) order.push_back({StartEntry::Kind::Recent, i});
    for (std::size_t i = 0; i < cloud.size(); ++i) order.push_back({StartEntry::Kind::Cloud, i});
    const auto found = std::ranges::find(order, focus);
    // With no focus, or a focus no longer in the sequence, Down goes to the first entry and Up to
    // the last. At either end the focus stays put instead of wrapping.
    if (focus.kind == StartEntry::Kind::None || found == order.end())
        focus = forward ? order.front() : order.back();
    else if (forward)
        focus = found + 1 == order.end() ? *found : *(found + 1);
    else
        focus = found == order.begin() ? *found : *(found - 1);
    scroll_into_view(focus);
}

void StartScreenView::scroll_into_view(StartEntry entry) {
    // Only list entries scroll. A row above the view is brought to the top, and one below it to
    // the bottom, clamped to the scroll range. With 132 px visible and offset 0, row 5 (top 220,
    // bottom 264) sets the offset to 132.
    if (!start_screen::is_list(entry)) return;
    const std::size_t n = entry.kind == StartEntry::Kind::Recent ? entry.index : recent.size() + entry.index;
    const float row_top = 44 * static_cast<float>(n);
    const float most = std::max(scroll.content - scroll.visible, 0.0f);
    if (row_top < scroll.offset)
        scroll.offset = std::min(row_top, most);
    else if (row_top + 44 > scroll.offset + scroll.visible)
        scroll.offset = std::min(std::max(row_top + 44 - scroll.visible, 0.0f), most);
}

void StartScreenView::activate(StartEntry entry, views::Actions& actions) const {
    // Entries with out-of-range indexes, missing recent folders, and cloud projects that are not
    // Available produce no action.
    switch (entry.kind) {
        case StartEntry::Kind::Start:
            if (entry.index < start_screen::start_count)
                push_command(actions, start_screen::start_row(entry.index).command);
            break;
        case StartEntry::Kind::Recent:
            if (entry.index < recent.size() && !recent[entry.index].missing)
                actions.push_back(studio::Action{studio::Action::CommandWithArgument{
                    "project.open-folder",
                    studio::CommandArgument{studio::CommandArgument::ProjectFolder{recent[entry.index].path}}}});
            break;
        case StartEntry::Kind::Cloud:
            if (entry.index < cloud.size() && cloud[entry.index].state == CloudProjectRow::State::Available)
                actions.push_back(studio::Action{studio::Action::CommandWithArgument{
                    "project.bring-from-account",
                    studio::CommandArgument{studio::CommandArgument::CloudProject{cloud[entry.index].id}}}});
            break;
        case StartEntry::Kind::None: break;
    }
}

void StartScreenView::replace_recent(std::vector<studio::RecentProjectRow> rows) {
    recent = std::move(rows);
    // Hover, press and the remove button refer to rows by index, so they are cleared rather than
    // left pointing at different projects.
    hover = {};
    pressed = {};
    remove_button = {};
    // A recent focus keeps its index when possible, clamped to the last row. With no recent
    // projects left, it falls back to the last start row.
    if (focus.kind != StartEntry::Kind::Recent) return;
    if (recent.empty())
        focus = {StartEntry::Kind::Start, 4};
    else
        focus.index = std::min(focus.index, recent.size() - 1);
}

void StartScreenView::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    using start_screen::Kind;
    begin(model);
    // Layout also updates the scroll range that the scrollbar below relies on.
    const StartLayout layout = lay_out(rect);
    const render::Theme& theme = model.theme;
    const auto words = [&](std::string_view id) { return message_text(model.localizer, id); };
    const float a = layout.column_left;
    const float cw = layout.column_width;

    painter.fill_rect(rect, theme.surface_window, 0);
    painter.fill_rect(layout.bar, theme.surface_panel, 0);
    // Draws a 1-px line along the bar's bottom edge.
    painter.fill_rect({rect.x, rect.y + 35, rect.width, 1}, theme.border_panel, 0);
    const bool menu_lit = menu_button.hovered || menu_button.pressed;
    if (menu_lit) painter.fill_rect(layout.menu, theme.surface_hover, theme.radius_control);
    painter.draw_icon(render::icons::brand_mark, {layout.menu.x + 6, layout.menu.y + 5, 14, 14},
                      menu_button.hovered ? theme.text_primary : theme.text_secondary);
    painter.draw_icon(render::icons::chevron_down_small, {layout.menu.x + 24, layout.menu.y + 6, 12, 12},
                      theme.text_tertiary);
    views::window_buttons_draw(window_buttons, model, painter, layout.bar);

    painter.draw_icon(render::icons::brand_mark, {a, layout.top + 4, 20, 20}, theme.text_primary);
    painter.draw_text(words("product-wordmark"), {a + 30, layout.top, cw - 30, 28}, render::TextStyle::Display,
                      theme.text_primary, 22);
    painter.draw_text(words("start-section-start"), layout.start_heading, render::TextStyle::Ui, theme.text_tertiary,
                      theme.text_caption);
    for (std::size_t i = 0; i < start_screen::start_count; ++i) {
        const render::Rect row = layout.start_rows[i];
        const StartEntry entry{Kind::Start, i};
        const bool focused = focus == entry;
        const bool hovered = hover == entry;
        // Focus outranks hover for the highlight.
        if (focused)
            painter.fill_rect(row, theme.surface_active, theme.radius_control);
        else if (hovered)
            painter.fill_rect(row, theme.surface_hover, theme.radius_control);
        const render::Color color = focused || hovered ? theme.text_primary : theme.text_secondary;
        const auto& start = start_screen::start_row(i);
        painter.draw_icon(*start.icon, {row.x + 8, row.y + 9, 14, 14}, color);
        painter.draw_text(words(start.label), {row.x + 32, row.y, row.width - 40, 32}, render::TextStyle::Ui, color,
                          theme.text_body);
        const auto keys = start_screen::keys_of(model, start.command);
        if (!keys.empty()) widgets::draw_key_caps(painter, theme, keys, row, row.right() - 8);
    }
    painter.draw_text(words("start-section-recent"), layout.recent_heading, render::TextStyle::Ui,
                      theme.text_tertiary, theme.text_caption);
    // Cloud rows take the list's first places when there are no recent ones.
    if (recent.empty() && cloud.empty())
        painter.draw_text(words("start-recent-none"), {a, layout.top + 284, cw, 32}, render::TextStyle::Ui,
                          theme.text_tertiary, theme.text_body);

    {
        // Rows are clipped to the list, so partly scrolled rows are cut at its edges, and rows
        // wholly outside it are skipped.
        render::ClipScope clip(painter, layout.list);
        const std::string missing = words("start-recent-missing");
        for (std::size_t n = 0; n < recent.size() + cloud.size(); ++n) {
            const render::Rect row = layout.list_row(n, scroll.offset);
            if (row.bottom() <= layout.list.y || row.y >= layout.list.bottom()) continue;
            const bool is_recent = n < recent.size();
            const StartEntry entry = is_recent ? StartEntry{Kind::Recent, n} : StartEntry{Kind::Cloud, n - recent.size()};
            const bool focused = focus == entry;
            const bool hovered = hover == entry;
            if (focused)
                painter.fill_rect(row, theme.surface_active, theme.radius_control);
            else if (hovered)
                painter.fill_rect(row, theme.surface_hover, theme.radius_control);
            painter.draw_icon(is_recent ? render::icons::folder : render::icons::cloud, {a, row.y + 15, 14, 14},
                              focused || hovered ? theme.text_primary : theme.text_secondary);
            std::string right;
            render::Color right_color = theme.text_tertiary;
            std::string name;
            std::string second;
            bool name_faint = false;
            if (is_recent) {
                const auto& project = recent[n];
                name = project.name;
                second = project.location;
                // A missing folder replaces the age with a note in the warning colour and fades
                // the name.
                right = project.missing ? missing : project.age;
                if (project.missing) right_color = theme.warning;
                name_faint = project.missing;
            } else {
                const auto& project = cloud[n - recent.size()];
                name = project.name;
                second = words("start-cloud-in-account") + " · " + storage_size_text(project.size);
                switch (project.state) {
                    case CloudProjectRow::State::Available: right = words("start-cloud-download"); break;
                    case CloudProjectRow::State::Downloading: right = words("start-cloud-downloading"); break;
                    case CloudProjectRow::State::DownloadingFraction:
                        right = message_text(model.localizer, "start-cloud-downloading-percent",
                                             {{"percent", static_cast<double>(download_percent(project.fraction))}});
                        break;
                }
            }
            // On a hovered recent row, the remove button takes the place of the right-hand text.
            // Its rectangle matches the one that pointer and hover_help test.
            const bool remove_shown = is_recent && hovered;
            float reserve = 32;
            if (remove_shown) {
                const render::Rect remove{a + cw - 24, row.y + 10, 24, 24};
                if (remove_button.hovered || remove_button.pressed)
                    painter.fill_rect(remove, theme.surface_raised, theme.radius_control);
                painter.draw_icon(render::icons::close, {a + cw - 18, row.y + 16, 12, 12},
                                  remove_button.hovered ? theme.text_primary : theme.text_secondary);
            } else {
                const float tw = render::text::measure(painter, right, render::TextStyle::Ui, theme.text_caption).width;
                painter.draw_text(right, {a + cw - tw, row.y, tw + 1, 44}, render::TextStyle::Ui, right_color,
                                  theme.text_caption);
                reserve = tw + 8;
            }
            // The name and the second line get the width left after the icon and whatever the
            // right side used, never negative.
            const float nw = std::max(cw - 28 - reserve, 0.0f);
            painter.draw_text(name, {a + 24, row.y + 6, nw, 18}, render::TextStyle::Ui,
                              name_faint ? theme.text_tertiary : theme.text_primary, theme.text_body);
            painter.draw_text(second, {a + 24, row.y + 24, nw, 14}, render::TextStyle::Ui, theme.text_tertiary,
                              theme.text_caption);
        }
    }
    if (scroll.content > scroll.visible && scroll.visible > 0) {
        const float v = scroll.visible;
        // The thumb takes visible / content of the track, at least 24 px and at most the whole
        // track. It moves over the rest of the track in proportion to the offset. With 132 px
        // visible out of 264, the thumb is 66 px, and an offset of 132 puts it at the bottom.
        const float t = std::min(v, std::max(v * v / scroll.content, 24.0f));
        painter.fill_rect({layout.list.right() + 4, layout.list.y + scroll.offset / (scroll.content - v) * (v - t), 4, t},
                          scroll.dragging || scroll.hovered ? theme.text_tertiary : theme.border_strong, 2);
    }

    const bool account_lit = account_button.hovered || account_button.pressed;
    if (account_state == 4) {
        painter.fill_rect(layout.account, account_lit ? theme.accent : theme.accent_muted, 12);
        // Without a known initial, "?" is shown.
        const std::string initial = account_initial.value_or("?");
        const float width = render::text::measure(painter, initial, render::TextStyle::Ui, theme.text_caption).width;
        painter.draw_text(initial, {layout.account.x + (24 - width) / 2, layout.account.y, width + 1, 24},
                          render::TextStyle::Ui, account_lit ? theme.surface_window : theme.accent_strong,
                          theme.text_caption);
    } else {
        // The border comes from filling the whole button and then drawing its face inset by one
        // device pixel (1 / scale) on top.
        const float px = 1 / painter.scale;
        const render::Rect button = layout.account;
        painter.fill_rect(button, theme.border_strong, theme.radius_control);
        painter.fill_rect({button.x + px, button.y + px, button.width - 2 * px, button.height - 2 * px},
                          account_lit ? theme.surface_hover : theme.surface_panel, theme.radius_control);
        // State 0 shows the sign-in label. Any state other than 0 and 4 shows the signing-in
        // label, dimmed.
        const std::string label = words(account_state == 0 ? "start-account-sign-in" : "start-account-signing-in");
        const float width = std::min(
            render::text::measure(painter, label, render::TextStyle::Ui, theme.text_caption).width, button.width - 8);
        const render::Color color = account_state != 0 ? theme.text_tertiary
                                    : account_lit      ? theme.text_primary
                                                       : theme.text_secondary;
        render::ClipScope clip(painter, button);
        painter.draw_text(label, {button.x + (button.width - width) / 2, button.y, width + 1, 24},
                          render::TextStyle::Ui, color, theme.text_caption);
    }

    if (!model.processes.empty()) {
        // Only the latest process line is shown. A failure with a reason appends that reason and
        // turns the text to the warning colour.
        const studio::ProcessLine& line = model.processes.back();
        const auto* failed = std::get_if<studio::ProcessLine::Failed>(&line.state);
        const std::string text = failed && !failed->reason.empty() ? line.label + ": " + failed->reason : line.label;
        // A note may be long (a set-aside file's path): it wraps down to the
        // window's bottom rather than being cut at the column's edge.
        const render::Rect footer = layout.footer;
        render::ClipScope clip(painter, {footer.x, footer.y, footer.width, std::max(rect.bottom() - footer.y, 0.0f)});
        const auto lines = start_screen::footer_lines(painter, text, theme.text_caption, footer.width);
        // Lines sit 16 px apart and are clipped at the window's bottom.
        for (std::size_t i = 0; i < lines.size(); ++i)
            painter.draw_text(lines[i], {footer.x, footer.y + 16 * static_cast<float>(i), footer.width + 1, footer.height},
                              render::TextStyle::Ui, failed ? theme.warning : theme.text_secondary, theme.text_caption);
    }
}

void StartScreenView::pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                              views::Actions& actions) {
    using start_screen::Kind;
    // The data is kept for the account menu's email and page address.
    const StartScreenData data = begin(model);
    const StartLayout layout = lay_out(rect);
    // Scrolling is handled first, so the list hit testing below uses the offset that this event
    // produced.
    widgets::scroll_area_pointer(scroll, event, layout.list, layout.strip);

    if (widgets::button_pointer(menu_button, event, layout.menu)) {
        studio::PopupMenu menu;
        menu.entries.push_back(start_screen::entry(message_text(model.localizer, "command-view-shortcuts"),
                                                   start_screen::keys_of(model, "view.shortcuts"),
                                                   &render::icons::keyboard, start_screen::command("view.shortcuts")));
        menu.entries.push_back(start_screen::entry(message_text(model.localizer, "command-view-settings"),
                                                   start_screen::keys_of(model, "view.settings"),
                                                   &render::icons::settings_sliders,
                                                   start_screen::command("view.settings")));
        menu.anchor = layout.menu;
        actions.push_back(studio::Action{studio::Action::Menu{std::move(menu)}});
    }
    if (widgets::button_pointer(account_button, event, layout.account)) {
        // With account state 4, the button opens a menu with the address (disabled), the account
        // page link when there is one, and disconnect. Otherwise it asks to connect.
        if (account_state == 4) {
            studio::PopupMenu menu;
            auto address = start_screen::entry(
                data.email ? *data.email : message_text(model.localizer, "settings-account-connected-unknown"), {},
                nullptr, std::nullopt);
            address.disabled = true;
            menu.entries.push_back(std::move(address));
            // Offered only when the build has the page's address.
            if (!data.account_page.empty())
                menu.entries.push_back(start_screen::entry(message_text(model.localizer, "settings-account-page"), {},
                                                           &render::icons::external_link,
                                                           studio::Action{studio::Action::OpenPath{data.account_page}}));
            menu.entries.push_back(start_screen::entry(message_text(model.localizer, "command-account-disconnect"), {},
                                                       nullptr, start_screen::command("account.disconnect")));
            // The menu is anchored on the 24-px round button and aligned to its right edge.
            menu.anchor = {layout.account.x, rect.y + 5.5f, 24, 24};
            menu.align_right = true;
            actions.push_back(studio::Action{studio::Action::Menu{std::move(menu)}});
        } else {
            push_command(actions, "account.connect");
        }
    }
    views::window_buttons_pointer(window_buttons, event, layout.bar, actions);
    // Presses on the menu or account button are flagged, so the title bar does not handle them as
    // presses on itself.
    const bool over_own = render::Rect::contains(layout.menu, event.x, event.y) ||
                          render::Rect::contains(layout.account, event.x, event.y);
    views::title_bar_press(window_buttons, event, layout.bar, over_own, actions);

    const StartEntry under = entry_at(layout, event.x, event.y);
    bool on_remove = false;
    // The remove button only reacts on a recent row that was already hovered, which is when draw
    // shows it. Everywhere else its state is reset.
    if (under.kind == Kind::Recent && hover == under) {
        const render::Rect row = layout.list_row(under.index, scroll.offset);
        const render::Rect remove{layout.column_left + layout.column_width - 24, row.y + 10, 24, 24};
        on_remove = render::Rect::contains(remove, event.x, event.y);
        if (widgets::button_pointer(remove_button, event, remove))
            actions.push_back(studio::Action{studio::Action::ForgetRecent{recent[under.index].path}});
    } else {
        remove_button = {};
    }

    switch (event.kind) {
        case views::PointerKind::Move: hover = under; break;
        case views::PointerKind::Press:
            // A press on the remove button selects no entry, so its release cannot also open the
            // project.
            pressed = on_remove ? StartEntry{} : under;
            if (pressed.kind != Kind::None) {
                focus = pressed;
                scroll_into_view(pressed);
            }
            break;
        case views::PointerKind::Release:
            // An entry is activated only when the release lands on the same entry that was
            // pressed.
            if (under == pressed && pressed.kind != Kind::None) activate(pressed, actions);
            pressed = {};
            break;
        case views::PointerKind::Leave:
            hover = {};
            pressed = {};
            break;
        default: break;
    }
}

bool StartScreenView::key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) {
    using start_screen::Kind;
    begin(model);
    // Keys with the primary modifier or Alt are left to other handlers by returning false.
    if (event.primary || event.alt) return false;
    switch (event.key) {
        case views::Key::ArrowUp: move_focus(false); return true;
        case views::Key::ArrowDown: move_focus(true); return true;
        // Start rows do not scroll, so Home needs no scroll_into_view.
        case views::Key::Home: focus = {Kind::Start, 0}; return true;
        case views::Key::End:
            // End goes to the last cloud project, else the last recent project, else the last
            // start row.
            focus = !cloud.empty()    ? StartEntry{Kind::Cloud, cloud.size() - 1}
                    : !recent.empty() ? StartEntry{Kind::Recent, recent.size() - 1}
                                      : StartEntry{Kind::Start, 4};
            scroll_into_view(focus);
            return true;
        case views::Key::Enter: activate(focus, actions); return true;
        case views::Key::Backspace:
        case views::Key::Delete:
            // Only a focused recent project that still exists can be forgotten; otherwise the key
            // is reported as not handled.
            if (focus.kind != Kind::Recent || focus.index >= recent.size()) return false;
            actions.push_back(studio::Action{studio::Action::ForgetRecent{recent[focus.index].path}});
            return true;
        default: return false;
    }
}

views::HoverHelp StartScreenView::hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) {
    using start_screen::Kind;
    using views::PointerShape;
    begin(model);
    const StartLayout layout = lay_out(rect);
    // Checks the window buttons, the account button, the menu button, a hovered row's remove
    // button and a missing folder, in that order. Anything else gets only a pointer shape.
    if (auto buttons = views::window_buttons_hover_help(window_buttons, model, layout.bar, x, y)) return *buttons;
    if (render::Rect::contains(layout.account, x, y)) {
        if (account_state == 0)
            return start_screen::described(model, "start-account-sign-in", "start-account-sign-in-description",
                                           layout.account, PointerShape::Hand);
        if (account_state == 4)
            return start_screen::described(model, "start-account-menu", std::nullopt, layout.account,
                                           PointerShape::Hand);
        return start_screen::described(model, "start-account-signing-in", "start-account-signing-in-description",
                                       layout.account, PointerShape::Hand);
    }
    if (render::Rect::contains(layout.menu, x, y))
        return start_screen::described(model, "start-menu", std::nullopt, layout.menu, PointerShape::Hand);
    const StartEntry under = entry_at(layout, x, y);
    if (under.kind == Kind::Recent) {
        const render::Rect row = layout.list_row(under.index, scroll.offset);
        const render::Rect remove{layout.column_left + layout.column_width - 24, row.y + 10, 24, 24};
        // As in pointer, the remove button exists only on the row that is already hovered.
        if (hover == under && render::Rect::contains(remove, x, y)) {
            auto help = start_screen::described(model, "start-recent-remove", "start-recent-remove-description",
                                                remove, PointerShape::Hand);
            // Lists Del, the key that key() also accepts to forget the focused recent project.
            help.keys = {"Del"};
            return help;
        }
        if (recent[under.index].missing)
            return start_screen::described(model, "start-recent-missing", "start-recent-missing-description", row,
                                           PointerShape::Arrow);
    }
    return start_screen::shape(under.kind == Kind::None ? PointerShape::Arrow : PointerShape::Hand);
}

}  // namespace morvalet::dialogs
