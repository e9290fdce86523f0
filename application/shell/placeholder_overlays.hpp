#pragma once
// The dialogs and the start screen the window shows until the panels draw
// their own: a box with the dialog's title that Escape or a press outside
// closes, and a start screen listing the recent projects beside the new
// and open buttons.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "application/studio/start_screen.hpp"
#include "render/geometry.hpp"
#include "views/interface/dialog.hpp"

namespace morvalet::shell {

class PlainDialog final : public views::Dialog {
public:
    explicit PlainDialog(std::string title_id) : title_id(std::move(title_id)) {}
    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    render::Rect place(render::Rect content) override;
    std::string title_id;
};

// A start screen of the recent projects: a row whose folder is still there
// opens it; the new and open buttons run their commands.
class PlainStartScreen final : public studio::StartScreen {
public:
    PlainStartScreen(std::vector<studio::RecentProjectRow> rows, std::optional<std::size_t> focused)
        : rows(std::move(rows)), focused(focused) {}
    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    // Up and down move among the rows, Enter opens the row with the focus.
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    void replace_recent(std::vector<studio::RecentProjectRow> given) override;
    // The two buttons, centred near the top of the window, and the rows
    // below them.
    static render::Rect new_button(render::Rect window);
    static render::Rect open_button(render::Rect window);
    static render::Rect row_box(render::Rect window, std::size_t index);
    std::vector<studio::RecentProjectRow> rows;
    std::optional<std::size_t> focused;
};

}  // namespace morvalet::shell
