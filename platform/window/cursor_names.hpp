#pragma once
// The cursor theme's names for each cursor shape: the usual name first, then
// older ones; unused places are null.
#include <array>

#include "platform/window/window_shell.hpp"

namespace morvalet::window_shell {

const std::array<const char*, 3>& cursor_theme_names(CursorShape shape);

}  // namespace morvalet::window_shell
