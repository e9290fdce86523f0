#pragma once
// The desktop's X resources (the RESOURCE_MANAGER text of the root window).
#include <string_view>

namespace morvalet::window_shell {

// The scale factor the desktop asks for: its "Xft.dpi" over 96, or 1.0 when
// the resources name no usable dpi.
double scale_factor_of_resources(std::string_view resources);

}  // namespace morvalet::window_shell
