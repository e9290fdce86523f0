/*
 * Runs the export dialog: four sections of two options, whose choices go packed into the argument
 * of the start command. After a start it follows the newest process line with an id above any seen
 * at that start, showing progress, a failure, or the finished label with its remark, and keeps the
 * last such line once it leaves the list. While the export is awaited or running the choices are
 * locked and close becomes a cancel. Draw measures the wrapped details, the remark and the button
 * labels and stores them, so place and the box methods lay out from the last drawn frame.
 */
#include "views/dialogs/export_dialog.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "model/records.hpp"
#include "model/tempo_map.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "units/note_value.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/view_model/action.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::dialogs {

namespace export_dialog {

struct Option {
    std::string_view title;
    std::string_view detail;  // empty: the range's span
};

struct Section {
    std::string_view heading;
    Option options[2];
};

// A section's index is its slot k in chosen, and its two options fill detail_lines 2k and 2k + 1;
// draw works out the range section's details from the song instead of looking them up.
constexpr Section sections[] = {
    {"export-range", {{"export-whole-song", ""}, {"export-loop", ""}}},
    {"export-format", {{"export-24-bit", "export-24-bit-detail"}, {"export-32-bit-float", "export-32-bit-float-detail"}}},
    {"export-loudness", {{"export-as-it-is", "export-as-it-is-detail"}, {"export-streaming", "export-streaming-detail"}}},
    {"export-files", {{"export-mix-only", "export-mix-only-detail"}, {"export-stems", "export-stems-detail"}}},
};

// No line counts as neither running nor done.
bool running(const std::optional<studio::ProcessLine>& line) {
    return line && std::holds_alternative<studio::ProcessLine::Running>(line->state);
}

bool done(const std::optional<studio::ProcessLine>& line) {
    return line && std::holds_alternative<studio::ProcessLine::Done>(line->state);
}

std::string position_text(double beats, double beat_length, std::uint64_t beats_per_bar) {
    // Counts time-signature beats, taking non-finite and negative input as 0; with beat length 1
    // and 4 beats a bar, 9.5 gives bar 3, beat 2, tick 480, and 0 gives bar 1, beat 1, tick 0.
    const double t = std::isfinite(beats) ? std::max(beats / beat_length, 0.0) : 0.0;
    const double b = std::floor(t);
    // Positions past what a whole number holds read as the last one.
    const auto whole = b < 9.0e18 ? static_cast<std::uint64_t>(b) : std::uint64_t{9'000'000'000'000'000'000u};
    const std::uint64_t bar = whole / beats_per_bar + 1;
    const std::uint64_t beat = whole % beats_per_bar + 1;
    // 960 ticks a beat; the cap keeps rounding from reaching 960.
    const auto tick = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::floor((t - b) * 960)), 959);
    return fmt::format("{:03}.{}.{:03}", bar, beat, tick);
}

std::string length_text(double seconds) {
    // An infinite length gives no text.
    if (std::isinf(seconds)) return {};
    // Rounded to tenths first, so that 59.96 s reads 1 min 0 s and the
    // remainder carries no float noise.
    const double tenths = std::round(seconds * 10);
    // 12.34 s is 123 tenths and reads 12.3 s; 75.04 s is 750 tenths, 1 minute and a rest of 150
    // tenths, so it shows whole seconds, 1 min 15 s.
    if (tenths < 600) return fmt::format("{:.1f} s", tenths / 10);
    const double minutes = std::floor(tenths / 600);
    const double rest = tenths - minutes * 600;
    if (std::fmod(rest, 10) == 0) return fmt::format("{} min {} s", minutes, rest / 10);
    return fmt::format("{} min {:.1f} s", minutes, rest / 10);
}

}  // namespace export_dialog

std::string export_span_text(const views::ViewModel& model, const model::ProjectRecord& song, units::Rational from,
                             units::Rational to) {
    // Length of a time-signature beat in the units to_beats returns: a divisor of 4 gives 1, of 8
    // gives 0.5.
    const double beat_length = 4.0 / static_cast<double>(units::note_value_divisor(song.time_signature.beat_unit));
    // At least one beat a bar, so position_text never divides by zero.
    const std::uint64_t beats_per_bar = std::max<std::uint64_t>(1, song.time_signature.beats_per_bar);
    const double a = rational::to_beats(from);
    const double e = rational::to_beats(to);
    double seconds = tempo_map::seconds_at_beat(song.tempo_map, e).seconds -
                     tempo_map::seconds_at_beat(song.tempo_map, a).seconds;
    // A negative span or NaN becomes 0; an infinite one passes on to length_text, which shows
    // nothing.
    if (!(seconds >= 0)) seconds = std::isnan(seconds) ? 0 : std::max(seconds, 0.0);
    const std::string start = export_dialog::position_text(a, beat_length, beats_per_bar);
    const std::string end = export_dialog::position_text(e, beat_length, beats_per_bar);
    const std::string length = export_dialog::length_text(seconds);
    return words(model, "export-span", {{"from", start}, {"to", end}, {"length", length}});
}

namespace export_dialog {

// A row of one detail line is 44 high; each more line adds 14.
float more_lines(std::uint8_t lines) { return 14 * static_cast<float>(std::max<int>(lines, 1) - 1); }

}  // namespace export_dialog

render::Rect ExportDialog::place(render::Rect content) {
    // Grows with the extra detail and remark lines stored by the last draw; with single lines and
    // no remark it is 616 before a start and 653 after, the extra room holding the status.
    float grown = 0;
    for (std::uint8_t lines : detail_lines) grown += export_dialog::more_lines(lines);
    // A remark goes under the finished export's line, one line gap above it.
    if (started && remark_lines > 0) grown += 14 * static_cast<float>(remark_lines) + 4;
    return place_dialog(content, 448, (started ? 653 : 616) + grown);
}

float ExportDialog::section_top(render::Rect dialog, std::size_t section) const {
    // The first option row lies 73 px below the top, its heading 20 above; each section takes 130
    // plus its options' extra lines, so with single lines section 2 starts at y + 333.
    float top = dialog.y + 73;
    for (std::size_t k = 0; k < section && k < 4; ++k)
        top += 130 + export_dialog::more_lines(detail_lines[2 * k]) + export_dialog::more_lines(detail_lines[2 * k + 1]);
    return top;
}

// Sits 110 below the last section's top plus its extra lines, which is 16 px under its second
// option.
float ExportDialog::status_top(render::Rect dialog) const { return section_top(dialog, 4) - 130 + 110; }

render::Rect ExportDialog::option_box(render::Rect dialog, std::size_t section, std::size_t option) const {
    // Out-of-range indices give a default rectangle.
    if (section > 3 || option > 1) return {};
    const float first = 44 + export_dialog::more_lines(detail_lines[2 * section]);
    // The second option starts 6 px under the first, however many lines the first has.
    const float top = section_top(dialog, section) + (option == 1 ? first + 6 : 0);
    return {dialog.x + 13, top, std::max(dialog.width - 26, 0.0f),
            44 + export_dialog::more_lines(detail_lines[2 * section + option])};
}

render::Rect ExportDialog::start_box(render::Rect dialog) const {
    // Both buttons sit 37 px above the bottom, close 8 px left of start, at the widths measured in
    // the last draw.
    return {dialog.right() - 13 - start_width, dialog.bottom() - 37, start_width, 28};
}

render::Rect ExportDialog::close_box(render::Rect dialog) const {
    return {dialog.right() - 13 - start_width - 8 - close_width, dialog.bottom() - 37, close_width, 28};
}

std::optional<studio::ProcessLine> ExportDialog::newest_line(const views::ViewModel& model) const {
    // Walks from the end of the list and returns the last line whose id passes seen_export, or
    // simply the last line if no id was seen at the start.
    if (!started || !lines) return std::nullopt;
    const std::vector<studio::ProcessLine> listed = lines(model);
    for (auto it = listed.rbegin(); it != listed.rend(); ++it)
        if (!seen_export || it->id > *seen_export) return *it;
    return std::nullopt;
}

std::optional<studio::ProcessLine> ExportDialog::current_line(const views::ViewModel& model) const {
    if (!started) return std::nullopt;
    // kept_line holds the last newest line, so the status stays once its line leaves the list.
    if (auto line = newest_line(model)) return line;
    return kept_line;
}

bool ExportDialog::ask_ended(const views::ViewModel& model) const {
    // The model's unstarted count passing the count taken at start means the ask ended without an
    // export starting.
    return started && model.export_asks.unstarted > asks_seen;
}

bool ExportDialog::locked(const views::ViewModel& model) const {
    if (!started) return false;
    const auto line = current_line(model);
    // Without a line it is locked until the ask ends; with one, only while it runs, so a done or
    // failed export frees the choices.
    if (!line) return !ask_ended(model);
    return export_dialog::running(line);
}

std::uint32_t ExportDialog::choices() const {
    // Choice k goes in byte k; chosen {1, 0, 1, 1} packs to 0x01010001.
    return std::uint32_t{chosen[0]} | std::uint32_t{chosen[1]} << 8 | std::uint32_t{chosen[2]} << 16 |
           std::uint32_t{chosen[3]} << 24;
}

void ExportDialog::refresh_line(const views::ViewModel& model) {
    // Called first in draw, pointer and key, so current_line is up to date for what follows.
    if (auto line = newest_line(model)) kept_line = std::move(line);
}

void ExportDialog::start(const views::ViewModel& model, views::Actions& actions) {
    // Ignored while locked, so Enter or a click cannot start a second export.
    if (locked(model)) return;
    const auto line = current_line(model);
    // Only lines with a higher id than this one count as the new export's.
    if (line) seen_export = line->id;
    kept_line.reset();
    started = true;
    // Baseline for ask_ended.
    asks_seen = model.export_asks.unstarted;
    actions.push_back(studio::Action{studio::Action::CommandWithArgument{
        "project.export.start", studio::CommandArgument{studio::CommandArgument::ExportChoices{choices()}}}});
}

void ExportDialog::dismiss(const views::ViewModel& model, views::Actions& actions) {
    const auto line = current_line(model);
    // Cancels a running export by its process id before closing; a finished or failed one just
    // closes.
    if (export_dialog::running(line))
        actions.push_back(studio::Action{studio::Action::CommandWithArgument{
            "process.cancel", studio::CommandArgument{studio::CommandArgument::Process{line->id}}}});
    close_dialog(actions);
}

void ExportDialog::draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) {
    refresh_line(model);
    const render::Theme& theme = model.theme;
    const float body = body_size(theme);
    const float caption = caption_size(theme);
    const bool is_locked = locked(model);
    const auto line = current_line(model);
    draw_dialog_frame(painter, theme, rect, words(model, "export-title"), corner.hovered, corner.pressed, true);

    const float c = std::max(rect.width - 26, 0.0f);
    for (std::size_t k = 0; k < 4; ++k) {
        const export_dialog::Section& section = export_dialog::sections[k];
        const float yk = section_top(rect, k);
        painter.draw_text(words(model, section.heading), {rect.x + 13, yk - 20, c, 14}, render::TextStyle::Ui,
                          theme.text_tertiary, caption);
        for (std::size_t o = 0; o < 2; ++o) {
            const render::Rect row = option_box(rect, k, o);
            const bool is_chosen = chosen[k] == o;
            // Hover lights only unchosen rows, and none while locked.
            const bool lit = !is_chosen && !is_locked && hovered == std::pair{k, o};
            if (is_chosen) {
                painter.fill_rect(row, theme.surface_active, theme.radius_control);
                painter.fill_rect({row.x + 8, row.y + 10, 10, 10}, theme.accent, 5);
            } else {
                if (lit) painter.fill_rect(row, theme.surface_hover, theme.radius_control);
                painter.fill_rect({row.x + 8, row.y + 10, 10, 10}, theme.border_strong, 5);
                painter.fill_rect({row.x + 9, row.y + 11, 8, 8}, lit ? theme.surface_hover : theme.surface_raised, 4);
            }
            const float inner = std::max(c - 34, 0.0f);
            painter.draw_text(words(model, section.options[o].title), {row.x + 26, row.y + 6, inner, 18},
                              render::TextStyle::Ui, theme.text_primary, body);
            std::string detail;
            // The range details come from the song: the whole song runs from a default Rational to
            // the latest clip end, and the loop option spans the loop range; without a project
            // they stay empty.
            if (k == 0 && model.project) {
                const model::ProjectRecord& song = *model.project;
                if (o == 0) {
                    units::Rational end;
                    for (const auto& [id, clip] : song.clips) end = std::max(end, clip.end);
                    detail = words(model, "export-whole-song-detail",
                                   {{"span", export_span_text(model, song, units::Rational(), end)}});
                } else {
                    detail = export_span_text(model, song, song.loop_range.start, song.loop_range.end);
                }
            } else if (k > 0) {
                detail = words(model, section.options[o].detail);
            }
            // A long detail wraps inside its row, which grows for it.
            const float drawn = widgets::draw_wrapped_text(painter, detail,
                                                           k == 0 ? render::TextStyle::Mono : render::TextStyle::Ui,
                                                           theme.text_tertiary, row.x + 26, row.y + 24, inner, 14, caption);
            // Stored for place, section_top and option_box, so a detail that wraps differently
            // lays out right from the next frame; counts are held within 1 … 8.
            detail_lines[2 * k + o] = static_cast<std::uint8_t>(std::clamp(drawn / 14, 1.0f, 8.0f));
        }
    }

    const float s = status_top(rect);
    // Status order: an ask that ended without a line, a start still waiting for its line, then a
    // running line with its progress.
    if (!line && started && ask_ended(model)) {
        // A closed chooser or a refused export says nothing here; a failed
        // chooser says why.
        if (model.export_asks.failure)
            painter.draw_text(words(model, "status-file-chooser-failed", {{"reason", *model.export_asks.failure}}),
                              {rect.x + 13, s, c, 14}, render::TextStyle::Ui, theme.recording, caption);
    } else if (!line && started) {
        painter.draw_text(words(model, "export-starting"), {rect.x + 13, s, c, 14}, render::TextStyle::Mono,
                          theme.text_tertiary, caption);
    } else if (export_dialog::running(line)) {
        // Missing progress reads as 0; 0.426 shows as 43 percent.
        const float p = std::clamp(line->progress.value_or(0.0f), 0.0f, 1.0f);
        painter.fill_rect({rect.x + 13, s, c, 4}, theme.surface_window, 2);
        if (p > 0) painter.fill_rect({rect.x + 13, s, c * p, 4}, theme.accent, 2);
        painter.draw_text(words(model, "export-rendering", {{"percent", static_cast<double>(std::lround(p * 100))}}),
                          {rect.x + 13, s + 8, c, 14}, render::TextStyle::Mono, theme.text_tertiary, caption);
    }
    std::uint8_t remark = 0;
    // A line that is not running is either Failed, shown with its reason, or shown by its label.
    if (line && !export_dialog::running(line)) {
        if (const auto* failed = std::get_if<studio::ProcessLine::Failed>(&line->state)) {
            painter.draw_text(words(model, "export-failed", {{"reason", failed->reason}}), {rect.x + 13, s, c, 14},
                              render::TextStyle::Ui, theme.recording, caption);
        } else {
            painter.draw_text(line->label, {rect.x + 13, s, c, 14}, render::TextStyle::Ui, theme.text_secondary,
                              caption);
            // What the file lacks stands out under where it went.
            const auto* done = std::get_if<studio::ProcessLine::Done>(&line->state);
            if (done && !done->remark.empty()) {
                const float drawn = widgets::draw_wrapped_text(painter, done->remark, render::TextStyle::Ui,
                                                               theme.warning, rect.x + 13, s + 18, c, 14, caption);
                remark = static_cast<std::uint8_t>(std::clamp(drawn / 14, 1.0f, 8.0f));
            }
        }
    }
    // Reset each draw, so place drops the remark's room when there is none.
    remark_lines = remark;

    // Close becomes cancel while locked; start reads export-again once the line is done.
    const std::string close_label = words(model, is_locked ? "process-cancel" : "dialog-close");
    const std::string start_label = words(model, export_dialog::done(line) ? "export-again" : "export-start");
    close_width = dialog_button_width(painter, theme, close_label);
    start_width = dialog_button_width(painter, theme, start_label);
    // The note ends before the buttons, on two lines where one is too short.
    const float note_width = std::max(close_box(rect).x - 8 - (rect.x + 13), 0.0f);
    const std::string note = words(model, "export-note");
    const auto note_lines =
        static_cast<float>(render::text::wrap_lines(painter, note, render::TextStyle::Ui, caption, note_width).size());
    widgets::draw_wrapped_text(painter, note, render::TextStyle::Ui, theme.text_tertiary, rect.x + 13,
                               rect.bottom() - 45 + std::max((44 - 14 * note_lines) / 2, 0.0f), note_width, 14,
                               caption);
    draw_dialog_button(painter, theme, close_box(rect), close_label, close.hovered, close.pressed, false, true);
    draw_dialog_button(painter, theme, start_box(rect), start_label, start_button.hovered, start_button.pressed, true,
                       !is_locked);
}

void ExportDialog::pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                           views::Actions& actions) {
    refresh_line(model);
    const bool is_locked = locked(model);
    if (widgets::button_pointer(corner, event, close_corner(rect))) {
        dismiss(model, actions);
        return;
    }
    // A button takes events only once draw has given it a width.
    if (close_width > 0 && widgets::button_pointer(close, event, close_box(rect))) {
        dismiss(model, actions);
        return;
    }
    if (start_width > 0 && widgets::button_pointer(start_button, event, start_box(rect))) {
        start(model, actions);
        return;
    }
    // The loop stops at the first row under the pointer.
    bool on_row = false;
    if (rect.width - 26 > 0)
        for (std::size_t k = 0; k < 4 && !on_row; ++k)
            for (std::size_t o = 0; o < 2 && !on_row; ++o) {
                if (!render::Rect::contains(option_box(rect, k, o), event.x, event.y)) continue;
                on_row = true;
                if (event.kind == views::PointerKind::Leave) hovered.reset();
                else if (event.kind == views::PointerKind::Move) hovered = std::pair{k, o};
                else if (event.kind == views::PointerKind::Press && !is_locked)
                    chosen[k] = static_cast<std::uint8_t>(o);
            }
    // Off the rows, moves and leaves clear the hover.
    if (!on_row && (event.kind == views::PointerKind::Move || event.kind == views::PointerKind::Leave)) hovered.reset();
    // A press outside the dialog dismisses it, which also cancels a running export.
    if (event.kind == views::PointerKind::Press && !render::Rect::contains(rect, event.x, event.y))
        dismiss(model, actions);
}

bool ExportDialog::key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) {
    refresh_line(model);
    // Enter starts and Escape dismisses; every key is reported as handled.
    if (event.key == views::Key::Enter) start(model, actions);
    else if (event.key == views::Key::Escape) dismiss(model, actions);
    return true;
}

views::HoverHelp ExportDialog::hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) {
    views::HoverHelp help;
    bool clickable = render::Rect::contains(close_corner(rect), x, y) ||
                     render::Rect::contains(start_box(rect), x, y) || render::Rect::contains(close_box(rect), x, y);
    // Option rows show a hand only when unlocked; the buttons and close corner always do.
    if (!locked(model))
        for (std::size_t k = 0; k < 4; ++k)
            for (std::size_t o = 0; o < 2; ++o) clickable = clickable || render::Rect::contains(option_box(rect, k, o), x, y);
    if (clickable) help.pointer = views::PointerShape::Hand;
    return help;
}

}  // namespace morvalet::dialogs
