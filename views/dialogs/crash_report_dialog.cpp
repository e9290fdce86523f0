/*
 * Shows a crash report offer: a sentence saying whether a plugin or the studio crashed, a toggle
 * that reveals the report's lines in a scrolling mono box, and four answer buttons. draw measures
 * the sentence height and each button's width and stores them in the dialog. place and the box
 * helpers then read these stored sizes, so layout follows the previous draw. Choosing an answer
 * pushes a settings change carrying that answer's value and closes the dialog. Escape, the close
 * corner and a press outside the dialog also close it.
 */
#include "views/dialogs/crash_report_dialog.hpp"

#include <algorithm>
#include <cmath>

#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

namespace crash_report_dialog {

constexpr float line_height = 14;
constexpr float inner_height = 216;
constexpr std::size_t lines_drawn = 17;

// Indexed by the Answer values send through never, in the order the loops below walk them.
constexpr std::string_view labels[] = {"crash-report-send", "crash-report-decline", "crash-report-always",
                                       "crash-report-never"};
// The value of the answer in the crash report setting change.
constexpr std::uint8_t setting_values[] = {0, 2, 1, 3};
constexpr std::uint8_t answer_setting_kind = 15;

}  // namespace crash_report_dialog

// Splits on '\n' and strips one trailing '\r' from each line. A final newline adds no empty last
// line, blank lines in the middle are kept, and empty text gives no lines. For example,
// "a\r\n\nb\n" gives {"a", "", "b"}.
std::vector<std::string> report_lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

CrashReportDialog crash_report_state(bool plugin, std::string_view report) {
    CrashReportDialog dialog;
    dialog.lines = report_lines(report);
    dialog.plugin = plugin;
    return dialog;
}

render::Rect CrashReportDialog::place(render::Rect content) {
    // Four answers side by side: where their words are longer than the
    // dialog is wide, the dialog grows so that none starts outside it.
    float answers = 26 + 8 * static_cast<float>(widths.size() - 1);
    for (const float width : widths) answers += width;
    return place_dialog(content, std::max(576.0f, answers), 143 + 18 * sentence_lines + (details_shown ? 228 : 0));
}

render::Rect CrashReportDialog::answer_box(render::Rect dialog, Answer answer) const {
    // Answers are laid out from the right edge leftwards, so send is rightmost. The box for answer
    // i steps left past the widths of all earlier answers plus their gaps.
    float right = dialog.right() - 13;
    for (std::size_t i = 0; i < answer; ++i) right -= widths[i] + 8;
    return {right - widths[answer], dialog.bottom() - 37, widths[answer], 28};
}

render::Rect CrashReportDialog::toggle_box(render::Rect dialog) const {
    return {dialog.x + 13, dialog.y + 61 + 18 * sentence_lines, dialog.width - 26, 24};
}

render::Rect CrashReportDialog::details_box(render::Rect dialog) const {
    return {dialog.x + 13, toggle_box(dialog).y + 28, dialog.width - 26, 224};
}

// How far the details can scroll. For example, 20 lines take 280 pixels, so the offset can reach
// 64; a report that fits in 216 pixels cannot scroll.
float CrashReportDialog::largest_offset() const {
    return std::max(0.0f, crash_report_dialog::line_height * static_cast<float>(lines.size()) -
                              crash_report_dialog::inner_height);
}

void CrashReportDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    const float body = body_size(theme);
    draw_dialog_frame(painter, theme, rect, words(model, "crash-report-title"), close.hovered, close.pressed, true);
    const float drawn = widgets::draw_wrapped_text(
        painter, words(model, plugin ? "crash-report-sentence-plugin" : "crash-report-sentence-studio"),
        render::TextStyle::Ui, theme.text_secondary, rect.x + 13, rect.y + 53, rect.width - 26, 18, body);
    // The wrapped height divided by the 18-pixel line gives the line count that place and
    // toggle_box use on the next layout.
    sentence_lines = drawn / 18;

    const render::Rect shown_text = toggle_box(rect);
    painter.draw_text(words(model, details_shown ? "crash-report-hide" : "crash-report-show"), shown_text,
                      render::TextStyle::Ui, toggle.hovered || toggle.pressed ? theme.text_primary : theme.text_secondary,
                      body);
    if (details_shown) {
        const render::Rect box = details_box(rect);
        painter.fill_rect(box, theme.surface_window, theme.radius_control);
        render::ClipScope clip(painter, {rect.x + 17, box.y + 4, rect.width - 34, crash_report_dialog::inner_height});
        const auto first = static_cast<std::size_t>(std::max(0.0f, details_offset) / crash_report_dialog::line_height);
        for (std::size_t i = first; i < lines.size() && i < first + crash_report_dialog::lines_drawn; ++i) {
            const float top = box.y + 4 + crash_report_dialog::line_height * static_cast<float>(i) - details_offset;
            // Wide enough that no line is cut short of the box's edge.
            painter.draw_text(lines[i], {rect.x + 21, top, rect.width + 400, crash_report_dialog::line_height},
                              render::TextStyle::Mono, theme.text_secondary, caption_size(theme));
        }
    }

    // All widths must be measured before any button is drawn, because answer_box for one answer
    // reads the widths of those to its right.
    for (std::uint8_t answer = send; answer <= never; ++answer) {
        const std::string label = words(model, crash_report_dialog::labels[answer]);
        widths[answer] = dialog_button_width(painter, theme, label);
    }
    for (std::uint8_t answer = send; answer <= never; ++answer)
        draw_dialog_button(painter, theme, answer_box(rect, static_cast<Answer>(answer)),
                           words(model, crash_report_dialog::labels[answer]), answers[answer].hovered,
                           answers[answer].pressed, answer == send, true);
}

void CrashReportDialog::pointer(const views::ViewModel&, const views::PointerEvent& event, render::Rect rect,
                                views::Actions& actions) {
    // Checked in order: the close corner, the answers, the toggle, the wheel over the details,
    // then a press outside. Each handled event returns, so one event triggers at most one of them.
    if (widgets::button_pointer(close, event, close_corner(rect))) {
        close_dialog(actions);
        return;
    }
    for (std::uint8_t answer = send; answer <= never; ++answer) {
        if (!widgets::button_pointer(answers[answer], event, answer_box(rect, static_cast<Answer>(answer)))) continue;
        studio::SettingsChange change;
        change.kind = crash_report_dialog::answer_setting_kind;
        change.value = crash_report_dialog::setting_values[answer];
        actions.push_back(studio::Action{
            studio::Action::CommandWithArgument{"settings.change", studio::CommandArgument{change}}});
        close_dialog(actions);
        return;
    }
    if (widgets::button_pointer(toggle, event, toggle_box(rect))) {
        details_shown = !details_shown;
        // Toggling always starts the details back at the top.
        details_offset = 0;
        return;
    }
    if (event.kind == views::PointerKind::Wheel && details_shown &&
        render::Rect::contains(details_box(rect), event.x, event.y)) {
        // The wheel amount is added to the offset and clamped to [0, largest_offset()], so the
        // text can never scroll past its last line.
        details_offset = std::clamp(details_offset + event.wheel_y, 0.0f, largest_offset());
        return;
    }
    if (event.kind == views::PointerKind::Press && !render::Rect::contains(rect, event.x, event.y))
        close_dialog(actions);
}

// Returns true for every key, so no key reaches anything behind the dialog; only Escape does
// anything.
bool CrashReportDialog::key(const views::ViewModel&, const views::KeyEvent& event, views::Actions& actions) {
    if (event.key == views::Key::Escape) close_dialog(actions);
    return true;
}

views::HoverHelp CrashReportDialog::hover_help(const views::ViewModel&, render::Rect rect, float x, float y) {
    views::HoverHelp help;
    // The hand pointer marks the close corner, the toggle and each answer box.
    bool clickable = render::Rect::contains(close_corner(rect), x, y) || render::Rect::contains(toggle_box(rect), x, y);
    for (std::uint8_t answer = send; answer <= never; ++answer)
        clickable = clickable || render::Rect::contains(answer_box(rect, static_cast<Answer>(answer)), x, y);
    if (clickable) help.pointer = views::PointerShape::Hand;
    return help;
}

}  // namespace morvalet::dialogs
