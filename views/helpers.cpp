/*
 * Implements the view helpers shared by the panels. It looks up grid steps, copies and compares
 * selections and id sets, shifts copied notes in pitch with results held inside 32 bits, and
 * formats pan as text. It also provides a clamp that panics on reversed bounds, localized text
 * that falls back to the message id, and theme text sizes with fallbacks.
 */
#include "views/helpers.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "base/panic.hpp"
#include "render/theme.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::views {

// Kinds 0 and 1 depend on the metre: a bar is beats_per_bar beat units, and a beat is one unit.
// Kinds 2 to 5 are fixed fractions. In the tests a quarter note with 4 beats gives a bar of 4 and
// a beat of 1, and an eighth note with 6 beats gives 3 and 1/2. Kind 6 and any higher value give
// none.
std::optional<units::Rational> grid_step(std::uint8_t grid, units::NoteValue beat_unit, std::uint8_t beats_per_bar) {
    switch (grid) {
    case 0: return rational::note_values_length(beat_unit, beats_per_bar);
    case 1: return rational::note_values_length(beat_unit, 1);
    case 2: return rational::exact(1, 2);
    case 3: return rational::exact(1, 4);
    case 4: return rational::exact(1, 8);
    case 5: return rational::exact(1, 3);
    default: return std::nullopt;
    }
}

Selection clone_selection(const Selection& selection) { return selection; }

std::optional<IdSet> clone_id_set(const std::optional<IdSet>& set) { return set; }

bool id_sets_equal(const IdSet& a, const IdSet& b) { return a == b; }

std::vector<model::ObjectId> ids_of_set(const IdSet& set) { return {set.begin(), set.end()}; }

std::vector<command::CopiedNote> repitch_notes(const std::vector<command::CopiedNote>& notes, std::int32_t semitones) {
    // Works on a copy, so the caller's notes keep their pitches.
    std::vector<command::CopiedNote> moved = notes;
    for (command::CopiedNote& note : moved) {
        // Widens to 64 bits before multiplying, so even 0x7fffffff semitones (×100) cannot
        // overflow before the clamp. That case saturates at the int32 maximum.
        std::int64_t pitch = std::int64_t{note.pitch} + std::int64_t{semitones} * 100;
        pitch = std::max<std::int64_t>(std::min<std::int64_t>(pitch, std::numeric_limits<std::int32_t>::max()),
                                       std::numeric_limits<std::int32_t>::min());
        note.pitch = static_cast<std::int32_t>(pitch);
    }
    return moved;
}

std::string pan_text(double pan) {
    // Rounds to whole percent before testing, so ±0.004 gives 0 and shows "C", while 0.006 gives 1
    // and shows "1 R". NaN and infinity also fall to "C". The side is taken from the sign of `pan`
    // and the number is printed without its sign.
    double r = std::round(100 * pan);
    if (!std::isfinite(r) || std::fabs(r) < 1) return "C";
    return fmt::format("{:.0f} {}", std::fabs(r), pan < 0 ? "L" : "R");
}

std::int32_t clamp(std::int32_t value, std::int32_t low, std::int32_t high) {
    // A reversed range stops the program with both bounds in the message; clamp(1, 4, 3) reports
    // "4 above 3".
    if (low > high) base::panic(fmt::format("views::clamp was given {} above {}", low, high));
    return value < low ? low : value > high ? high : value;
}

std::string view_text(const studio::ViewModel& model, std::string_view id,
                      std::initializer_list<localization::MessageArgument> arguments) {
    // With no localizer the id itself is returned and the arguments are ignored.
    if (!model.localizer) return std::string(id);
    return localization::format_message(*model.localizer, id, arguments);
}

// A size of zero or below counts as unset and falls back to 11 for captions and 13 for body text.
float caption_size(const render::Theme& theme) { return theme.text_caption > 0 ? theme.text_caption : 11; }
float body_size(const render::Theme& theme) { return theme.text_body > 0 ? theme.text_body : 13; }

}  // namespace morvalet::views
