/*
 * Builds the status bar as a flat list of fills, icons and texts, then paints that list in order.
 * collect lays parts out right to left from a cursor 30 px inside the right edge: sound, last
 * edit, jobs, divergences, announcement, MIDI input and musical typing. The hint line on the left
 * gets whatever room remains. While laying out, collect writes each hit area's rect and drawn
 * flag, which pointer and hover_help read later, so an area only reacts after a draw has placed
 * it. A text shortened to fit keeps its whole form for the hover help.
 */
#include "views/status_bar.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "localization/localizer.hpp"
#include "model/records.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/names.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/processes_view_data.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::views {
namespace {

using namespace status_bar;
using localization::format_message;
using Hint = std::pair<std::string_view, std::string_view>;

// One decimal, without a trailing ".0".
std::string one_decimal(double value) {
    // The format rounds to one decimal, so 48.0 becomes "48" while 44.1 stays "44.1".
    std::string text = fmt::format("{:.1f}", value);
    if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

// Scales the alpha, keeping any transparency the colour already had.
render::Color faded(render::Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Places parts from the right group's cursor leftwards.
struct Row {
    const render::Painter& painter;
    const render::Theme& theme;
    float top;     // of the content band
    float height;  // of the content band
    // The x where the next part's right edge goes. Each part subtracts its own width, so parts are
    // added right to left.
    float cursor;
    // The list shared with collect. Parts append to it, and hover fills are inserted into it.
    std::vector<Item>& items;

    // Returns the y that centres a part of the given size within the content band.
    float centred(float size) const { return top + (height - size) / 2; }
    float width_of(std::string_view text, render::TextStyle style) const {
        return render::text::measure(painter, text, style, theme.text_caption).width;
    }
    render::Rect text(std::string text, render::Color color, render::TextStyle style = render::TextStyle::Ui,
                      float limit = 1e9f) {
        // Caps the width at `limit`, whose default is in effect no cap. The text rect spans the
        // full band height.
        float w = std::min(width_of(text, style), limit);
        render::Rect r{cursor - w, top, w, height};
        items.push_back(TextItem{std::move(text), r, color, style, false});
        cursor -= w;
        return r;
    }
    render::Rect icon(const render::Icon& icon, render::Color color) {
        // Icons are 12 px squares, centred vertically.
        render::Rect r{cursor - 12, centred(12), 12, 12};
        items.push_back(IconItem{&icon, r, color});
        cursor -= 12;
        return r;
    }
    void gap(float g) { cursor -= g; }
    // A 16 × 16 close button at the cursor.
    render::Rect close_button(const StatusHitArea& area) {
        // The hover fill is pushed before the icon so it paints beneath it. The icon sits 2 px
        // inside the button.
        render::Rect r{cursor - 16, centred(16), 16, 16};
        if (area.hovered) items.push_back(FillItem{r, theme.surface_hover, theme.radius_control});
        items.push_back(IconItem{&render::icons::close, {r.x + 2, r.y + 2, 12, 12},
                                 area.hovered ? theme.text_primary : theme.text_tertiary});
        cursor -= 16;
        return r;
    }
    void bar(float width, float fill) {
        // Draws a 2 px track, then an accent fill from its left in proportion to `fill`. For
        // example, a width of 48 at 0.25 fills 12 px.
        render::Rect r{cursor - width, centred(2), width, 2};
        items.push_back(FillItem{r, theme.surface_active, 1});
        if (fill > 0) items.push_back(FillItem{{r.x, r.y, width * fill, 2}, theme.accent, 1});
        cursor -= width;
    }
    void dot(render::Color color) {
        // A 6 px square with radius 3, which makes a round dot.
        items.push_back(FillItem{{cursor - 6, centred(6), 6, 6}, color, 3});
        cursor -= 6;
    }
    // The hover rectangle behind a group, inserted under its parts.
    void hover_behind(std::size_t first_item, float right, float y) {
        // Runs after the group's parts are placed, so the cursor is the group's left edge. The
        // fill spans from there to `right`, and inserting it at first_item paints it before the
        // parts.
        render::Rect r{cursor, y + 3, right - cursor, 18};
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(first_item),
                     FillItem{r, theme.surface_hover, theme.radius_control});
    }
};

bool running(const studio::ProcessLine& line) {
    return std::holds_alternative<studio::ProcessLine::Running>(line.state);
}
bool failed(const studio::ProcessLine& line) {
    return std::holds_alternative<studio::ProcessLine::Failed>(line.state);
}
// Non-finite progress counts as 0, and finite progress is clamped to 0 … 1.
float clamped(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f; }
// Rounds to whole percent: 0.456 gives "46%".
std::string percent(float p) { return fmt::format("{}%", static_cast<int>(std::lround(100 * clamped(p)))); }

// Picks the left line by priority: selected notes, then one selected clip, then several clips,
// then a selected track, then the default hints.
std::string left_text(const ViewModel& model) {
    const localization::Localizer& loc = *model.localizer;
    const studio::Selection& s = model.selection;
    if (!s.notes.empty()) {
        const Hint hints[] = {{"note.quantize", "hint-quantize"}, {"edit.delete", "hint-delete"}};
        return status_bar::hint_line(model, loc, format_message(loc, "notes-selected", {{"count", s.notes.size()}}),
                                     hints);
    }
    // A single selected clip that is not in the project falls through to the later cases.
    if (s.clips.size() == 1 && model.project) {
        auto clip = model.project->clips.find(*s.clips.begin());
        if (clip != model.project->clips.end()) {
            auto track = model.project->tracks.find(clip->second.track);
            // A clip whose track is gone gets an empty track name.
            std::string track_name = track != model.project->tracks.end() ? track->second.name : std::string();
            const Hint hints[] = {{"clip.duplicate", "hint-duplicate"}, {"clip.split", "hint-split"}};
            return status_bar::hint_line(
                model, loc,
                format_message(loc, "status-clip-on-track",
                               {{"clip", std::string_view(clip->second.name)}, {"track", std::string_view(track_name)}}),
                hints);
        }
    }
    if (s.clips.size() >= 2) {
        const Hint hints[] = {{"clip.duplicate", "hint-duplicate"}, {"edit.delete", "hint-delete"}};
        return status_bar::hint_line(model, loc, format_message(loc, "clips-selected", {{"count", s.clips.size()}}),
                                     hints);
    }
    if (!s.tracks.empty() && model.project) {
        // Only the first id in the track selection's order is looked up.
        auto track = model.project->tracks.find(*s.tracks.begin());
        if (track != model.project->tracks.end()) {
            const Hint hints[] = {{"view.palette", "hint-open-commands"}};
            return status_bar::hint_line(model, loc, track->second.name, hints);
        }
    }
    const Hint hints[] = {{"transport.toggle", "hint-play"}, {"view.palette", "hint-open-commands"}};
    std::string line = status_bar::hint_line(model, loc, "", hints);
    // When the hint line comes back empty, the every-command message stands in.
    return line.empty() ? format_message(loc, "status-every-command") : line;
}

}  // namespace

std::vector<Item> StatusBarView::collect(const ViewModel& model, const render::Painter& painter, render::Rect rect) {
    const render::Theme& theme = model.theme;
    const localization::Localizer& loc = *model.localizer;
    std::vector<Item> items;
    // Every area is cleared first, so an area not laid out this time ignores the pointer and gives
    // no help. This includes the early return for an unusable rect.
    for (StatusHitArea* area : {&browser, &inspector, &cancel_button, &jobs_area, &divergences_area,
                                &announcement_area, &announcement_close, &job_line, &left_line})
        area->drawn = false;
    // A text wider than its room ends in "…", and its hover help shows it.
    auto fitted = [&](std::string whole, float room, std::string& kept) {
        // `kept` receives the whole text only when it was shortened and is cleared otherwise. An
        // unshortened text therefore offers no hover help.
        std::string shown = widgets::fitted_text(painter, whole, render::TextStyle::Ui, theme.text_caption, room);
        kept = shown != whole ? std::move(whole) : std::string();
        return shown;
    };
    if (!rect.usable()) return items;
    // Built before the right-hand parts because its width sets the room a single job's label may
    // take.
    std::string hints = left_text(model);

    items.push_back(FillItem{rect, theme.surface_panel, 0});
    items.push_back(FillItem{{rect.x, rect.y, rect.width, 1}, theme.border_panel, 0});
    // The content band starts below the 1 px top border. The cursor starts 30 px in, which clears
    // the inspector button placed at right − 22.
    Row row{painter, theme, rect.y + 1, rect.height - 1, rect.right() - 30, items};

    // Panel buttons sit at fixed positions and never move the cursor. A hover or press fill takes
    // precedence over the open fill.
    auto panel_button = [&](StatusHitArea& area, float x, bool open, const render::Icon& icon) {
        render::Rect r{x, row.centred(18), 18, 18};
        if (area.hovered || area.pressed)
            items.push_back(FillItem{r, theme.surface_hover, theme.radius_control});
        else if (open)
            items.push_back(FillItem{r, theme.surface_active, theme.radius_control});
        items.push_back(IconItem{&icon, {r.x + 3, r.y + 3, 12, 12},
                                 area.hovered || open ? theme.text_primary : theme.text_tertiary});
        area.rect = r;
        area.drawn = true;
    };
    panel_button(browser, rect.x + 4, model.panels.browser_open, render::icons::panel_left);
    panel_button(inspector, rect.right() - 22, model.panels.inspector_open, render::icons::panel_right);

    // Sound.
    if (std::holds_alternative<studio::AudioState::Off>(model.audio.state)) {
        // Names the play shortcut in the message when one is bound.
        std::string key = shortcut_text(model, "transport.toggle");
        std::string text = key.empty() ? format_message(loc, "status-audio-off-no-key")
                                       : format_message(loc, "status-audio-off", {{"key", std::string_view(key)}});
        row.text(std::move(text), theme.text_tertiary);
        row.gap(4);
        row.icon(render::icons::volume_off, theme.text_tertiary);
        row.gap(12);
    } else if (const auto* run = std::get_if<studio::AudioState::Running>(&model.audio.state)) {
        // Running audio shows only with technical details on. It turns to the warning colour once
        // dropouts occur.
        if (model.panels.technical_details) {
            render::Color color = run->dropouts > 0 ? theme.warning : theme.text_secondary;
            row.text(status_bar::running_text(model), color, render::TextStyle::Mono);
            row.gap(4);
            row.icon(render::icons::volume, color);
            row.gap(12);
        }
    } else if (const auto* fail = std::get_if<studio::AudioState::Failed>(&model.audio.state)) {
        row.text(fail->text, theme.recording);
        row.gap(4);
        row.icon(render::icons::warning, theme.recording);
        row.gap(12);
    }

    if (model.last_edit) {
        row.text(format_message(loc, "status-last-edit", {{"edit", std::string_view(*model.last_edit)}}),
                 theme.text_tertiary);
        row.gap(12);
    }

    // Jobs.
    const std::vector<studio::ProcessLine>& lines = model.processes;
    if (lines.size() == 1) {
        const studio::ProcessLine& job = lines.front();
        // Within a single job, the cancel button is rightmost, then the percent and bar, then the
        // label and state icon.
        if (running(job) && job.cancellable) {
            cancel_button.rect = row.close_button(cancel_button);
            cancel_button.drawn = true;
            // Remembers which job the button cancels when a later release lands on it.
            cancel_job = job.id;
            row.gap(6);
        }
        if (running(job) && job.progress) {
            float p = clamped(*job.progress);
            // The percent sits right-aligned in a fixed 32 px box, so the bar stays put as the
            // digits change.
            render::Rect r{row.cursor - 32, row.top, 32, row.height};
            items.push_back(TextItem{percent(p), r, theme.text_secondary, render::TextStyle::Mono, true});
            row.cursor -= 32;
            row.gap(6);
            row.bar(48, p);
            row.gap(6);
        }
        // A job's label gets 224 px, or what the hints on the left leave of
        // the bar when that is more (less its state icon, 6 and 12 px
        // beside it and 12 px before the hints); a message of the studio's
        // own (the last status, a standing problem) is news the person
        // came to read, so it may take more of the bar from the hints.
        const float free = row.cursor - (rect.x + 30);
        const float hints_width = row.width_of(hints, render::TextStyle::Ui);
        // For example, with 600 px free and 200 px of hints the room is max(224, 370) = 370.
        float room = std::max(224.0f, free - hints_width - 30);
        // For a standing row in that case, 0.6 × 600 = 360 would not raise it, but with wider
        // hints it can.
        if (job.id >= studio::standing_row_ids) room = std::max(room, 0.6f * free);
        auto line = [&](std::string whole, render::Color color) {
            std::string shown = fitted(std::move(whole), room, job_line_whole);
            job_line.rect = row.text(std::move(shown), color);
            // The label counts as a hit area only when it was shortened, because it exists only
            // for the hover help.
            job_line.drawn = !job_line_whole.empty();
        };
        if (running(job)) {
            line(job.label, theme.text_tertiary);
            row.gap(6);
            row.icon(render::icons::spinner, theme.text_tertiary);
        } else if (const auto* f = std::get_if<studio::ProcessLine::Failed>(&job.state)) {
            // A failure appends its reason after a colon when there is one.
            line(f->reason.empty() ? job.label : job.label + ": " + f->reason, theme.recording);
            row.gap(6);
            row.icon(render::icons::warning, theme.recording);
        } else {
            // A job neither running nor failed shows a check when done and a close icon otherwise,
            // both faded to 60 %.
            bool done = std::holds_alternative<studio::ProcessLine::Done>(job.state);
            line(job.label, faded(theme.text_secondary, 0.6f));
            row.gap(6);
            row.icon(done ? render::icons::check : render::icons::close,
                     faded(done ? theme.accent : theme.text_tertiary, 0.6f));
        }
        row.gap(12);
    } else if (lines.size() >= 2) {
        std::size_t run_count = 0, fail_count = 0;
        float progress_sum = 0;
        for (const auto& line : lines) {
            if (running(line)) {
                ++run_count;
                // A running job without progress counts as half done. For example, one job at 0.2
                // and one unknown average to (0.2 + 0.5) / 2 = 0.35.
                progress_sum += line.progress ? clamped(*line.progress) : 0.5f;
            }
            if (failed(line)) ++fail_count;
        }
        std::string text = run_count > 0 ? format_message(loc, "process-running", {{"count", run_count}})
                                         : format_message(loc, "process-count", {{"count", lines.size()}});
        // Appends the failed count to either summary with a middle dot.
        if (fail_count > 0) text += " · " + format_message(loc, "process-failed", {{"count", fail_count}});
        // Records where the group starts in the list and on the row, so a hover fill can be slid
        // beneath it and the hit area can span it.
        std::size_t first = items.size();
        float right = row.cursor;
        if (run_count > 0) {
            row.gap(6);
            row.bar(40, clamped(progress_sum / static_cast<float>(run_count)));
            row.gap(6);
        }
        row.text(std::move(text), jobs_area.hovered ? theme.text_primary : theme.text_secondary);
        row.gap(6);
        row.dot(fail_count > 0 ? theme.recording : run_count > 0 ? theme.accent : theme.text_tertiary);
        if (jobs_area.hovered) row.hover_behind(first, right, rect.y);
        // The hit area covers the whole group whether or not it is hovered.
        jobs_area.rect = {row.cursor, rect.y + 3, right - row.cursor, 18};
        jobs_area.drawn = true;
        row.gap(12);
    }

    if (model.divergence_count > 0) {
        std::size_t first = items.size();
        float right = row.cursor;
        row.text(format_message(loc, "status-divergences", {{"count", model.divergence_count}}),
                 divergences_area.hovered ? theme.text_primary : theme.text_secondary);
        row.gap(6);
        row.dot(theme.warning);
        if (divergences_area.hovered) row.hover_behind(first, right, rect.y);
        divergences_area.rect = {row.cursor, rect.y + 3, right - row.cursor, 18};
        divergences_area.drawn = true;
        row.gap(12);
    }

    if (model.announcement) {
        const studio::AnnouncementLine& line = *model.announcement;
        // The close button sits right of the announcement and outside its hit area, so the two
        // clicks stay separate.
        announcement_close.rect = row.close_button(announcement_close);
        announcement_close.drawn = true;
        row.gap(6);
        std::size_t first = items.size();
        float right = row.cursor;
        // Only a clickable announcement lights up on hover.
        bool lit = announcement_area.hovered && line.clickable;
        row.text(line.text, lit ? theme.text_primary : theme.text_secondary);
        row.gap(6);
        // Level 1 takes the warning colour, and any other level takes the accent.
        row.dot(line.level == 1 ? theme.warning : theme.accent);
        if (lit) row.hover_behind(first, right, rect.y);
        announcement_area.rect = {row.cursor, rect.y + 3, right - row.cursor, 18};
        announcement_area.drawn = true;
        row.gap(12);
    }

    if (model.midi_inputs.listed && !model.midi_inputs.names.empty()) {
        // Shows only the first listed input's name.
        row.text(model.midi_inputs.names.front(), theme.text_tertiary);
        row.gap(4);
        row.icon(render::icons::piano, theme.text_tertiary);
        row.gap(8);
    }

    if (model.panels.musical_typing) {
        std::string key = shortcut_text(model, "note-input.toggle");
        std::string text = key.empty() ? format_message(loc, "status-musical-typing")
                                       : format_message(loc, "status-musical-typing-key",
                                                        {{"key", std::string_view(key)}});
        std::size_t first = items.size();
        // This gap before text_right gives the pill 6 px of padding right of the text.
        row.gap(6);
        float text_right = row.cursor;
        row.text(std::move(text), theme.text_primary);
        row.gap(4);
        row.icon(render::icons::keyboard, theme.text_primary);
        // The pill runs from 6 px left of the icon to 6 px right of the text and is inserted under
        // both.
        render::Rect pill{row.cursor - 6, row.centred(16), text_right + 6 - (row.cursor - 6), 16};
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(first), FillItem{pill, theme.accent_muted, 3});
        row.gap(6);
        row.gap(12);
    }

    float left = rect.x + 30;
    // The hints get everything from 30 px in to wherever the right-hand parts ended, with zero
    // width if those parts overran.
    const render::Rect left_box{left, row.top, std::max(row.cursor - left, 0.0f), row.height};
    std::string shown_hints = fitted(std::move(hints), left_box.width, left_line_whole);
    left_line.rect = left_box;
    left_line.drawn = !left_line_whole.empty();
    items.push_back(TextItem{std::move(shown_hints), left_box, theme.text_secondary, render::TextStyle::Ui, false});
    return items;
}

void StatusBarView::draw(const ViewModel& model, render::Painter& painter, render::Rect rect) {
    const float size = model.theme.text_caption;
    // Paints in list order, so inserted hover fills and the pill land under their groups.
    for (const Item& item : collect(model, painter, rect)) {
        if (const auto* fill = std::get_if<FillItem>(&item)) {
            painter.fill_rect(fill->rect, fill->color, fill->radius);
        } else if (const auto* icon = std::get_if<IconItem>(&item)) {
            painter.draw_icon(*icon->icon, icon->rect, icon->color);
        } else if (const auto* text = std::get_if<TextItem>(&item)) {
            // Skips a text with an unusable box or nothing to show.
            if (!text->rect.usable() || text->text.empty()) continue;
            // Cut, not shortened: the text is clipped to its box.
            render::ClipScope clip(painter, text->rect);
            render::Rect r = text->rect;
            if (text->right_align) {
                float w = render::text::measure(painter, text->text, text->style, size).width;
                // A right-aligned text gets a box one pixel wider than its measured width, ending
                // at the box's right.
                r = {r.right() - w, r.y, w + 1, r.height};
            }
            painter.draw_text(text->text, r, text->style, text->color, size);
        }
    }
}

void StatusBarView::pointer(const ViewModel& model, const PointerEvent& event, render::Rect, Actions& actions) {
    // Acts only on areas drawn last time. A move or press sets the hover, and a press inside arms
    // the area. A release clicks only when the press was armed and the release lands inside, and
    // it disarms the area either way.
    auto act = [&](StatusHitArea& area) {
        if (!area.drawn) return false;
        bool inside = render::Rect::contains(area.rect, event.x, event.y);
        switch (event.kind) {
        case PointerKind::Move: area.hovered = inside; return false;
        case PointerKind::Press:
            area.hovered = inside;
            area.pressed = inside;
            return false;
        case PointerKind::Release: {
            bool clicked = area.pressed && inside;
            area.pressed = false;
            return clicked;
        }
        case PointerKind::Leave: area.hovered = false; return false;
        default: return false;
        }
    };
    // A leave clears hover on every area, including ones not drawn, which act would otherwise
    // skip.
    if (event.kind == PointerKind::Leave)
        for (StatusHitArea* area : {&browser, &inspector, &cancel_button, &jobs_area, &divergences_area,
                                    &announcement_area, &announcement_close})
            area->hovered = false;

    if (act(browser)) actions.push_back(Action{Action::Command{"view.browser"}});
    if (act(inspector)) actions.push_back(Action{Action::Command{"view.inspector"}});
    if (act(cancel_button))
        actions.push_back(Action{Action::CommandWithArgument{
            "process.cancel", studio::CommandArgument{studio::CommandArgument::Process{cancel_job}}}});
    if (act(jobs_area)) {
        const localization::Localizer& loc = *model.localizer;
        studio::PopupMenu menu;
        menu.anchor = jobs_area.rect;
        // Lists the jobs from last to first, each with its percent or failure reason. A running
        // cancellable job gets a second entry that cancels it.
        for (auto it = model.processes.rbegin(); it != model.processes.rend(); ++it) {
            studio::MenuEntry entry;
            entry.label = it->label;
            if (running(*it) && it->progress) entry.label += " · " + percent(*it->progress);
            if (const auto* f = std::get_if<studio::ProcessLine::Failed>(&it->state); f && !f->reason.empty())
                entry.label += ": " + f->reason;
            menu.entries.push_back(std::move(entry));
            if (running(*it) && it->cancellable) {
                studio::MenuEntry stop;
                stop.label = format_message(loc, "process-cancel") + ": " + it->label;
                stop.action = Action{Action::CommandWithArgument{
                    "process.cancel", studio::CommandArgument{studio::CommandArgument::Process{it->id}}}};
                menu.entries.push_back(std::move(stop));
            }
        }
        actions.push_back(Action{Action::Menu{std::move(menu)}});
    }
    if (act(divergences_area)) actions.push_back(Action{Action::Overlay{studio::OverlayRequest::divergences()}});
    // act runs before the clickable check, so the area's pressed state is cleared even for an
    // announcement that cannot be clicked.
    if (act(announcement_area) && model.announcement && model.announcement->clickable)
        actions.push_back(Action{Action::Announcement{studio::AnnouncementChoice{false}}});
    if (act(announcement_close)) actions.push_back(Action{Action::Announcement{studio::AnnouncementChoice{true}}});
}

HoverHelp StatusBarView::hover_help(const ViewModel& model, render::Rect, float x, float y) {
    const localization::Localizer& loc = *model.localizer;
    const std::string anchor = "getting-started#status-bar";
    // Areas are checked in a fixed order, and the first drawn area under the pointer supplies the
    // help.
    auto over = [&](const StatusHitArea& area) { return area.drawn && render::Rect::contains(area.rect, x, y); };
    auto help = [&](const StatusHitArea& area, std::string_view title, std::string_view command) {
        HoverHelp h;
        h.title = format_message(loc, title);
        // Adds shortcut keys only when a command is named and shortcut labels are available.
        if (!command.empty() && model.shortcut_labels) h.keys = model.shortcut_labels->keys_for(command);
        h.manual_anchor = anchor;
        h.anchor = area.rect;
        h.pointer = PointerShape::Hand;
        return h;
    };
    if (over(browser)) return help(browser, "command-view-browser", "view.browser");
    if (over(inspector)) return help(inspector, "command-view-inspector", "view.inspector");
    if (over(cancel_button)) return help(cancel_button, "process-cancel", "");
    if (over(jobs_area)) return help(jobs_area, "process-all", "");
    if (over(divergences_area)) {
        HoverHelp h = help(divergences_area, "divergences-title", "");
        h.description = format_message(loc, "divergences-description");
        return h;
    }
    // A shortened text shows whole.
    for (const auto& [area, whole] : {std::pair{&job_line, &job_line_whole}, std::pair{&left_line, &left_line_whole}})
        if (over(*area) && !whole->empty()) {
            HoverHelp h;
            h.title = *whole;
            h.anchor = area->rect;
            return h;
        }
    if (over(announcement_area) && model.announcement) {
        HoverHelp h;
        h.title = model.announcement->title;
        h.description = model.announcement->description;
        h.manual_anchor = model.announcement->manual_anchor;
        h.anchor = announcement_area.rect;
        return h;
    }
    // Anywhere else yields empty help.
    return {};
}

}  // namespace morvalet::views

namespace morvalet::status_bar {

std::string running_text(const ViewModel& model) {
    const auto* run = std::get_if<studio::AudioState::Running>(&model.audio.state);
    if (!run) return {};
    // A rate of 48000 gives "48 kHz", and 44100 gives "44.1 kHz".
    std::string text = views::one_decimal(run->sample_rate / 1000.0) + " kHz";
    // The latency needs a known buffer size and a positive rate, which rules out dividing by zero.
    // For example, 256 frames at 48000 Hz gives "256 · 5.3 ms".
    if (run->buffer_frames && run->sample_rate > 0)
        // The latency keeps its decimal ("10.0 ms"); only the rate drops a ".0".
        text += fmt::format(" · {} · {:.1f} ms", *run->buffer_frames,
                            static_cast<double>(*run->buffer_frames) / run->sample_rate * 1000);
    // Dropouts are appended only once at least one has happened.
    if (run->dropouts > 0)
        text += " · " + format_message(*model.localizer, "status-audio-dropouts", {{"count", run->dropouts}});
    return text;
}

}  // namespace morvalet::status_bar
