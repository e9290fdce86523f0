#pragma once
// What the computer offers: its sound outputs, sound inputs and MIDI
// devices, each with a one-line status, the ones in use marked. It only
// shows; nothing but its close corner can be clicked.
#include <array>
#include <vector>

#include "render/geometry.hpp"
#include "views/interface/dialog.hpp"
#include "views/view_model/overlay_dialogs.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::dialogs {

// Where each of the three sections sits, from the content's start y0.
struct DevicesLayout {
    std::array<float, 3> title_y{};
    std::array<float, 3> description_y{};
    std::array<float, 3> first_row_y{};
    float height = 0;  // from y0 to the content's end
};

class DevicesDialog final : public views::Dialog {
public:
    explicit DevicesDialog(std::vector<studio::DeviceEntry> devices) : devices(std::move(devices)) {}

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    render::Rect place(render::Rect content) override;

    std::vector<studio::DeviceEntry> devices;
    // The lines each section's description took when last drawn; the
    // dialog's height follows them from the next frame on.
    std::array<float, 3> description_lines{2, 2, 2};
    widgets::ButtonState corner;
};

DevicesLayout devices_dialog_layout(const DevicesDialog& dialog, float y0);

}  // namespace morvalet::dialogs
