#pragma once
// A dialog is a view that also places itself in the window's content area;
// only one is open at a time and it takes every pointer event and key while
// it is.
#include "render/geometry.hpp"
#include "views/interface/view.hpp"

namespace morvalet::views {

class Dialog : public View {
public:
    // 15. The dialog's rectangle within the content area; its other
    // operations receive this rectangle.
    virtual render::Rect place(render::Rect content) = 0;
};

}  // namespace morvalet::views
