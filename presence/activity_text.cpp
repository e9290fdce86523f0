/*
 * Turns what the studio reports into the activity shown in the chat client. clean_text flattens
 * names to single-spaced printable text. project_line joins the project name, the tempo and the
 * key with separators, shortening only the name so that the line fits 128 bytes. build_activity
 * fills the fixed fields from the profile. A line under two characters is dropped rather than
 * sent.
 */
#include "presence/activity_text.hpp"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "presence/presence_profile.hpp"
#include "presence/studio_profile.hpp"

namespace morvalet::presence {

namespace activity_text {

constexpr std::size_t line_limit = 128;
constexpr std::string_view separator = " \u00b7 ";
constexpr std::string_view ellipsis = "\u2026";

std::optional<std::string> tempo_text(std::optional<double> tempo) {
    if (!tempo || !std::isfinite(*tempo) || *tempo <= 0 || *tempo >= 10000) return std::nullopt;
    const double whole = std::round(*tempo);
    // Within 0.05 of a whole number the tempo is shown whole, else with one decimal: 120.04 gives
    // "120 bpm", 120.06 gives "120.1 bpm".
    if (std::abs(*tempo - whole) < 0.05) return fmt::format("{:.0f} bpm", whole);
    return fmt::format("{:.1f} bpm", *tempo);
}

// The longest beginning of `name` of at most `room` bytes that ends on a
// character boundary, without white space at its end, and "…".
std::string shortened(std::string_view name, std::size_t room) {
    std::size_t end = 0;
    for (std::size_t at = 0; at < name.size();) {
        std::size_t next = at;
        base::next_code_point(name, next);
        // room must be at least the ellipsis size of 3 bytes or this subtraction wraps;
        // project_line never passes less. With room 10, at most 7 bytes are kept, ending on a
        // character boundary.
        if (next > room - ellipsis.size()) break;
        at = end = next;
    }
    std::string cut(base::trim_white_space(name.substr(0, end)));
    // Trimming the front changes nothing: a cleaned name has no blank there.
    cut.append(ellipsis);
    return cut;
}

std::optional<std::string> project_line(const ActivitySource& source) {
    std::string name = clean_text(source.project_name);
    std::vector<std::string> others;
    if (auto tempo = tempo_text(source.tempo)) others.push_back(std::move(*tempo));
    std::string key = clean_text(source.key_name.value_or(""));
    // A key over 32 bytes is left out entirely, not shortened.
    if (!key.empty() && key.size() <= 32) others.push_back(std::move(key));
    std::size_t taken = 0;
    for (const auto& part : others) taken += part.size();
    std::size_t separators = others.size();
    // Each other part follows one 4-byte separator when a name leads; without a name the first
    // part needs none. "120 bpm" and "C minor" take 14 + 2×4 = 22 bytes, leaving 106 for the name.
    if (name.empty() && separators > 0) --separators;
    taken += separators * separator.size();
    const std::size_t room = taken < line_limit ? line_limit - taken : 0;
    // With under 3 bytes of room not even the ellipsis fits, so the name is dropped.
    if (name.size() > room) name = room < ellipsis.size() ? std::string() : shortened(name, room);
    std::string line = name;
    for (const auto& part : others) {
        if (!line.empty()) line.append(separator);
        line.append(part);
    }
    if (base::code_point_count(line) < 2) return std::nullopt;
    return line;
}

}  // namespace activity_text

std::string clean_text(std::string_view text) {
    std::string out;
    bool blank = false;  // a blank is owed before the next piece
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = base::next_code_point(text, at).value_or(base::replacement_character);
        // C0 controls, DEL and C1 controls become spaces and then merge with the white space
        // around them.
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) c = U' ';
        if (base::is_white_space(c)) {
            // A blank is owed only after something was written and paid only before the next
            // piece, so leading and trailing blanks vanish and runs collapse: "  a\t\nb  " gives
            // "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) out.push_back(' ');
        blank = false;
        base::append_utf8(out, c);
    }
    return out;
}

Activity build_activity(const ActivitySource& source, const PresenceProfile& profile) {
    Activity activity;
    activity.details = "Making music";
    if (source.include_project) activity.state = activity_text::project_line(source);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(source.started_at.time_since_epoch()).count();
    // Start times before one second past the epoch are left out.
    if (seconds >= 1) activity.start = static_cast<std::uint64_t>(seconds);
    activity.large_image = profile.large_image;
    if (profile.large_image) activity.large_text = "Morvalet";
    // Exactly one button, whose link is the profile's as it stands; check_activity rejects it if
    // empty.
    activity.buttons.push_back({std::string(studio_button_label), profile.website_url});
    return activity;
}

}  // namespace morvalet::presence
