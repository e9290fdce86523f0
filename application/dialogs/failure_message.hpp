#pragma once
// The one message box of the studio: why it could not start, of the error
// level, with a title, a body and one OK button, shown by the desktop's
// dialog program. Returns when the person closed it.
#include <string_view>

namespace morvalet::dialogs {

// True when a dialog program showed the box; otherwise the title and the
// body went to standard error.
bool show_failure_message(std::string_view title, std::string_view body);

}  // namespace morvalet::dialogs
