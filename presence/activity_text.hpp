#pragma once
// What the studio knows, made into the activity the chat client shows:
// "Making music", and the project line when the person lets it show.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "presence/activity.hpp"

namespace morvalet::presence {

struct PresenceProfile;

struct ActivitySource {
    bool include_project = false;  // the three below are used only with this
    std::string project_name;
    std::optional<double> tempo;          // beats per minute
    std::optional<std::string> key_name;  // "E♭ major"
    // Wall-clock time from which the chat client counts the time so far.
    std::chrono::sys_time<std::chrono::nanoseconds> started_at{};
};

// An activity within the chat service's limits for any profile within them.
Activity build_activity(const ActivitySource& source, const PresenceProfile& profile);

// One line of text: control characters become blanks, every run of white
// space one blank, none at either end. Bytes that are not UTF-8 become U+FFFD.
std::string clean_text(std::string_view text);

}  // namespace morvalet::presence
