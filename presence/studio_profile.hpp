#pragma once
// The studio's own presence values, fixed when the program is built.
#include <string_view>

namespace morvalet::presence {

struct PresenceProfile;

// The chat service's application number (a build option), the site's
// address and the image asset shown with the activity.
PresenceProfile studio_profile();

// The label of the activity's one button, naming the site without its scheme.
extern const std::string_view studio_button_label;

}  // namespace morvalet::presence
