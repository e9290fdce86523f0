#pragma once
// The projects the studio knows, deleted ones that can still come back
// among them: open, rename, export, show on disk, delete or restore the
// chosen one, or open a packed project from elsewhere. Every choice is a
// command the studio runs; the list is read afresh on every call.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/geometry.hpp"
#include "views/interface/dialog.hpp"
#include "views/view_model/projects_lists.hpp"
#include "widgets/clipboard.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::dialogs {

// The known projects, or none while they are still being read.
using ProjectRows = std::optional<std::vector<studio::ProjectRow>>;
using ProjectRowsSource = std::function<ProjectRows(const views::ViewModel&)>;

// "999 bytes", "1.5 KB", "25 MB": thousands, one decimal below ten.
std::string project_size_text(std::uint64_t bytes);
// "1:15", and from an hour up "1:02:05"; the seconds rounded down.
std::string project_duration_text(double seconds);

class OpenProjectDialog final : public views::Dialog {
public:
    enum Button : std::uint8_t { open = 0, rename_button = 1, export_button = 2, show = 3, remove = 4, browse = 5 };

    explicit OpenProjectDialog(ProjectRowsSource rows) : rows(std::move(rows)) {}

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    render::Rect place(render::Rect content) override;

    render::Rect button_box(render::Rect dialog, Button button) const;
    render::Rect row_box(render::Rect dialog, std::size_t index) const;
    static render::Rect list_area(render::Rect dialog);
    static render::Rect rename_box(render::Rect row, float dialog_width);
    bool enabled(const ProjectRows& listed, Button button) const;

    struct Rename {
        std::filesystem::path folder;
        widgets::TextField field;
    };

    ProjectRowsSource rows;
    std::optional<std::size_t> selected;
    std::optional<std::size_t> hovered;
    std::optional<Rename> rename;
    std::array<float, 6> button_widths{};
    widgets::ScrollArea list;
    std::array<widgets::ButtonState, 6> buttons;
    widgets::ButtonState close;
    widgets::KeptCopyClipboard clipboard;

private:
    void settle(const ProjectRows& listed, render::Rect dialog);
    void finish_rename(const ProjectRows& listed, views::Actions& actions);
    void run(const ProjectRows& listed, Button button, views::Actions& actions);
    const studio::ProjectRow* chosen(const ProjectRows& listed) const;
};

}  // namespace morvalet::dialogs
