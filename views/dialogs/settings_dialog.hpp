#pragma once
// The settings dialog: a column of six categories and the page of the one
// chosen. Every change goes to the studio as "settings.change" (or an
// account command); the dialog keeps only what it shows: the page, the
// scroll, the sign-in fields, hover and press marks, and the line counts
// of the last drawing, which the next event's layout uses.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "render/measure.hpp"
#include "views/dialogs/settings_values.hpp"
#include "views/interface/dialog.hpp"
#include "views/view_model/kept_data.hpp"
#include "views/view_model/overlay_dialogs.hpp"
#include "widgets/clipboard.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::dialogs {

using studio::SettingsCategory;
using studio::SignInStep;

// Every button and toggle row with a hover and press pair of its own.
enum class SettingsButton : std::uint8_t {
    account_main,
    account_page,
    account_new_code,
    account_change_address,
    keep_in_sync,
    size_minus,
    size_plus,
    technical_details,
    check_for_updates,
    show_notices,
    show_activity,
    show_project,
    input_previous,
    input_next,
    input_monitoring,
    language_previous,
    language_next,
    theme_previous,
    theme_next,
    open_themes_folder,
    devices,
    storage_show,
    storage_export_all,
};
inline constexpr std::size_t settings_button_count = 23;

// The wrapped texts whose line counts the layout keeps.
enum class Description : std::uint8_t {
    interface_size,
    animations,
    recording_input,
    technical_details,
    publisher,
    crash_reports,
    presence_activity,
    presence_project,
    theme,
    theme_problem,
    language,
    account,
    keep_in_sync,
    account_free,
};
inline constexpr std::size_t description_count = 14;

// One row of the storage page: the size measured when the dialog opened
// (0 once cleared), its Clear button and its description's line count.
struct KeptRow {
    studio::KeptDataSize data;
    widgets::ButtonState clear;
    float lines = 2;
};

// The rectangles of one event or drawing; nothing of it is kept.
struct SettingsLayout {
    render::Rect dialog;
    render::Rect viewport;  // the page's part of the dialog
    float left = 0;         // the content column
    float width = 0;
    float top = 0;  // scrolled
    std::array<render::Rect, 6> rows{};
    render::Rect corner;
    std::array<std::optional<render::Rect>, settings_button_count> buttons{};
    std::optional<render::Rect> appearance, presets, animations, crash_reports;
    std::array<std::optional<float>, description_count> descriptions{};  // window y
    std::optional<render::Rect> theme_title, status_line, field_label, field_box, keep_row;
    std::vector<float> separators;  // window y
    std::vector<float> kept_rows;   // window y of each storage row
    float bottom = 0;               // the page's end below the content top
    float content_height = 0;

    float right() const { return left + width; }
};

class SettingsDialog final : public views::Dialog {
public:
    SettingsDialog(std::vector<studio::KeptDataSize> kept, bool offer_presence);

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    render::Rect place(render::Rect content) override;
    // While the last drawing changed what the layout reads of it.
    bool animating(const views::ViewModel& model, double now) override;

    // The page of `page` laid out in `dialog` with the current scroll.
    SettingsLayout layout(SettingsCategory page, render::Rect dialog, SignInStep step) const;
    // The sign-in fields follow the account's step (see account_page.cpp).
    void follow_sign_in(const studio::AccountViewData& account);
    void select_category(SettingsCategory chosen);

    std::optional<std::size_t> size_hover;
    std::optional<std::size_t> animations_hover;
    std::optional<std::size_t> crash_hover;
    std::optional<std::size_t> appearance_hover;
    widgets::TextField email_field;
    widgets::TextField code_field;
    std::vector<KeptRow> kept;
    std::optional<std::vector<render::CaretStop>> email_stops;
    std::optional<std::vector<render::CaretStop>> code_stops;
    std::array<float, description_count> line_counts{};
    // A page is laid out with the line counts of its last drawing: when a
    // drawing changed them (a text that wraps anew, a storage row's
    // description), the page is not where it will settle and asks for one
    // more frame itself rather than waiting for the next input.
    bool settling = false;
    float scroll = 0;
    std::array<widgets::ButtonState, 6> category_flags{};
    widgets::ButtonState corner;
    std::array<widgets::ButtonState, settings_button_count> buttons{};
    bool focus_requested = false;
    bool offer_presence = true;
    SettingsCategory category = SettingsCategory::interface;
    std::uint8_t seen_account_state = 255;  // none seen yet
    // As the last event saw them, for placing: the Interface page holds the
    // theme problem, the Account page the keep-in-sync switch.
    bool theme_problem_shown = false;
    bool project_open = false;
    bool account_page_known = false;  // the build has the account page's address
    widgets::KeptCopyClipboard clipboard;
    // Where the shown values come from: the studio the model lends.
    std::function<SettingsValues(const views::ViewModel&)> read_values = settings_values_of;

    widgets::ButtonState& button(SettingsButton which) { return buttons[static_cast<std::size_t>(which)]; }
    float lines(Description which) const { return line_counts[static_cast<std::size_t>(which)]; }
    float& lines(Description which) { return line_counts[static_cast<std::size_t>(which)]; }

private:
    SettingsValues begin_event(const views::ViewModel& model);
    void draw_page(const views::ViewModel& model, render::Painter& painter, render::Rect rect);
};

// The starting state: the kept-data rows as measured, presence offered or
// not; the scene images fill the sign-in fields with sample texts.
std::unique_ptr<SettingsDialog> settings_dialog_state(std::vector<studio::KeptDataSize> kept, bool offer_presence);
void settings_dialog_with_account_fields(SettingsDialog& state, std::string_view address, std::string_view code);
// The dialog for an opened overlay: on the Account page with the sign-in
// field to be focused when `data.connect` asks for it.
std::unique_ptr<views::Dialog> make_settings_dialog(const studio::SettingsDialogData& data);

// The control under a point (for the pointing hand): the rectangles that
// are present, in order.
std::vector<render::Rect> shown_rects(std::span<const std::optional<render::Rect>> rects);

}  // namespace morvalet::dialogs
