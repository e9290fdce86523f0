/*
 * Answers the view services the studio asks of a window by calling into the shell. Layout
 * questions go to the free functions over the pane arrangement, and dialogs are built from
 * whichever alternative DialogContents holds. The top bar, status bar, offer card, popup menu and
 * tooltip are drawn by objects kept in host. The popup menu's rows live in host.menu between
 * calls: measuring works on a throwaway copy, while scrolling and drawing reuse host.menu for as
 * long as it still matches the studio's PopupMenu, so one frame measures, scrolls and draws the
 * same rows. Free functions at the end recover these services from a StudioUi.
 */
#include "application/shell/studio_views.hpp"

#include <algorithm>
#include <cmath>

#include "application/home/themes.hpp"
#include "application/shell/placeholder_overlays.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_services.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "model/device.hpp"
#include "model/instrument_settings.hpp"
#include "model/project.hpp"
#include "model/records.hpp"
#include "render/measure.hpp"
#include "render/theme.hpp"
#include "views/dialogs/crash_report_dialog.hpp"
#include "views/dialogs/devices_dialog.hpp"
#include "views/dialogs/divergences_dialog.hpp"
#include "views/dialogs/export_dialog.hpp"
#include "views/dialogs/import_dialog.hpp"
#include "views/dialogs/note_dialog.hpp"
#include "views/dialogs/open_project_dialog.hpp"
#include "views/dialogs/palette_dialog.hpp"
#include "views/dialogs/settings_dialog.hpp"
#include "views/dialogs/shortcuts_dialog.hpp"
#include "views/dialogs/start_screen.hpp"
#include "views/dialogs/tempo_dialog.hpp"
#include "views/inspector/picker.hpp"
#include "views/view_model/overlay_dialogs.hpp"

namespace morvalet::shell {

namespace studio_views_parts {

// True when model::track_instrument finds an instrument for the track; callers check
// song.tracks.contains first.
bool has_instrument(const model::ProjectRecord& song, model::ObjectId track) {
    return model::track_instrument(song, track) != nullptr;
}

// Each dialog's title, by the alternative of its contents.
constexpr std::string_view dialog_titles[] = {
    "command-view-palette",     "command-view-settings", "command-view-shortcuts", "command-project-export",
    "command-project-open",     "command-view-divergences", "command-project-note", "command-view-palette",
    "command-transport-tempo-change", "crash-report-title", "view-devices", "command-project-import",
};

// Decides whether host.menu still shows this menu: the anchor, the alignment and every label must
// match, in order. Descriptions, actions and disabled flags are not compared, so two menus that
// differ only there count as the same and keep their open rows and scroll.
bool same_menu(const widgets::OpenMenu& open, const studio::PopupMenu& menu) {
    if (open.anchor != menu.anchor || open.align_right != menu.align_right) return false;
    if (open.entries.size() != menu.entries.size()) return false;
    for (std::size_t i = 0; i < open.entries.size(); ++i)
        if (open.entries[i].label != menu.entries[i].label) return false;
    return true;
}

// The rows of the menu the interface holds, laid out once it changes: a
// menu opened without the views host gets its rows here.
widgets::OpenMenu& rows_for(ViewsHost& host, const studio::PopupMenu& menu) {
    // A null host.menu, or one showing a different menu, is thrown away and reopened at time 0
    // against host.tooltip. A matching one keeps its scroll position and rect.
    if (!host.menu || !same_menu(*host.menu, menu)) {
        host.menu.reset();
        widgets::menu::open(host.menu, host.tooltip, menu, 0);
    }
    return *host.menu;
}

}  // namespace studio_views_parts

StudioViews::StudioViews() = default;
StudioViews::~StudioViews() = default;

// Chooses where played notes go. The first choice is the armed track, if it still exists and has
// an instrument. Next is the first track in place.tracks order that passes the same two checks,
// and otherwise nothing. With a silent armed track and place.tracks = {playing} the result is
// playing; with an empty place it is nullopt.
std::optional<model::ObjectId> StudioViews::note_input_track(const model::ProjectRecord& song,
                                                             std::optional<model::ObjectId> armed,
                                                             const studio::InterfacePlace& place) const {
    if (armed && song.tracks.contains(*armed) && studio_views_parts::has_instrument(song, *armed)) return armed;
    for (const model::ObjectId track : place.tracks)
        if (song.tracks.contains(track) && studio_views_parts::has_instrument(song, track)) return track;
    return std::nullopt;
}

// Passes the negation of dark to resolve_theme; with a default ThemeState, dark true gives the
// built-in dark theme and false the light one, as the tests expect.
render::Theme StudioViews::apply_tokens(const studio::ThemeState& theme, bool dark) const {
    return application::resolve_theme(theme, !dark);
}

// Returns the title of the preset that inspector::matching_synth_preset finds for these settings,
// as an owned string; nullopt when no preset matches.
std::optional<std::string> StudioViews::matching_synth_preset(const model::InstrumentSettings::Synth& settings) const {
    if (const model::SynthPreset* preset = inspector::matching_synth_preset(settings)) return std::string(preset->title);
    return std::nullopt;
}

// Tests each alternative of contents.value in turn and builds its dialog. The command palette and
// the knob finder both become a PaletteDialog; the palette converts its entries into rows first,
// and the knob finder passes its rows as they are.
std::unique_ptr<views::Dialog> StudioViews::make_dialog(const studio::DialogContents& contents) const {
    if (const auto* palette = std::get_if<studio::CommandPaletteData>(&contents.value))
        return std::make_unique<dialogs::PaletteDialog>(dialogs::palette_rows(palette->entries), palette->texts);
    if (const auto* knobs = std::get_if<studio::KnobFinderData>(&contents.value))
        return std::make_unique<dialogs::PaletteDialog>(knobs->rows, knobs->texts);
    if (const auto* note = std::get_if<studio::NoteDialogData>(&contents.value))
        return std::make_unique<dialogs::NoteDialog>(note->note);
    if (const auto* tempo = std::get_if<studio::TempoDialogData>(&contents.value))
        return std::make_unique<dialogs::TempoDialog>(tempo->target, tempo->tempo);
    if (const auto* crash = std::get_if<studio::CrashReportDialogData>(&contents.value))
        return std::make_unique<dialogs::CrashReportDialog>(
            dialogs::crash_report_state(crash->question.plugin_only, crash->question.text));
    if (const auto* devices = std::get_if<studio::DevicesDialogData>(&contents.value))
        return std::make_unique<dialogs::DevicesDialog>(devices->entries);
    // The dialogs whose lists change while they are open read the studio
    // the frame lends them each time.
    if (std::holds_alternative<studio::OpenProjectDialogData>(contents.value))
        return std::make_unique<dialogs::OpenProjectDialog>([](const views::ViewModel& model) -> dialogs::ProjectRows {
            // No studio lent to the model gives no rows rather than an error.
            const studio::Studio* studio = studio::studio_of(model);
            return studio ? studio->projects_view_data() : std::nullopt;
        });
    if (std::holds_alternative<studio::ImportReportData>(contents.value))
        return std::make_unique<dialogs::ImportDialog>(
            [](const views::ViewModel& model) -> std::optional<studio::ImportDialogData> {
                const studio::Studio* studio = studio::studio_of(model);
                return studio ? studio->import_view_data() : std::nullopt;
            });
    if (const auto* shortcuts = std::get_if<studio::ShortcutsDialogData>(&contents.value))
        return std::make_unique<dialogs::ShortcutsDialog>(shortcuts->commands);
    if (const auto* exporting = std::get_if<studio::ExportDialogData>(&contents.value))
        return std::make_unique<dialogs::ExportDialog>(
            [](const views::ViewModel& model) {
                // Keeps the model's processes, in their own order, whose id equals the process_id
                // of any of the studio's exports; each process is checked against every export.
                std::vector<studio::ProcessLine> lines;
                const studio::Studio* studio = studio::studio_of(model);
                if (!studio) return lines;
                for (const studio::ProcessLine& line : model.processes)
                    if (std::ranges::any_of(studio->exports,
                                            [&](const studio::ExportEntry& entry) { return entry.process_id == line.id; }))
                        lines.push_back(line);
                return lines;
            },
            exporting->last_export);
    if (const auto* divergences = std::get_if<studio::DivergencesDialogData>(&contents.value))
        return std::make_unique<dialogs::DivergencesDialog>(
            [](const views::ViewModel& model) -> std::vector<studio::DivergenceRow> {
                const studio::Studio* studio = studio::studio_of(model);
                // Without a studio or its account services the list is empty; the count of rows at
                // open is passed separately, taken from the contents.
                if (!studio || !studio->account_services) return {};
                return studio->account_services->describe_divergences(*studio, studio->localizer);
            },
            divergences->rows.size());
    if (const auto* settings = std::get_if<studio::SettingsDialogData>(&contents.value))
        return dialogs::make_settings_dialog(*settings);
    // Any alternative not handled above gets a PlainDialog titled by its variant index in
    // dialog_titles, which has 12 entries. Index 11 gives command-project-import, and an index of
    // 12 or more falls back to view-not-built.
    const std::size_t kind = contents.value.index();
    const std::string_view title =
        kind < std::size(studio_views_parts::dialog_titles) ? studio_views_parts::dialog_titles[kind] : "view-not-built";
    return std::make_unique<PlainDialog>(std::string(title));
}

// Builds the start screen over the recent project rows, moved in, with the row to focus, if any.
std::unique_ptr<studio::StartScreen> StudioViews::make_start_screen(std::vector<studio::RecentProjectRow> rows,
                                                                    std::optional<std::size_t> focused) const {
    return std::make_unique<dialogs::StartScreenView>(std::move(rows), focused);
}

// Keeps only the placed panes from the arrangement; its dividers are dropped.
std::vector<layout::PlacedPane> StudioViews::laid_out_panes(const studio::StudioUi& ui) const {
    return arrange(ui).panes;
}

std::vector<studio::PanelStrip> StudioViews::layout_panels(const studio::StudioUi& ui) const {
    return shell::layout_panels(ui);
}

// Reads the drag state in host; the result is nullopt when no divider is being dragged.
std::optional<render::Rect> StudioViews::divider_drop_rect(const studio::StudioUi& ui) const {
    return shell::divider_drop_rect(ui, host);
}

std::optional<views::DropTarget> StudioViews::pane_under_pointer(const studio::StudioUi& ui,
                                                                 const studio::ViewModel& model, float x,
                                                                 float y) const {
    return shell::pane_under_pointer(ui, model, x, y);
}

// Draws through host's top bar, which lives across frames; the frame painter lends it the views
// painter.
void StudioViews::transport_draw(const studio::ViewModel& model, studio::FramePainter& painter, render::Rect band) {
    host.top_bar->draw(model, painter.views_painter(), band);
}

void StudioViews::status_bar_draw(const studio::ViewModel& model, studio::FramePainter& painter, render::Rect band) {
    host.status_bar->draw(model, painter.views_painter(), band);
}

// The card argument is not read; the offer view draws from the model.
void StudioViews::offer_draw(const studio::OfferCard&, const studio::ViewModel& model, studio::FramePainter& painter,
                             render::Rect rect) {
    host.offer->draw(model, painter.views_painter(), rect);
}

// Only the width is returned, measured in the UI text style at the given size.
float StudioViews::text_measure(studio::FramePainter& painter, std::string_view text, float size) const {
    return render::text::measure(painter.views_painter(), text, render::TextStyle::Ui, size).width;
}

// Measures a throwaway OpenMenu holding only the entries, so host.menu is untouched. The result is
// never less than menu_min_width: texts that measure narrower than that minimum are given
// menu_min_width.
float StudioViews::menu_measure(const studio::PopupMenu& menu, studio::FramePainter& painter,
                                const render::Theme& theme) const {
    widgets::OpenMenu rows;
    rows.entries = menu.entries;
    return std::max(widgets::menu::measure(rows, painter.views_painter(), theme), menu_min_width);
}

// Reuses or reopens host.menu through rows_for before scrolling, so the scroll state belongs to
// the menu now shown.
float StudioViews::menu_scroll_to(studio::PopupMenu& menu, float width) {
    return widgets::menu::scroll_to(studio_views_parts::rows_for(host, menu), width);
}

void StudioViews::menu_draw(const studio::PopupMenu& menu, studio::FramePainter& painter, const render::Theme& theme,
                            render::Rect placement) {
    // Storing the drawn placement in the rows makes later hit tests use the same rect the frame
    // drew.
    widgets::OpenMenu& rows = studio_views_parts::rows_for(host, menu);
    rows.rect = placement;
    widgets::menu::draw(rows, painter.views_painter(), theme, placement);
}

// Asks host's tooltip whether help is due at frame_time. It then records in ui.tooltip_pending
// whether the tooltip will still change with time; the caller reads that flag.
std::optional<views::HoverHelp> StudioViews::tooltip_due(studio::StudioUi& ui, double frame_time) {
    auto due = widgets::tooltip::visible(host.tooltip, frame_time);
    ui.tooltip_pending = widgets::tooltip::changes_with_time(host.tooltip);
    return due;
}

// Draws the tooltip with false as the last argument to widgets::tooltip::draw. The layout's link
// rect is returned only when link_shown is true; otherwise the shown tooltip carries no link.
studio::ShownTooltip StudioViews::tooltip_draw(const views::HoverHelp& tooltip, studio::FramePainter& painter,
                                               const render::Theme& theme, render::Rect window,
                                               std::string_view learn_more, bool link_shown) {
    const widgets::TooltipLayout placed =
        widgets::tooltip::draw(painter.views_painter(), theme, tooltip, window, learn_more, false);
    return {placed.rect, link_shown ? placed.link : std::nullopt};
}

// Null when the StudioUi has no studio, or when its view services are of another type, as
// dynamic_cast reports.
StudioViews* studio_views(studio::StudioUi& ui) {
    return ui.studio ? dynamic_cast<StudioViews*>(ui.studio->view_services) : nullptr;
}

ViewsHost* views_host(studio::StudioUi& ui) {
    // Null whenever studio_views is null; otherwise it points at the host inside those views and
    // is valid as long as they live.
    StudioViews* views = studio_views(ui);
    return views ? &views->host : nullptr;
}

}  // namespace morvalet::shell
