#pragma once
// The note to self: one line the person leaves for the next opening of the
// project, kept with one "write-note" edit or cleared.
#include <string>

#include "render/geometry.hpp"
#include "views/interface/dialog.hpp"
#include "widgets/clipboard.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::dialogs {

class NoteDialog final : public views::Dialog {
public:
    // Opens with the project's note (empty when it has none) selected.
    explicit NoteDialog(std::string note);

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    render::Rect place(render::Rect content) override;

    static render::Rect field_box(render::Rect dialog);
    render::Rect keep_box(render::Rect dialog) const;
    render::Rect clear_box(render::Rect dialog) const;

    widgets::TextField text;
    float keep_width = 52;
    float clear_width = 122;
    widgets::ButtonState keep;
    widgets::ButtonState clear;
    widgets::ButtonState corner;
    widgets::KeptCopyClipboard clipboard;

private:
    // The typed text without the white space around it; nothing left
    // removes the note.
    void write(views::Actions& actions) const;
};

}  // namespace morvalet::dialogs
