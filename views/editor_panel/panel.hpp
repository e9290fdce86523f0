#pragma once
// The editor panel: the note editor, the mixer and the keyboard tab under
// one row of tabs. A press on a tab switches editors; every other call goes
// to the active editor with the rect below the tabs, except those that
// concern every editor (the end of a drag, the pointer leaving) and musical
// typing, which keeps running whichever tab is shown.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "render/geometry.hpp"
#include "views/interface/view.hpp"
#include "views/keyboard.hpp"
#include "views/mixer/view.hpp"

namespace morvalet::editor_panel {

using render::Rect;

enum class EditorTab : std::uint8_t { Notes = 0, Mixer = 1, Keyboard = 2 };

inline constexpr float tab_row_height = 33;

struct TabRow {
    std::array<Rect, 3> tabs;  // notes, mixer, keyboard
    Rect body;
};

class EditorPanel : public views::View {
public:
    views::OnScreenKeyboard keyboard;
    bool tab_hovered = false;
    std::uint8_t hovered_tab = 0;  // meaningful only with `tab_hovered`
    mixer::MixerView mixer;
    std::unique_ptr<views::View> notes;
    EditorTab active_tab = EditorTab::Notes;
    std::array<float, 3> label_widths{};  // as the last draw measured them

    // With the note editor, or the view given in its place.
    explicit EditorPanel(std::unique_ptr<views::View> note_editor = nullptr,
                         widgets::SystemClipboardConnection* connection = nullptr);

    // The tabs from the last measured label widths, and the body below them.
    TabRow tab_row(Rect rect) const;

    void draw(const views::ViewModel& model, render::Painter& painter, Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, Rect rect, float x, float y) override;
    void drag_ended(const views::ViewModel& model, views::Actions& actions) override;
    std::optional<views::ViewPlace> saved_place() override;
    void restore_place(const views::ViewPlace& place) override;
    void hover_changed(bool hovered, views::Actions& actions) override;
    bool animating(const views::ViewModel& model, double now) override;
    bool musical_typing() override;
    bool wants_raw_keys() override;
    bool raw_key(const views::ViewModel& model, const views::RawKeyEvent& event, views::Actions& actions) override;
    bool command(const views::ViewModel& model, std::string_view id, views::Actions& actions) override;
    void release_keys(views::Actions& actions) override;

    // Switches to `tab`; leaving the keyboard lets go of what it held.
    void show_tab(EditorTab tab, views::Actions& actions);

private:
    // The editor of the active tab; none for the keyboard tab, whose own
    // drawing and pointer handling live with the keyboard view.
    views::View* active_editor();
};

}  // namespace morvalet::editor_panel
