#pragma once
// Small helpers the views and panels share: grid steps, copies and
// comparisons of selections, copied notes moved in pitch, pan as text,
// messages and the theme's text sizes.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/clipboard.hpp"
#include "localization/localizer.hpp"
#include "units/note_value.hpp"
#include "units/rational.hpp"
#include "views/view_model/selection.hpp"

namespace morvalet::render {
struct Theme;
}
namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::views {

using studio::IdSet;
using studio::Selection;

// Grid kinds 0 to 6: "Bar", "Beat", "1/8", "1/16", "1/32", "1/8T", "Off".
// One step in beats; none for "Off" or an unknown kind.
std::optional<units::Rational> grid_step(std::uint8_t grid, units::NoteValue beat_unit, std::uint8_t beats_per_bar);

Selection clone_selection(const Selection& selection);
std::optional<IdSet> clone_id_set(const std::optional<IdSet>& set);
bool id_sets_equal(const IdSet& a, const IdSet& b);
std::vector<model::ObjectId> ids_of_set(const IdSet& set);

// Each pitch raised by `semitones` × 100 cents, kept within 32 bits.
std::vector<command::CopiedNote> repitch_notes(const std::vector<command::CopiedNote>& notes, std::int32_t semitones);

// "C" near the centre, else the whole percent and " L" or " R" ("25 L").
std::string pan_text(double pan);

// The message in the view model's language; its id where there is no
// localizer (a view drawn before the studio lent one).
std::string view_text(const studio::ViewModel& model, std::string_view id,
                      std::initializer_list<localization::MessageArgument> arguments = {});
// The theme's caption and body text sizes, with the usual ones where a
// theme leaves them unset.
float caption_size(const render::Theme& theme);
float body_size(const render::Theme& theme);

// `value` within low … high; low above high is a broken invariant.
std::int32_t clamp(std::int32_t value, std::int32_t low, std::int32_t high);

}  // namespace morvalet::views
