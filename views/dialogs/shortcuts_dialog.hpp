#pragma once
// Every command that can have a key, grouped as in the command table, with
// its shortcut's key caps: search the list, give a command new keys, settle
// keys another command already uses, remove a shortcut or reset one
// command or all of them. Each change is an action the studio applies and
// saves at once.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "render/geometry.hpp"
#include "render/measure.hpp"
#include "views/interface/dialog.hpp"
#include "views/view_model/overlay_dialogs.hpp"
#include "views/view_model/shortcuts.hpp"
#include "widgets/clipboard.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::dialogs {

struct ShortcutChange {
    struct Idle {};
    struct Waiting {
        std::string command;
    };
    // The keys pressed already run `other`.
    struct Taken {
        studio::Shortcut shortcut;
        std::string command;
        std::string other;
    };
    // The key pressed cannot be a shortcut; `message` says why under the row.
    struct Refused {
        std::string command;
        std::string message;
    };
    std::variant<Idle, Waiting, Taken, Refused> value;
};

// One item of the list, in content px from the list's top.
struct ShortcutListItem {
    enum class Kind : std::uint8_t { Heading, Row, Conflict, Notice };
    Kind kind = Kind::Row;
    std::size_t row = 0;  // into the dialog's rows
    float top = 0;
    float height = 0;
};

class ShortcutsDialog final : public views::Dialog {
public:
    explicit ShortcutsDialog(std::vector<studio::PaletteEntry> rows);

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    bool wants_raw_keys() override;
    bool raw_key(const views::ViewModel& model, const views::RawKeyEvent& event, views::Actions& actions) override;
    render::Rect place(render::Rect content) override;

    // The rows that hold every word of the query in their label, group or
    // key caps, in table order.
    std::vector<std::size_t> visible_rows(const views::ViewModel& model) const;
    std::vector<ShortcutListItem> list_items(const views::ViewModel& model) const;
    static render::Rect list_viewport(render::Rect dialog);
    // Where a content y shows on the screen.
    float screen_y(render::Rect dialog, float content_y) const;
    static render::Rect keys_box(render::Rect dialog, float row_top);
    static render::Rect reset_box(render::Rect dialog, float row_top);
    static render::Rect remove_box(render::Rect dialog, float row_top);
    render::Rect done_box(render::Rect dialog) const;
    render::Rect reset_all_box(render::Rect dialog) const;
    render::Rect use_box(render::Rect dialog, float item_top, float item_height) const;
    render::Rect keep_box(render::Rect dialog, float item_top, float item_height) const;

    std::vector<studio::PaletteEntry> rows;
    std::optional<std::size_t> selected;
    std::optional<std::size_t> hovered;
    widgets::TextField search;
    std::vector<render::CaretStop> search_stops;
    std::vector<std::array<widgets::ButtonState, 3>> row_buttons;  // keys box, reset, remove
    ShortcutChange change;
    widgets::ScrollArea scroll;
    float reset_all_width = 87;
    float done_width = 52;
    float keep_width = 90;
    float use_width = 76;
    float conflict_lines = 2;
    widgets::ButtonState corner;
    widgets::ButtonState reset_all;
    widgets::ButtonState done;
    widgets::ButtonState keep;
    widgets::ButtonState use_here;
    widgets::KeptCopyClipboard clipboard;

private:
    void lay_out(const views::ViewModel& model, render::Rect dialog, std::vector<ShortcutListItem>& items);
    void move_selection(const views::ViewModel& model, int step, render::Rect dialog);
    void query_changed();
};

}  // namespace morvalet::dialogs
