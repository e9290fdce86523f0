// The help menu's licence notices, shown as a file by the desktop.
#include "application/studio/record/studio.hpp"

namespace morvalet::studio {

void Studio::open_licences() {
    if (!home_services) return;
    const auto written = home_services->write_licences_file(*this);
    std::optional<std::string> failure;
    if (!written)
        failure = written.error();
    else if (window_services)
        failure = window_services->show_in_file_manager(written->string());
    // Not a message of the bundles: the licences are in English whatever the
    // language, and so is this line.
    if (failure) push_status("The licences could not be opened: " + *failure);
}

}  // namespace morvalet::studio
