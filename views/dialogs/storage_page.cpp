/*
 * Lays out, draws and handles the storage page of the settings dialog: a total, a usage bar split
 * into projects, instruments and everything else, a legend, and then one row per kind of kept
 * data. Sizes are summed with saturation and shown in decimal units. lay_out_storage places rows
 * from each row's line count, which draw_storage_page writes back from the wrapped description, so
 * a layout follows the wrapping of the previous draw. The clear button's rectangle comes from one
 * helper shared by drawing, pointer handling and hover help, so all three agree on where it is. A
 * clear pushes a settings change and zeroes the row's size at once.
 */
#include "views/dialogs/storage_page.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "render/icons.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/settings_actions.hpp"
#include "views/dialogs/settings_widgets.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

namespace storage_page {

struct KindTexts {
    std::string_view name;
    std::string_view description;
    const render::Icon* icon;
};

// The strings are message ids for message_text, not texts to be shown.
KindTexts texts_of(studio::KeptDataKind kind) {
    switch (kind) {
        case studio::KeptDataKind::Projects:
            return {"storage-projects", "storage-projects-description", &render::icons::folder};
        case studio::KeptDataKind::Journal:
            return {"storage-journal", "storage-journal-description", &render::icons::scroll_text};
        case studio::KeptDataKind::CrashReports:
            return {"storage-crash-reports", "storage-crash-reports-description", &render::icons::warning};
        case studio::KeptDataKind::Prepared:
            return {"storage-prepared", "storage-prepared-description", &render::icons::audio_waveform};
        case studio::KeptDataKind::Analysis:
            return {"storage-listening", "storage-listening-description", &render::icons::ear};
        case studio::KeptDataKind::PluginList:
            return {"storage-plugins", "storage-plugins-description", &render::icons::plug};
        case studio::KeptDataKind::Instruments:
            return {"storage-instruments", "storage-instruments-description", &render::icons::library};
    }
    // Reached only for a value outside the listed kinds; it gives empty ids and the folder icon.
    return {"", "", &render::icons::folder};
}

// Projects and instruments never get a Clear button; every other kind does.
bool clearable(studio::KeptDataKind kind) {
    return kind != studio::KeptDataKind::Projects && kind != studio::KeptDataKind::Instruments;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    // Comparing b with max − a avoids the overflow itself: max − 1 plus 5 gives max instead of
    // wrapping to 3.
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// The three groups' colours: projects, instruments, everything else.
render::Color group_color(const render::Theme& theme, int group) {
    // The group numbers match UsageSegment::group and the legend's order.
    return group == 0 ? theme.accent : group == 1 ? theme.accent_muted : theme.border_strong;
}

// A 64-wide button flush with the right edge and 2 below the row's top, shared by draw, pointer
// and hover.
render::Rect clear_button(const SettingsLayout& layout, float y) { return {layout.right() - 64, y + 2, 64, 24}; }

}  // namespace storage_page

// Uses steps of 1000. Below 1000 bytes the count is exact; units stop at TB, so larger values stay
// in TB. For example, 4 500 000 becomes 4500 KB, then 4.5, shown as "4.5 MB".
std::string storage_size_text(std::uint64_t bytes) {
    if (bytes < 1000) return fmt::format("{} bytes", bytes);
    constexpr std::string_view units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1000;
    std::size_t unit = 0;
    while (value >= 1000 && unit + 1 < std::size(units)) {
        value /= 1000;
        ++unit;
    }
    // The form is chosen on the exact value; rounding, to even on a tie,
    // comes after.
    if (value < 10) return fmt::format("{:.1f} {}", std::nearbyint(value * 10) / 10, units[unit]);
    return fmt::format("{:.0f} {}", std::nearbyint(value), units[unit]);
}

StorageTotals storage_totals(std::span<const KeptRow> rows) {
    StorageTotals totals;
    for (const KeptRow& row : rows) {
        // Each row adds to exactly one group: projects, instruments or other.
        std::uint64_t* group = row.data.kind == studio::KeptDataKind::Projects      ? &totals.projects
                               : row.data.kind == studio::KeptDataKind::Instruments ? &totals.instruments
                                                                                    : &totals.other;
        *group = storage_page::saturating_add(*group, row.data.bytes);
    }
    totals.total =
        storage_page::saturating_add(storage_page::saturating_add(totals.projects, totals.instruments), totals.other);
    return totals;
}

// Splits the bar by each group's share of the total, computed in double. Every non-empty group
// gets at least 3 pixels, so a tiny group stays visible.
std::vector<UsageSegment> usage_segments(const StorageTotals& totals, float width) {
    std::vector<UsageSegment> segments;
    // The negated test also turns a NaN width away; an empty total gives no segments.
    if (!(width > 0) || totals.total == 0) return segments;
    const std::uint64_t groups[] = {totals.projects, totals.instruments, totals.other};
    float sum = 0;
    for (int g = 0; g < 3; ++g) {
        if (groups[g] == 0) continue;
        const auto share = static_cast<float>(static_cast<double>(width) * static_cast<double>(groups[g]) /
                                              static_cast<double>(totals.total));
        segments.push_back({g, std::max(share, 3.0f)});
        sum += segments.back().width;
    }
    // When the 3-pixel minimums overrun the width, only the widest segment gives up the excess. At
    // width 100 with 1000, 1 and 0 bytes, the shares 99.9 and 3 sum to 102.9, so the first segment
    // becomes 96.9.
    if (sum > width) {
        auto widest = std::ranges::max_element(segments, {}, &UsageSegment::width);
        widest->width = std::max(widest->width - (sum - width), 0.0f);
    }
    return segments;
}

// Appends each row's top and returns the page's bottom, both measured from layout.top. Rows start
// at 76, and each takes 30 plus 14 per description line, with 12 between rows; the bottom is 8
// below the last description, or 72 with no rows. Two rows of 2 lines sit at 76 and 146, and the
// bottom is 212.
float lay_out_storage(const SettingsDialog& dialog, SettingsLayout& layout) {
    float y = 76;
    float bottom = 72;
    for (const KeptRow& row : dialog.kept) {
        layout.kept_rows.push_back(layout.top + y);
        const float r = layout.right();
        if (row.data.kind == studio::KeptDataKind::Projects) {
            // The Projects row alone gets the show and export-all rectangles, the same ones
            // draw_storage_page draws and storage_hover tests.
            layout.buttons[static_cast<std::size_t>(SettingsButton::storage_show)] =
                render::Rect{r - 168, layout.top + y + 2, 64, 24};
            layout.buttons[static_cast<std::size_t>(SettingsButton::storage_export_all)] =
                render::Rect{r - 96, layout.top + y + 2, 96, 24};
        }
        // row.lines is the count from the last draw, 0 before any draw.
        bottom = y + 30 + 14 * row.lines + 8;
        y += 30 + 14 * row.lines + 12;
    }
    return bottom;
}

void draw_storage_page(SettingsDialog& dialog, const views::ViewModel& model, render::Painter& painter,
                       const SettingsLayout& layout) {
    const render::Theme& theme = model.theme;
    const auto words = [&](std::string_view id) { return message_text(model.localizer, id); };
    const float left = layout.left;
    const float width = layout.width;
    const float top = layout.top;
    const StorageTotals totals = storage_totals(dialog.kept);

    const std::string total = storage_size_text(totals.total);
    draw_section_title(painter, theme, {left, top, width, 20},
                       message_text(model.localizer, "storage-total", {{"size", total}}));

    // An 8-high rounded track; the segments are clipped to it so that square joins cannot spill
    // past its rounded ends.
    const render::Rect bar{left, top + 24, width, 8};
    painter.fill_rect(bar, theme.surface_active, 4);
    const auto segments = usage_segments(totals, width);
    {
        render::ClipScope clip(painter, bar);
        float x = left;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const UsageSegment& segment = segments[i];
            const render::Color color = storage_page::group_color(theme, segment.group);
            painter.fill_rect({x, bar.y, segment.width, bar.height}, color, 0);
            // The bar's ends stay round.
            const float end = std::min(segment.width, 8.0f);
            if (i == 0) painter.fill_rect({x, bar.y, end, bar.height}, color, 4);
            if (i + 1 == segments.size()) painter.fill_rect({x + segment.width - end, bar.y, end, bar.height}, color, 4);
            x += segment.width;
        }
    }

    // The legend always shows all three groups, zero sizes included, in group_color's order.
    const std::pair<std::string_view, std::uint64_t> legend[] = {
        {"storage-projects", totals.projects}, {"storage-instruments", totals.instruments}, {"storage-other", totals.other}};
    float x = left;
    for (int g = 0; g < 3; ++g) {
        const float y = top + 40;
        painter.fill_rect({x, y + 5, 8, 8}, storage_page::group_color(theme, g), 2);
        x += 14;
        const std::string name = words(legend[g].first);
        const float name_width = render::text::measure(painter, name, render::TextStyle::Ui, theme.text_caption).width;
        painter.draw_text(name, {x, y, name_width + 1, 18}, render::TextStyle::Ui, theme.text_secondary,
                          theme.text_caption);
        x += name_width + 6;
        const std::string size = storage_size_text(legend[g].second);
        const float size_width = render::text::measure(painter, size, render::TextStyle::Mono, theme.text_caption).width;
        painter.draw_text(size, {x, y, size_width + 1, 18}, render::TextStyle::Mono, theme.text_tertiary,
                          theme.text_caption);
        x += size_width + 20;
    }

    const float right = layout.right();
    // Both sizes bound the loop, since kept_rows comes from a layout that may hold fewer rows than
    // kept.
    for (std::size_t i = 0; i < dialog.kept.size() && i < layout.kept_rows.size(); ++i) {
        KeptRow& row = dialog.kept[i];
        const float y = layout.kept_rows[i];
        const auto texts = storage_page::texts_of(row.data.kind);
        painter.fill_rect({left, y - 6, width, 1}, theme.border_subtle, 0);
        painter.draw_icon(*texts.icon, {left, y + 7, 14, 14}, theme.text_secondary);
        draw_section_title(painter, theme, {left + 24, y, std::max(width - 24, 0.0f), 28}, words(texts.name));
        // The size is right-aligned in front of the buttons: 76 clears the 64-wide Clear button,
        // and 180 clears the show button that starts at right − 168.
        const float limit = storage_page::clearable(row.data.kind)                  ? right - 76
                            : row.data.kind == studio::KeptDataKind::Projects ? right - 180
                                                                                    : right;
        const std::string size = storage_size_text(row.data.bytes);
        const float size_width = render::text::measure(painter, size, render::TextStyle::Mono, theme.text_body).width;
        painter.draw_text(size, {limit - size_width, y, size_width + 1, 28}, render::TextStyle::Mono,
                          theme.text_secondary, theme.text_body);
        if (storage_page::clearable(row.data.kind)) {
            // The last flag is bytes != 0, the same condition storage_pointer uses before the
            // button can be hit.
            draw_dialog_button(painter, theme, storage_page::clear_button(layout, y), words("storage-clear"),
                               row.clear.hovered, row.clear.pressed, true, row.data.bytes != 0);
        } else if (row.data.kind == studio::KeptDataKind::Projects) {
            const auto& show = dialog.buttons[static_cast<std::size_t>(SettingsButton::storage_show)];
            const auto& all = dialog.buttons[static_cast<std::size_t>(SettingsButton::storage_export_all)];
            draw_dialog_button(painter, theme, {right - 168, y + 2, 64, 24}, words("storage-projects-show"),
                               show.hovered, show.pressed, false, true);
            draw_dialog_button(painter, theme, {right - 96, y + 2, 96, 24}, words("storage-projects-export-all"),
                               all.hovered, all.pressed, true, true);
        }
        const std::string place = row.data.place.value_or("");
        // The returned line count is kept for lay_out_storage's next pass.
        row.lines = draw_description(painter, theme,
                                     message_text(model.localizer, texts.description, {{"place", place}}), left + 24,
                                     y + 30, std::max(width - 24, 0.0f), theme.text_tertiary);
    }
}

void storage_pointer(SettingsDialog& dialog, const views::PointerEvent& event, const SettingsLayout& layout,
                     views::Actions& actions) {
    for (std::size_t i = 0; i < dialog.kept.size() && i < layout.kept_rows.size(); ++i) {
        KeptRow& row = dialog.kept[i];
        const bool enabled = storage_page::clearable(row.data.kind) && row.data.bytes != 0;
        // A row without a usable Clear button gets an empty rectangle, so its button state still
        // sees the event.
        const render::Rect button = enabled ? storage_page::clear_button(layout, layout.kept_rows[i]) : render::Rect{};
        if (!widgets::button_pointer(row.clear, event, button)) continue;
        // The kind travels as its byte value in the change.
        push_change(actions, SettingChangeKind::clear_kept_data, static_cast<std::uint8_t>(row.data.kind));
        // Shown as cleared at once; the dialog does not measure again.
        row.data.bytes = 0;
    }
}

views::HoverHelp storage_hover(const SettingsDialog& dialog, const views::ViewModel& model,
                               const SettingsLayout& layout, float x, float y) {
    views::HoverHelp help;
    // The rectangles are optional and hold a value only when the layout had a Projects row.
    const auto described = [&](SettingsButton which, std::string_view title, std::string_view description) {
        const auto& rect = layout.buttons[static_cast<std::size_t>(which)];
        if (!rect || !render::Rect::contains(*rect, x, y)) return false;
        help.title = message_text(model.localizer, title);
        help.description = message_text(model.localizer, description);
        help.manual_anchor = "getting-started#projects";
        help.anchor = *rect;
        help.pointer = views::PointerShape::Hand;
        return true;
    };
    // The show button is tested first, and the first hit supplies the whole help.
    if (described(SettingsButton::storage_show, "storage-projects-show", "storage-projects-show-description") ||
        described(SettingsButton::storage_export_all, "storage-projects-export-all",
                  "storage-projects-export-all-description"))
        return help;
    // Over an enabled Clear button only the pointer shape changes, and no title is given.
    for (std::size_t i = 0; i < dialog.kept.size() && i < layout.kept_rows.size(); ++i) {
        const KeptRow& row = dialog.kept[i];
        if (storage_page::clearable(row.data.kind) && row.data.bytes != 0 &&
            render::Rect::contains(storage_page::clear_button(layout, layout.kept_rows[i]), x, y))
            help.pointer = views::PointerShape::Hand;
    }
    return help;
}

}  // namespace morvalet::dialogs
