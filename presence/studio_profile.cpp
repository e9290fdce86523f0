/*
 * Builds the studio's fixed profile; the application number comes from a build-time macro.
 */
#include "presence/studio_profile.hpp"

#include "presence/presence_profile.hpp"

namespace morvalet::presence {

const std::string_view studio_button_label = "Visit morvalet.org";

PresenceProfile studio_profile() {
    return PresenceProfile{MORVALET_CHAT_APPLICATION_ID, "https://morvalet.org", "mark"};
}

}  // namespace morvalet::presence
