// The four built-in theme texts. The studio's own sets every token; the
// community ones set only colours and take the rest from it.
#include <array>

#include "render/theme.hpp"

namespace morvalet::render::theme {
namespace {

// The shared tables hold eight numbers and each side table 28 colours, 36 names in all, which is
// every token resolve checks, so dropping any line stops the program at the first builtin() call.
// Values are strings with units and arrive in the Theme's units, so "120ms" ends up as 0.12 s. Key
// order within a table does not matter, since resolve checks names rather than positions. The dark
// side puts a near-black window under near-white text and the light side the reverse, which is
// what is_light compares.
constexpr std::string_view morvalet_text = R"toml(# Morvalet: the studio's own theme, dark and light.
# Tables outside [dark] and [light] hold what the two sides share. This theme
# sets every value; every other theme, a person's own included, sets only what
# it changes and takes the rest from this one.

[text]
caption = "11px"
body = "13px"
heading = "15px"

[duration]
fast = "120ms"
medium = "180ms"

[radius]
clip = "2px"
control = "3px"
overlay = "6px"

[dark.color]
surface-window = "#101013"
surface-panel = "#16161a"
surface-raised = "#1c1c21"
surface-hover = "#24242a"
surface-active = "#2e2e35"
border-subtle = "#212126"
border-panel = "#2a2a31"
border-strong = "#3a3a42"
text-primary = "#e6e6ea"
text-secondary = "#a0a0aa"
text-tertiary = "#868691"
accent = "#46d6a0"
accent-muted = "#2c6c56"
recording = "#e0554f"
warning = "#d99a3c"
track-crimson = "#c76a7d"
track-brick = "#c67a5e"
track-ochre = "#b3924f"
track-olive = "#8fa055"
track-green = "#72a562"
track-teal = "#55a3a3"
track-sky = "#5f97c4"
track-blue = "#7b8ccc"
track-violet = "#9b83c8"
track-pink = "#c07ab0"
track-slate = "#8a8a95"
track-graphite = "#80808b"
accent-strong = "#87e4c1"

[light.color]
surface-window = "#e8e8ec"
surface-panel = "#f3f3f5"
surface-raised = "#fbfbfc"
surface-hover = "#e4e4e9"
surface-active = "#d8d8de"
border-subtle = "#e2e2e7"
border-panel = "#d4d4da"
border-strong = "#bdbdc6"
text-primary = "#1b1b20"
text-secondary = "#53535d"
text-tertiary = "#63636d"
accent = "#13906a"
accent-muted = "#c3e8d9"
recording = "#cf3a35"
warning = "#a8670f"
track-crimson = "#b04d61"
track-brick = "#ad5c3e"
track-ochre = "#94722d"
track-olive = "#6d8033"
track-green = "#4f8742"
track-teal = "#348585"
track-sky = "#3b78a8"
track-blue = "#5767b0"
track-violet = "#7a5fac"
track-pink = "#a35791"
track-slate = "#6a6a76"
track-graphite = "#5f5f6a"
accent-strong = "#0a6a4c"
)toml";

// Only [dark.color] and [light.color] appear, each side setting all 28 colour keys, so the eight
// sizes, durations and radii must come from the studio's text. Keys may share a value, as
// recording and track-crimson do on both sides here; each still fills its own field.
constexpr std::string_view catppuccin_text = R"toml(# Catppuccin: the Catppuccin palette: Mocha for dark, Latte for light,
# as published by its authors and mapped onto the studio's colour names.

[dark.color]
surface-window = "#11111b"
surface-panel = "#181825"
surface-raised = "#1e1e2e"
surface-hover = "#313244"
surface-active = "#45475a"
border-subtle = "#1e1e2e"
border-panel = "#313244"
border-strong = "#585b70"
text-primary = "#cdd6f4"
text-secondary = "#a6adc8"
text-tertiary = "#7f849c"
accent = "#cba6f7"
accent-muted = "#52476a"
accent-strong = "#e2cefb"
recording = "#f38ba8"
warning = "#fab387"
track-crimson = "#f38ba8"
track-brick = "#fab387"
track-ochre = "#f9e2af"
track-olive = "#d0e2a8"
track-green = "#a6e3a1"
track-teal = "#94e2d5"
track-sky = "#89dceb"
track-blue = "#89b4fa"
track-violet = "#cba6f7"
track-pink = "#f5c2e7"
track-slate = "#9399b2"
track-graphite = "#7f849c"

[light.color]
surface-window = "#dce0e8"
surface-panel = "#e6e9ef"
surface-raised = "#eff1f5"
surface-hover = "#ccd0da"
surface-active = "#bcc0cc"
border-subtle = "#dce0e8"
border-panel = "#ccd0da"
border-strong = "#acb0be"
text-primary = "#4c4f69"
text-secondary = "#5c5f77"
text-tertiary = "#6c6f85"
accent = "#8839ef"
accent-muted = "#daccf4"
accent-strong = "#6d2ebf"
recording = "#d20f39"
warning = "#df8e1d"
track-crimson = "#d20f39"
track-brick = "#fe640b"
track-ochre = "#df8e1d"
track-olive = "#909724"
track-green = "#40a02b"
track-teal = "#179299"
track-sky = "#04a5e5"
track-blue = "#1e66f5"
track-violet = "#8839ef"
track-pink = "#ea76cb"
track-slate = "#7c7f93"
track-graphite = "#8c8fa1"
)toml";

// Same shape as the text above. Its light side repeats the dark side's twelve track colours
// unchanged, and its window, hover and subtle-border surfaces share a single value.
constexpr std::string_view solarized_text = R"toml(# Solarized: the Solarized palette, dark and light,
# as published by its authors and mapped onto the studio's colour names.

[dark.color]
surface-window = "#002028"
surface-panel = "#002b36"
surface-raised = "#073642"
surface-hover = "#133e4a"
surface-active = "#1f4751"
border-subtle = "#073642"
border-panel = "#133e4a"
border-strong = "#586e75"
text-primary = "#93a1a1"
text-secondary = "#839496"
text-tertiary = "#74888c"
accent = "#268bd2"
accent-muted = "#0b4865"
accent-strong = "#92c5e8"
recording = "#dc322f"
warning = "#b58900"
track-crimson = "#dc322f"
track-brick = "#cb4b16"
track-ochre = "#b58900"
track-olive = "#859900"
track-green = "#589d4c"
track-teal = "#2aa198"
track-sky = "#268bd2"
track-blue = "#6c71c4"
track-violet = "#a054a3"
track-pink = "#d33682"
track-slate = "#586e75"
track-graphite = "#657b83"

[light.color]
surface-window = "#eee8d5"
surface-panel = "#fdf6e3"
surface-raised = "#fefaf1"
surface-hover = "#eee8d5"
surface-active = "#dcdacb"
border-subtle = "#eee8d5"
border-panel = "#dcdacb"
border-strong = "#93a1a1"
text-primary = "#073642"
text-secondary = "#586e75"
text-tertiary = "#657b83"
accent = "#268bd2"
accent-muted = "#c7dbdf"
accent-strong = "#1b6193"
recording = "#dc322f"
warning = "#b58900"
track-crimson = "#dc322f"
track-brick = "#cb4b16"
track-ochre = "#b58900"
track-olive = "#859900"
track-green = "#589d4c"
track-teal = "#2aa198"
track-sky = "#268bd2"
track-blue = "#6c71c4"
track-violet = "#a054a3"
track-pink = "#d33682"
track-slate = "#586e75"
track-graphite = "#657b83"
)toml";

// Same shape again. Only the light table puts a lighter window (#ebdbb2) under darker primary text
// (#3c3836); the dark table reverses that with #1d2021 under #ebdbb2, so is_light tells the two
// sides apart as it does for the other texts.
constexpr std::string_view gruvbox_text = R"toml(# Gruvbox: the Gruvbox palette, dark and light,
# as published by its authors and mapped onto the studio's colour names.

[dark.color]
surface-window = "#1d2021"
surface-panel = "#282828"
surface-raised = "#32302f"
surface-hover = "#3c3836"
surface-active = "#504945"
border-subtle = "#32302f"
border-panel = "#3c3836"
border-strong = "#665c54"
text-primary = "#ebdbb2"
text-secondary = "#bdae93"
text-tertiary = "#a89984"
accent = "#fabd2f"
accent-muted = "#67552a"
accent-strong = "#fcd782"
recording = "#fb4934"
warning = "#fe8019"
track-crimson = "#fb4934"
track-brick = "#fe8019"
track-ochre = "#fabd2f"
track-olive = "#b8bb26"
track-green = "#8ec07c"
track-teal = "#689d6a"
track-sky = "#83a598"
track-blue = "#458588"
track-violet = "#b16286"
track-pink = "#d3869b"
track-slate = "#928374"
track-graphite = "#7c6f64"

[light.color]
surface-window = "#ebdbb2"
surface-panel = "#fbf1c7"
surface-raised = "#f9f5d7"
surface-hover = "#f2e5bc"
surface-active = "#d5c4a1"
border-subtle = "#f2e5bc"
border-panel = "#ebdbb2"
border-strong = "#bdae93"
text-primary = "#3c3836"
text-secondary = "#665c54"
text-tertiary = "#7c6f64"
accent = "#b57614"
accent-muted = "#ead29a"
accent-strong = "#88580f"
recording = "#9d0006"
warning = "#af3a03"
track-crimson = "#9d0006"
track-brick = "#af3a03"
track-ochre = "#b57614"
track-olive = "#79740e"
track-green = "#427b58"
track-teal = "#689d6a"
track-sky = "#458588"
track-blue = "#076678"
track-violet = "#8f3f71"
track-pink = "#b16286"
track-slate = "#928374"
track-graphite = "#7c6f64"
)toml";

// Each entry holds an id, a display name and the TOML text. builtin() parses entry 0, so the
// studio's text, the only one here that sets every token, must stay first.
constexpr std::array<BuiltinTheme, 4> table{{
    {"morvalet", "Morvalet", morvalet_text},
    {"catppuccin", "Catppuccin", catppuccin_text},
    {"solarized", "Solarized", solarized_text},
    {"gruvbox", "Gruvbox", gruvbox_text},
}};

}  // namespace

// The span views the constexpr array, and each entry's string views point at string literals, so
// both stay valid for the whole program.
std::span<const BuiltinTheme> builtin_themes() { return table; }

}  // namespace morvalet::render::theme
