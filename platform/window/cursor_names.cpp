/*
 * Maps each CursorShape to the cursor theme names to try, using a fixed table whose rows follow
 * the enum's order.
 */
#include "platform/window/cursor_names.hpp"

namespace morvalet::window_shell {

const std::array<const char*, 3>& cursor_theme_names(CursorShape shape) {
    // In the order of CursorShape.
    static constexpr std::array<std::array<const char*, 3>, 15> names = {{
        {"default", "left_ptr", nullptr},
        {"pointer", "hand2", "pointing_hand"},
        {"text", "xterm", nullptr},
        {"col-resize", "ew-resize", "sb_h_double_arrow"},
        {"row-resize", "ns-resize", "sb_v_double_arrow"},
        {"grab", "openhand", nullptr},
        {"grabbing", "closedhand", nullptr},
        {"n-resize", "top_side", nullptr},
        {"s-resize", "bottom_side", nullptr},
        {"w-resize", "left_side", nullptr},
        {"e-resize", "right_side", nullptr},
        {"nw-resize", "top_left_corner", nullptr},
        {"ne-resize", "top_right_corner", nullptr},
        {"sw-resize", "bottom_left_corner", nullptr},
        {"se-resize", "bottom_right_corner", nullptr},
    }};
    // The table must have one row for every value up to ResizeSouthEast, or this fails to compile.
    static_assert(names.size() == static_cast<std::size_t>(CursorShape::ResizeSouthEast) + 1);
    const auto index = static_cast<std::size_t>(shape);
    // A value outside the table gets row 0's names; the returned reference points into static
    // storage and stays valid for the whole program.
    return index < names.size() ? names[index] : names[0];
}

}  // namespace morvalet::window_shell
