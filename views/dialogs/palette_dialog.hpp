#pragma once
// The command palette: a query field over every command, keeping the rows
// whose name and group hold each typed word; Enter or a click runs a row
// after closing the palette. Given the rows and texts of a plug-in's knobs
// it is the knob finder, whose rows show or hide a knob on the face.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/geometry.hpp"
#include "views/interface/dialog.hpp"
#include "views/view_model/overlay_dialogs.hpp"
#include "views/view_model/palette_row.hpp"
#include "widgets/clipboard.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::render {
struct Icon;
}

namespace morvalet::dialogs {

// The indices of the rows whose lower-cased label, one space and group
// hold every word of the query, in row order; every row for a blank query.
std::vector<std::size_t> palette_matches(std::span<const studio::PaletteRow> rows, std::string_view query);

// The command rows: no action of their own, so choosing one runs its command.
std::vector<studio::PaletteRow> palette_rows(std::span<const studio::PaletteEntry> commands);

// The icon of a command's group (the id's part before the first "."), or
// none for a group without one.
const render::Icon* group_icon(std::string_view command_id);

// The matching row under a point: `inside` only over a drawn row.
struct PaletteHit {
    bool inside = false;
    std::size_t index = 0;  // among the matching rows
    friend bool operator==(const PaletteHit&, const PaletteHit&) = default;
};

class PaletteDialog final : public views::Dialog {
public:
    // At most this many matching rows show at once; the wheel scrolls the rest.
    static constexpr std::size_t rows_shown = 10;
    static constexpr float row_height = 32;

    PaletteDialog(std::vector<studio::PaletteRow> rows, studio::PaletteTexts texts);

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    render::Rect place(render::Rect content) override;

    // Asked afresh each time: the rows stay fixed, the query changes.
    std::vector<std::size_t> matching_rows() const;
    // Closes the palette, then does what the `index`-th matching row does;
    // nothing for an index past the matches.
    void run_row(std::size_t index, views::Actions& actions) const;
    PaletteHit row_at(render::Rect dialog, float x, float y) const;
    // The footer's words after the number of matches.
    std::string count_words(const views::ViewModel& model, std::size_t matches) const;

    std::vector<studio::PaletteRow> rows;
    studio::PaletteTexts texts;  // message ids
    widgets::TextField query;
    std::size_t selected = 0;       // among the matching rows
    std::size_t first_visible = 0;  // the first matching row shown
    float wheel_remainder = 0;      // logical px not yet a whole row
    widgets::KeptCopyClipboard clipboard;

private:
    void query_changed();
};

}  // namespace morvalet::dialogs
