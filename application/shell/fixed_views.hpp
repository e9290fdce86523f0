#pragma once
// The views of the window's fixed bands and of panes whose view is not
// there: the top bar with the transport and a placeholder
// that names what the pane would show.
#include <string>
#include <string_view>

#include "application/studio/window_pass/studio_ui.hpp"
#include "render/geometry.hpp"
#include "views/interface/view.hpp"
#include "views/transport_bar.hpp"
#include "widgets/clipboard.hpp"

namespace morvalet::shell {

// A pane whose view is not built: the message, centred.
class PlaceholderView final : public views::View {
public:
    explicit PlaceholderView(std::string message_id) : message_id(std::move(message_id)) {}
    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel&, const views::PointerEvent&, render::Rect, views::Actions&) override {}
    std::string message_id;  // "view-devices", "view-launcher", "view-not-built"
};

// The top bar: the transport buttons, the position and tempo, undo and
// redo, the project's name and the commands button, laid out by the
// transport's own geometry.
class TopBarView final : public views::View {
public:
    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    // While the name or a tempo is typed every key but Tab goes to its field.
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    // A value drag of the tempo ends and its value goes back.
    void drag_ended(const views::ViewModel& model, views::Actions& actions) override;
    // Losing the key focus ends the name edit, keeping a name that is not
    // blank.
    void hover_changed(bool hovered, views::Actions& actions) override;

    views::TransportBar bar;
    widgets::KeptCopyClipboard clipboard;
};

// The top bar's name field as the interface's own text field: typed text
// and the input method's composition reach it while the top bar has the
// key focus.
class TopBarNameField final : public studio::InterfaceTextField {
public:
    explicit TopBarNameField(TopBarView& top_bar) : top_bar_(top_bar) {}
    bool editing() const override { return top_bar_.bar.rename.has_value() || top_bar_.bar.tempo.edit.has_value(); }
    void text_input(const views::TextInput& input) override;

private:
    TopBarView& top_bar_;
};

}  // namespace morvalet::shell
