#pragma once
// One field asking for a tempo in beats per minute: for the selected
// recordings, for a new tempo change at a position, or for an existing
// tempo change. A refused text keeps the dialog open with a line saying
// what is accepted; an accepted one becomes exactly one edit.
#include <vector>

#include "render/geometry.hpp"
#include "views/interface/dialog.hpp"
#include "views/view_model/overlay_dialogs.hpp"
#include "widgets/clipboard.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::dialogs {

using TempoTarget = decltype(studio::TempoDialogData::target);

class TempoDialog final : public views::Dialog {
public:
    // The field holds `tempo` with two decimals, all of it selected.
    TempoDialog(TempoTarget target, double tempo);

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    render::Rect place(render::Rect content) override;

    // Keep and Enter: the edit and the close for a tempo from 20 to 400,
    // else only the refusal line.
    void apply(views::Actions& actions);

    static render::Rect field_box(render::Rect dialog);
    render::Rect keep_box(render::Rect dialog) const;

    widgets::TextField text;
    TempoTarget target;
    float keep_width = 52;
    widgets::ButtonState keep;
    widgets::ButtonState corner;
    bool refused = false;
    widgets::KeptCopyClipboard clipboard;
};

// The tempo dialog for the selected recordings.
TempoDialog tempo_dialog_for_clips(std::vector<model::ObjectId> clips, double tempo);

}  // namespace morvalet::dialogs
