#pragma once
// The question asked after the studio or a plug-in stopped unexpectedly:
// may the waiting reports be sent? It can show exactly the text that would
// be sent, and answers send, don't send, always send or never send.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/geometry.hpp"
#include "views/interface/dialog.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::dialogs {

// The report text split at its line ends ("\n" or "\r\n"); a final line end
// adds no empty line.
std::vector<std::string> report_lines(std::string_view text);

class CrashReportDialog final : public views::Dialog {
public:
    // The answers, in the footer's order from the right, with the value
    // each gives the crash report setting change.
    enum Answer : std::uint8_t { send = 0, decline = 1, always = 2, never = 3 };

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    render::Rect place(render::Rect content) override;

    render::Rect answer_box(render::Rect dialog, Answer answer) const;
    render::Rect toggle_box(render::Rect dialog) const;
    render::Rect details_box(render::Rect dialog) const;
    // How far the shown lines scroll: until the last line's bottom meets
    // the box's inner bottom.
    float largest_offset() const;

    std::vector<std::string> lines;
    bool plugin = false;
    bool details_shown = false;
    float details_offset = 0;
    float sentence_lines = 3;
    std::array<float, 4> widths{129, 94, 101, 94};
    std::array<widgets::ButtonState, 4> answers;
    widgets::ButtonState toggle;
    widgets::ButtonState close;
};

// The dialog as it opens over the waiting reports' text; `plugin` when
// every one of them is about a plug-in.
CrashReportDialog crash_report_state(bool plugin, std::string_view report);

}  // namespace morvalet::dialogs
