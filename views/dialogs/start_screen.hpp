#pragma once
// The screen shown over the whole window while no project is open: a bar
// with the menu and account buttons and the window buttons, the wordmark,
// five ways to start, and the recent projects followed by the account's
// projects not on this computer. It only pushes actions.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/geometry.hpp"
#include "views/view_model/start_screen.hpp"
#include "views/window_buttons.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::dialogs {

// A focusable entry: the five Start rows, the recent rows, the cloud rows.
struct StartEntry {
    enum class Kind : std::int8_t { None = -1, Start = 0, Recent = 1, Cloud = 2 };
    Kind kind = Kind::None;
    std::size_t index = 0;
    friend bool operator==(const StartEntry&, const StartEntry&) = default;
};

struct CloudProjectRow {
    enum class State : std::uint8_t { Downloading = 0, DownloadingFraction = 1, Available = 2 };
    std::string id;
    std::string name;
    State state = State::Available;
    float fraction = 0;  // DownloadingFraction only
    std::uint64_t size = 0;
    friend bool operator==(const CloudProjectRow&, const CloudProjectRow&) = default;
};

// What the studio tells the start screen each frame.
struct StartScreenData {
    std::vector<CloudProjectRow> cloud;
    std::optional<std::string> email;
    std::uint8_t account_state = 0;  // 0 signed out, 1 to 3 signing in, 4 signed in
    std::string account_page;        // the account web page; empty when the build has none
};

// The data of the studio the model lends; empty without one.
StartScreenData start_screen_data_of(const views::ViewModel& model);

struct StartLayout {
    render::Rect bar, menu, account, wordmark, start_heading, recent_heading, list, footer, strip;
    std::array<render::Rect, 5> start_rows{};
    float column_left = 0;
    float column_width = 0;
    float top = 0;

    render::Rect list_row(std::size_t n, float offset) const {
        return {list.x, list.y + 44 * static_cast<float>(n) - offset, list.width, 44};
    }
};

// The downloading percentage: the fraction within 0 to 1, to the nearest
// whole number, halves away from zero.
int download_percent(float fraction);
// The first letter or digit of the address, in upper case.
std::optional<std::string> account_initial_of(const std::optional<std::string>& email);

class StartScreenView final : public studio::StartScreen {
public:
    StartScreenView(std::vector<studio::RecentProjectRow> rows, std::optional<std::size_t> focused);

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    void replace_recent(std::vector<studio::RecentProjectRow> rows) override;

    void sync(const StartScreenData& data);
    // Lays out and keeps the list's content and viewport, the offset clamped.
    StartLayout lay_out(render::Rect rect);
    StartEntry entry_at(const StartLayout& layout, float x, float y) const;
    void move_focus(bool forward);
    void activate(StartEntry entry, views::Actions& actions) const;
    void scroll_into_view(StartEntry entry);

    StartEntry focus;
    StartEntry hover;
    StartEntry pressed;
    std::vector<studio::RecentProjectRow> recent;
    std::vector<CloudProjectRow> cloud;
    widgets::ScrollArea scroll;
    views::WindowButtons window_buttons;
    std::optional<std::string> account_initial;
    widgets::ButtonState remove_button;
    widgets::ButtonState menu_button;
    widgets::ButtonState account_button;
    std::uint8_t account_state = 0;
    std::function<StartScreenData(const views::ViewModel&)> read_data = start_screen_data_of;

private:
    StartScreenData begin(const views::ViewModel& model);
};

}  // namespace morvalet::dialogs
