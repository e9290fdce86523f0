#pragma once
// The things changed in two places at once that synchronisation merged:
// each row keeps what the song holds or brings back the other value. Either
// answer is an edit the studio makes; the rows are read afresh on every
// call, so a settled one leaves at the next frame.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "render/geometry.hpp"
#include "views/interface/dialog.hpp"
#include "views/view_model/overlay_dialogs.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::dialogs {

using DivergenceSource = std::function<std::vector<studio::DivergenceRow>(const views::ViewModel&)>;

class DivergencesDialog final : public views::Dialog {
public:
    // `rows_at_open` fixes the dialog's height while it is open.
    DivergencesDialog(DivergenceSource rows, std::size_t rows_at_open)
        : rows(std::move(rows)), rows_at_open(rows_at_open) {}

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    render::Rect place(render::Rect content) override;

    static render::Rect list_area(render::Rect dialog);
    float row_top(render::Rect dialog, std::size_t row) const;
    render::Rect keep_box(render::Rect dialog, std::size_t row) const;
    render::Rect bring_back_box(render::Rect dialog, std::size_t row) const;

    DivergenceSource rows;
    std::size_t rows_at_open = 0;
    std::optional<std::size_t> selected;
    std::vector<std::array<widgets::ButtonState, 2>> row_buttons;  // keep, bring back
    float keep_width = 94;
    float bring_back_width = 164;
    widgets::ScrollArea list;
    widgets::ButtonState close;

private:
    void settle(std::size_t count, render::Rect dialog);
};

}  // namespace morvalet::dialogs
