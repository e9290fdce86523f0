#pragma once
// The dialog the window shows for a kind that has none of its own: a box
// with the dialog's title that Escape or a press outside closes.
#include <string>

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

}  // namespace morvalet::shell
