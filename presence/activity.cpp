/*
 * Checks an activity against the chat service's limits and writes it as JSON. The check goes field
 * by field in a fixed order and stops at the first problem, so an activity with several faults
 * reports only the earliest. The JSON writer emits keys in a fixed sequence that is already byte
 * order, so nothing is sorted at run time.
 */
#include "presence/activity.hpp"

#include "base/utf8.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::presence {

namespace activity_limits {

// A text of at least `least` characters and at most `most` bytes.
std::optional<bool> characters_and_bytes(const std::string& text, std::size_t least, std::size_t most) {
    // The byte maximum is tested first and answers true (too long), the character minimum answers
    // false (too short), and nullopt means the text fits: 129 ASCII bytes give true, "x" gives
    // false.
    if (text.size() > most) return true;
    if (base::code_point_count(text) < least) return false;
    return std::nullopt;
}

}  // namespace activity_limits

std::optional<ActivityProblem> check_activity(const Activity& activity) {
    using activity_limits::characters_and_bytes;
    const auto problem = [](ActivityField field, bool too_long, std::size_t button = 0) {
        return std::optional<ActivityProblem>(ActivityProblem{field, too_long, button});
    };
    // A text that is not UTF-8 cannot be sent as JSON at all.
    const auto broken = [](const std::optional<std::string>& text) { return text && !base::is_valid_utf8(*text); };
    // Invalid UTF-8 is reported as not too long, before any length is measured.
    if (!base::is_valid_utf8(activity.details)) return problem(ActivityField::details, false);
    if (auto too_long = characters_and_bytes(activity.details, 2, 128)) return problem(ActivityField::details, *too_long);
    if (broken(activity.state)) return problem(ActivityField::state, false);
    if (activity.state)
        if (auto too_long = characters_and_bytes(*activity.state, 2, 128)) return problem(ActivityField::state, *too_long);
    if (broken(activity.large_image)) return problem(ActivityField::large_image, false);
    // The image key is limited in bytes only: empty counts as too short, more than 32 bytes as too
    // long.
    if (activity.large_image) {
        if (activity.large_image->empty()) return problem(ActivityField::large_image, false);
        if (activity.large_image->size() > 32) return problem(ActivityField::large_image, true);
    }
    if (broken(activity.large_text)) return problem(ActivityField::large_text, false);
    if (activity.large_text)
        if (auto too_long = characters_and_bytes(*activity.large_text, 2, 128))
            return problem(ActivityField::large_text, *too_long);
    // More than two buttons is reported against the buttons field before any single button is
    // examined.
    if (activity.buttons.size() > 2) return problem(ActivityField::buttons, true);
    for (std::size_t i = 0; i < activity.buttons.size(); ++i) {
        const auto& button = activity.buttons[i];
        // Within one button the label comes before the link; labels are limited in characters
        // (32), links in bytes (512).
        if (button.label.empty() || !base::is_valid_utf8(button.label)) return problem(ActivityField::label, false, i);
        if (base::code_point_count(button.label) > 32) return problem(ActivityField::label, true, i);
        if (button.url.empty() || !base::is_valid_utf8(button.url)) return problem(ActivityField::url, false, i);
        if (button.url.size() > 512) return problem(ActivityField::url, true, i);
    }
    return std::nullopt;
}

std::string activity_json(const Activity& activity) {
    std::string out;
    platform::json::Writer json(out);
    json.begin_object();
    // Keys go in byte order by hand (assets, buttons, details, state, timestamps; large_image
    // before large_text; label before url), so a new key must be written in its sorted place. The
    // assets object appears only when one of its fields is present.
    if (activity.large_image || activity.large_text) {
        json.key("assets").begin_object();
        if (activity.large_image) json.key("large_image").write_string(*activity.large_image);
        if (activity.large_text) json.key("large_text").write_string(*activity.large_text);
        json.end_object();
    }
    if (!activity.buttons.empty()) {
        json.key("buttons").begin_array();
        for (const auto& button : activity.buttons)
            json.begin_object().key("label").write_string(button.label).key("url").write_string(button.url).end_object();
        json.end_array();
    }
    json.key("details").write_string(activity.details);
    if (activity.state) json.key("state").write_string(*activity.state);
    if (activity.start) json.key("timestamps").begin_object().key("start").write_integer(*activity.start).end_object();
    json.end_object();
    return out;
}

}  // namespace morvalet::presence
