#pragma once
// Rendering the song to WAV: four choices of two options each (range,
// sample format, loudness, files), then the export's progress, its failure,
// its file or its cancellation, followed from the export processes the
// studio lists. It can stop a running export.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/geometry.hpp"
#include "units/rational.hpp"
#include "views/interface/dialog.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::model {
struct ProjectRecord;
}

namespace morvalet::dialogs {

// The lines of the studio's export processes, in the order they started.
using ExportLinesSource = std::function<std::vector<studio::ProcessLine>(const views::ViewModel&)>;

// "001.1.000 to 003.2.480 · 4.5 s": the stretch from `from` to `to` in
// bars, beats and ticks of the song's time signature, and its length by the
// tempo map.
std::string export_span_text(const views::ViewModel& model, const model::ProjectRecord& song, units::Rational from,
                             units::Rational to);

class ExportDialog final : public views::Dialog {
public:
    // `seen_export`: the newest export process when the dialog opens; it
    // and older ones are not this dialog's.
    ExportDialog(ExportLinesSource lines, std::optional<std::uint64_t> seen_export)
        : lines(std::move(lines)), seen_export(seen_export) {}

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    render::Rect place(render::Rect content) override;

    // The line of this dialog's export, kept after the studio drops it.
    std::optional<studio::ProcessLine> current_line(const views::ViewModel& model) const;
    bool locked(const views::ViewModel& model) const;
    // Started, but the studio says the ask for a file started no export
    // (closed or failed chooser, refused export): the dialog no longer waits.
    bool ask_ended(const views::ViewModel& model) const;
    // The four choices as the export command's argument, a byte each.
    std::uint32_t choices() const;

    // The option rows grow with their details' lines as last drawn; every
    // row and section below moves down with them.
    render::Rect option_box(render::Rect dialog, std::size_t section, std::size_t option) const;
    float section_top(render::Rect dialog, std::size_t section) const;
    float status_top(render::Rect dialog) const;
    render::Rect start_box(render::Rect dialog) const;
    render::Rect close_box(render::Rect dialog) const;

    ExportLinesSource lines;
    std::optional<std::pair<std::size_t, std::size_t>> hovered;
    std::optional<std::uint64_t> seen_export;
    std::optional<studio::ProcessLine> kept_line;
    std::array<std::uint8_t, 4> chosen{};  // range, format, loudness, files
    // Lines of each option's detail (section × 2 + option), from the last drawing.
    std::array<std::uint8_t, 8> detail_lines{1, 1, 1, 1, 1, 1, 1, 1};
    // Lines of a finished export's remark, from the last drawing.
    std::uint8_t remark_lines = 0;
    float close_width = 59;
    float start_width = 66;
    widgets::ButtonState corner;
    widgets::ButtonState close;
    widgets::ButtonState start_button;
    bool started = false;
    // The studio's count of asks that started no export, at the last start.
    std::uint64_t asks_seen = 0;

private:
    std::optional<studio::ProcessLine> newest_line(const views::ViewModel& model) const;
    void refresh_line(const views::ViewModel& model);
    void start(const views::ViewModel& model, views::Actions& actions);
    void dismiss(const views::ViewModel& model, views::Actions& actions);
};

}  // namespace morvalet::dialogs
