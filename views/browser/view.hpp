#pragma once
// The browser pane: under a search field, the Samples tab lists the
// recordings the song plays (with a button to load more audio and a link to
// the samples library) and the Project tab the tracks in their nesting with
// their clips. A sample is dragged onto a track or double-clicked to place
// it; a click on a track or clip selects it. Every change leaves as an
// action.
#include <string>

#include "views/browser/rows.hpp"
#include "views/browser_list.hpp"
#include "views/interface/view.hpp"
#include "widgets/clipboard.hpp"

namespace morvalet::browser {

using render::Rect;

// The samples library page the link opens; empty when the build has none.
std::string library_page_address();

// How far the pointer goes from a sample's press before the press becomes
// a drag, logical px.
inline constexpr float drag_distance = 4;

// A sample row's detail shows only where it leaves the name more than 60 px
// of the row, beside the uses count of `count_width`.
bool detail_fits(Rect row, float count_width, float detail_width);

class BrowserView : public views::View {
public:
    views::BrowserState state;
    widgets::KeptCopyClipboard clipboard;  // for the search field
    AnalysisSource analysis = analysis_of_studio;
    std::string library_page = library_page_address();

    explicit BrowserView(widgets::SystemClipboardConnection* connection = nullptr) : clipboard(connection) {}

    void draw(const views::ViewModel& model, render::Painter& painter, Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, Rect rect, float x, float y) override;
    void drag_ended(const views::ViewModel& model, views::Actions& actions) override;
    void hover_changed(bool hovered, views::Actions& actions) override;
};

}  // namespace morvalet::browser
