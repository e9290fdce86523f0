#pragma once
// The themes the person can pick (four built in, then the files of the
// themes folder), loading the chosen one, and the theme in force for the
// side the appearance calls for.
#include <string_view>

#include "render/theme.hpp"
#include "views/view_model/studio_fields.hpp"

namespace morvalet::studio {
class Studio;
}

namespace morvalet::application {

// Rebuilds `state.themes`: the built-in ones, then the folder's theme files
// sorted by their lower-cased names.
void list_themes(studio::ThemeState& state);

// Loads the theme of `id` into `state`: its document and how it went. A
// theme that cannot be loaded leaves the document empty.
void load_theme(studio::ThemeState& state, std::string_view id);

// The built-in theme of the side with the state's document applied over it.
render::Theme resolve_theme(const studio::ThemeState& state, bool light);

// Whether the settings' appearance calls for the light side now: the
// desktop's preference for "system", light only when it says light.
bool wants_light(const studio::Studio& studio);

// With `reload`, loads the settings' theme first; then installs the theme
// in force for the side the appearance calls for.
void apply_theme(studio::Studio& studio, bool reload);

// When the window gains focus: the list rebuilt and a file theme read again,
// so that one added, edited or removed while the studio ran shows at once.
void reload_user_theme(studio::Studio& studio);

}  // namespace morvalet::application
