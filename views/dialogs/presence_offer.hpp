#pragma once
// The small panel that asks once whether the chat client may show that the
// person is making music. Either answer goes through "settings.change";
// the studio then counts the offer as answered and drops the panel.
#include "render/geometry.hpp"
#include "views/interface/view.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::dialogs {

class PresenceOffer final : public views::View {
public:
    // Bottom right of the window content, above the 22-px status bar; as
    // tall as the sentence's lines at the last drawing need.
    render::Rect place(render::Rect content) const;

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;

    render::Rect accept_rect(render::Rect panel) const;
    render::Rect decline_rect(render::Rect panel) const;

    // Measured while drawing; these hold until the first drawing.
    float accept_width = 52;
    float decline_width = 94;
    float lines = 2;
    widgets::ButtonState accept;
    widgets::ButtonState decline;
};

}  // namespace morvalet::dialogs
