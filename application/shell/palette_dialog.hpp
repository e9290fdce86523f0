#pragma once
// The command palette: a query field over the list of commands, keeping
// the rows whose name and group hold every typed word; Enter or a click
// runs the highlighted command and closes the palette.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "application/studio/overlay_dialogs.hpp"
#include "views/interface/dialog.hpp"
#include "widgets/clipboard.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::shell {

// The rows that stay for the query, in the list's order: the query is
// lower-cased and split at white space, and a row stays when every word
// occurs in its lower-cased name, one blank and its group. An empty query
// keeps every row.
std::vector<std::size_t> palette_matches(const std::vector<studio::PaletteEntry>& entries, std::string_view query);

class PaletteDialog final : public views::Dialog {
public:
    explicit PaletteDialog(studio::CommandPaletteData data);
    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    render::Rect place(render::Rect content) override;

    // The row boxes as drawn, for the rows shown from `first` on.
    static render::Rect row_box(render::Rect dialog, std::size_t shown_index);

    studio::CommandPaletteData data;
    widgets::TextField query;
    std::size_t highlight = 0;  // among the matching rows
    std::size_t first = 0;      // the first matching row shown
    widgets::KeptCopyClipboard clipboard;

private:
    void run(std::size_t match, views::Actions& actions);
    void follow_highlight(std::size_t shown_rows);
};

}  // namespace morvalet::shell
