#pragma once
// One activity as the chat client shows it, the limits the chat service sets
// on it, and its JSON form.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvalet::presence {

struct ActivityButton {
    std::string label;
    std::string url;
    friend bool operator==(const ActivityButton&, const ActivityButton&) = default;
};

// Equal when every field is equal: texts byte for byte, an absent field
// only to an absent one, the buttons element by element.
struct Activity {
    std::string details;
    std::optional<std::string> state;
    std::optional<std::uint64_t> start;  // whole seconds since the Unix epoch
    std::optional<std::string> large_image;
    std::optional<std::string> large_text;
    std::vector<ActivityButton> buttons;
    friend bool operator==(const Activity&, const Activity&) = default;
};

enum class ActivityField { details, state, large_image, large_text, buttons, label, url };

// The first field that breaks a limit; `button` counts from 0 for a label
// or a link.
struct ActivityProblem {
    ActivityField field = ActivityField::details;
    bool too_long = false;
    std::size_t button = 0;
    friend bool operator==(const ActivityProblem&, const ActivityProblem&) = default;
};

// None when the activity keeps every limit (characters are scalar values,
// sizes UTF-8 bytes), checked field by field in the chat service's order.
std::optional<ActivityProblem> check_activity(const Activity& activity);

// The activity object as compact JSON with its keys in byte order.
std::string activity_json(const Activity& activity);

}  // namespace morvalet::presence
