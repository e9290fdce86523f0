/*
 * Declares StudioViews, a final ViewServices whose overrides cover three groups. The first is the
 * studio's questions outside drawing: note input, theme, synth preset, dialogs and the start
 * screen. The second is layout queries over a StudioUi, and the third is drawing and measuring
 * through a FramePainter. The host member is public, so the shell's free functions, given only a
 * StudioUi, reach it through views_host and change menus, focus and drags between frames.
 */
#pragma once
// The studio's views for a window: the services the studio asks of the
// views and the drawing layer, over a views host that keeps the layout's
// state between events.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/shell/views_host.hpp"
#include "application/studio/record/studio_services.hpp"

namespace morvalet::shell {

class StudioViews final : public studio::ViewServices {
public:
    StudioViews();
    ~StudioViews() override;

    // Owned by value: the top bar, status bar and offer views, the open menu rows, the tooltip,
    // the focus and any divider drag live here. StudioViews methods and the shell's free functions
    // both read and update it.
    ViewsHost host;

    std::optional<model::ObjectId> note_input_track(const model::ProjectRecord& song,
                                                    std::optional<model::ObjectId> armed,
                                                    const studio::InterfacePlace& place) const override;
    render::Theme apply_tokens(const studio::ThemeState& theme, bool dark) const override;
    std::optional<std::string> matching_synth_preset(const model::InstrumentSettings::Synth& settings) const override;
    // Const because each dialog is built from the contents alone; the lists that change while a
    // dialog is open are read from the model at each call.
    std::unique_ptr<views::Dialog> make_dialog(const studio::DialogContents& contents) const override;
    std::unique_ptr<studio::StartScreen> make_start_screen(std::vector<studio::RecentProjectRow> rows,
                                                           std::optional<std::size_t> focused) const override;

    std::vector<layout::PlacedPane> laid_out_panes(const studio::StudioUi& ui) const override;
    std::vector<studio::PanelStrip> layout_panels(const studio::StudioUi& ui) const override;
    std::optional<render::Rect> divider_drop_rect(const studio::StudioUi& ui) const override;
    std::optional<views::DropTarget> pane_under_pointer(const studio::StudioUi& ui, const studio::ViewModel& model,
                                                        float x, float y) const override;
    void transport_draw(const studio::ViewModel& model, studio::FramePainter& painter, render::Rect band) override;
    void status_bar_draw(const studio::ViewModel& model, studio::FramePainter& painter, render::Rect band) override;
    void offer_draw(const studio::OfferCard& card, const studio::ViewModel& model, studio::FramePainter& painter,
                    render::Rect rect) override;
    float text_measure(studio::FramePainter& painter, std::string_view text, float size) const override;
    float menu_measure(const studio::PopupMenu& menu, studio::FramePainter& painter,
                       const render::Theme& theme) const override;
    // Not const, because it may replace host.menu when the menu shown has changed.
    float menu_scroll_to(studio::PopupMenu& menu, float width) override;
    void menu_draw(const studio::PopupMenu& menu, studio::FramePainter& painter, const render::Theme& theme,
                   render::Rect placement) override;
    // Besides returning any help now due, this writes ui.tooltip_pending.
    std::optional<views::HoverHelp> tooltip_due(studio::StudioUi& ui, double frame_time) override;
    studio::ShownTooltip tooltip_draw(const views::HoverHelp& tooltip, studio::FramePainter& painter,
                                      const render::Theme& theme, render::Rect window, std::string_view learn_more,
                                      bool link_shown) override;
};

// The studio's views when they are these; null in a studio made with others.
StudioViews* studio_views(studio::StudioUi& ui);
// Returns the address of the host member of those views; it lives as long as the StudioViews
// object does.
ViewsHost* views_host(studio::StudioUi& ui);

}  // namespace morvalet::shell
