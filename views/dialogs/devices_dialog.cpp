/*
 * Shows the devices dialog: three sections, for outputs, inputs and MIDI devices, each with a
 * title, a wrapped description and one row per device of that kind. devices_dialog_layout turns
 * the stored description line counts and the device counts into y positions; place uses it for the
 * height and draw uses it for every position. Draw then stores the line counts it actually wrapped
 * to, so a description that wraps differently changes the height from the next placement on. Input
 * only closes the dialog, through the close corner, Escape or a press outside.
 */
#include "views/dialogs/devices_dialog.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

namespace devices_dialog {

// Height of one device row, or of the empty text that stands in for the rows.
constexpr float row_height = 26;

// Message ids for a section's title, its description and the text shown when no device is of its
// kind.
struct Section {
    std::string_view title;
    std::string_view description;
    std::string_view empty;
};

// Indexed by device kind: a section at index i shows the entries whose kind equals i.
constexpr Section sections[] = {
    {"devices-outputs", "devices-outputs-description", "devices-outputs-none"},
    {"devices-inputs", "devices-inputs-description", "devices-inputs-none"},
    {"devices-midi", "devices-midi-description", "devices-midi-none"},
};

// Counts the entries whose kind equals the section index `kind`.
std::size_t count_of(const std::vector<studio::DeviceEntry>& devices, std::size_t kind) {
    return static_cast<std::size_t>(
        std::ranges::count_if(devices, [&](const studio::DeviceEntry& entry) { return entry.kind == kind; }));
}

}  // namespace devices_dialog

// Walks the sections top to bottom: a title 12 px below the previous section's last row (or below
// y0), its description 22 px lower, rows 6 px after description_lines[i] lines of 14 px. With y0
// 41, two lines and one device: title 53, description 75, rows from 109, the section ending at 135
// and the next title at 147. The height adds a 12 px bottom margin.
DevicesLayout devices_dialog_layout(const DevicesDialog& dialog, float y0) {
    DevicesLayout layout;
    float below = y0;
    float rows = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        layout.title_y[i] = i == 0 ? y0 + 12 : below + 12;
        layout.description_y[i] = layout.title_y[i] + 22;
        layout.first_row_y[i] = layout.description_y[i] + dialog.description_lines[i] * 14 + 6;
        // An empty section still takes one row for its empty text.
        rows = static_cast<float>(std::max<std::size_t>(1, devices_dialog::count_of(dialog.devices, i)));
        below = layout.first_row_y[i] + rows * devices_dialog::row_height;
    }
    layout.height = below + 12 - y0;
    return layout;
}

// 448 px wide; the height starts from the same 41 px offset that draw hands the layout, so rows
// and dialog bottom agree.
render::Rect DevicesDialog::place(render::Rect content) {
    // The layout measures from below the frame's header, which the dialog's
    // height holds too.
    constexpr float header = 41;
    return place_dialog(content, 448, header + devices_dialog_layout(*this, header).height);
}

void DevicesDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    const float body = body_size(theme);
    const float caption = caption_size(theme);
    const float x = rect.x;
    const float w = rect.width;
    // No footer divider: this dialog has no footer buttons.
    draw_dialog_frame(painter, theme, rect, words(model, "devices-title"), corner.hovered, corner.pressed, false);
    // The same offset place used, so the rows drawn are the rows the height was measured for.
    const DevicesLayout layout = devices_dialog_layout(*this, rect.y + 41);
    const std::string in_use = words(model, "devices-in-use");
    for (std::size_t i = 0; i < 3; ++i) {
        const devices_dialog::Section& section = devices_dialog::sections[i];
        // A divider 6 px above each title but the first separates the sections.
        if (i > 0) painter.fill_rect({x + 1, layout.title_y[i] - 6, w - 2, 1}, theme.border_subtle, 0);
        painter.draw_text(words(model, section.title), {x + 13, layout.title_y[i], w - 26, 22},
                          render::TextStyle::Display, theme.text_primary, body);
        // draw_wrapped_text returns the height it used; at 14 px a line, a result of 28 stores 2
        // lines. This frame was already laid out with the old count; only the next placement sees
        // the new one.
        const float drawn =
            widgets::draw_wrapped_text(painter, words(model, section.description), render::TextStyle::Ui,
                                       theme.text_tertiary, x + 13, layout.description_y[i], w - 26, 14, caption);
        description_lines[i] = drawn / 14;

        float row_y = layout.first_row_y[i];
        bool any = false;
        for (const studio::DeviceEntry& entry : devices) {
            if (entry.kind != i) continue;
            any = true;
            // In use: a solid accent dot. Otherwise a strong-border disc with a raised-surface
            // disc 1 px inside it, leaving a ring.
            if (entry.current) {
                painter.fill_rect({x + 15, row_y + 9, 8, 8}, theme.accent, 4);
            } else {
                painter.fill_rect({x + 15, row_y + 9, 8, 8}, theme.border_strong, 4);
                painter.fill_rect({x + 16, row_y + 10, 6, 6}, theme.surface_raised, 3);
            }
            // The right-hand text is the in-use word for a current device and its channel text
            // otherwise.
            const std::string& right_text = entry.current ? in_use : entry.channels;
            // Rounded up so the right-aligned text sits 13 px from the edge without being cut, and
            // the name box can shrink by exactly this width.
            const float dw =
                std::ceil(render::text::measure(painter, right_text, render::TextStyle::Ui, caption).width);
            painter.draw_text(right_text, {x + w - 13 - dw, row_y, dw + 1, devices_dialog::row_height},
                              render::TextStyle::Ui, entry.current ? theme.accent : theme.text_tertiary, caption);
            {
                // The clip keeps the name inside the row's width, while the name's own box also
                // stops 12 px before the right-hand text.
                render::ClipScope clip(painter, {x + 31, row_y, w - 44, devices_dialog::row_height});
                painter.draw_text(entry.name, {x + 31, row_y, w - 44 - dw - 12, devices_dialog::row_height},
                                  render::TextStyle::Ui, theme.text_primary, body);
            }
            row_y += devices_dialog::row_height;
        }
        // The empty text takes the row slot the layout reserved with its minimum of one row.
        if (!any)
            painter.draw_text(words(model, section.empty), {x + 13, row_y, w - 26, devices_dialog::row_height},
                              render::TextStyle::Ui, theme.text_tertiary, body);
    }
}

// A completed click on the corner closes; otherwise only a press that starts outside the dialog
// closes it, and every other event is ignored.
void DevicesDialog::pointer(const views::ViewModel&, const views::PointerEvent& event, render::Rect rect,
                            views::Actions& actions) {
    if (widgets::button_pointer(corner, event, close_corner(rect))) {
        close_dialog(actions);
        return;
    }
    if (event.kind == views::PointerKind::Press && !render::Rect::contains(rect, event.x, event.y))
        close_dialog(actions);
}

// Returns true for every key; only Escape acts.
bool DevicesDialog::key(const views::ViewModel&, const views::KeyEvent& event, views::Actions& actions) {
    if (event.key == views::Key::Escape) close_dialog(actions);
    return true;
}

// The hand shows only over the close corner; elsewhere the help keeps its default pointer.
views::HoverHelp DevicesDialog::hover_help(const views::ViewModel&, render::Rect rect, float x, float y) {
    views::HoverHelp help;
    if (render::Rect::contains(close_corner(rect), x, y)) help.pointer = views::PointerShape::Hand;
    return help;
}

}  // namespace morvalet::dialogs
