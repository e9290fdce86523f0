#pragma once
// The resolved theme every view draws with, the parsed form of a theme file,
// and the operations between them. Views read colours by field; names are
// only used while reading and applying files.
#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "render/geometry.hpp"

namespace morvalet::render {

// Every number a 32-bit float: sizes and radii in logical px, durations in
// seconds. The field order is the token table's order.
struct Theme {
    std::array<Color, 12> tracks{};  // crimson, brick, ochre, olive, green, teal, sky, blue, violet, pink, slate, graphite
    Color surface_window{0, 0, 0, 0};
    Color surface_panel{0, 0, 0, 0};
    Color surface_raised{0, 0, 0, 0};
    Color surface_hover{0, 0, 0, 0};
    Color surface_active{0, 0, 0, 0};
    Color border_subtle{0, 0, 0, 0};
    Color border_panel{0, 0, 0, 0};
    Color border_strong{0, 0, 0, 0};
    Color text_primary{0, 0, 0, 0};
    Color text_secondary{0, 0, 0, 0};
    Color text_tertiary{0, 0, 0, 0};
    Color accent{0, 0, 0, 0};
    Color accent_muted{0, 0, 0, 0};
    Color accent_strong{0, 0, 0, 0};
    Color recording{0, 0, 0, 0};
    Color warning{0, 0, 0, 0};
    float text_caption = 0;
    float text_body = 0;
    float text_heading = 0;
    float duration_fast = 0;
    float duration_medium = 0;
    float radius_clip = 0;
    float radius_control = 0;
    float radius_overlay = 0;

    friend bool operator==(const Theme&, const Theme&) = default;
};

enum class ThemeSide : std::uint8_t { Dark = 0, Light = 1 };

// Whether a theme reads as light: the Rec. 709 luma of the window surface
// above that of the main text. Shadows and the like get fainter on light
// themes.
bool is_light(const Theme& theme);

// One of the 36 names ("color-accent", "text-body", "color-track-sky" …)
// with its value already in the Theme's unit.
struct ThemeToken {
    std::string name;
    std::variant<Color, float> value;
    friend bool operator==(const ThemeToken&, const ThemeToken&) = default;
};

enum class NotAppliedKind : std::uint8_t { UnknownName = 0, UnusableValue = 1 };

struct NotApplied {
    NotAppliedKind kind = NotAppliedKind::UnknownName;
    std::string path;  // side, group and key joined by "."
    friend bool operator==(const NotApplied&, const NotApplied&) = default;
};

struct ThemeDocument {
    std::vector<ThemeToken> shared;
    std::vector<ThemeToken> dark;
    std::vector<ThemeToken> light;
    std::vector<NotApplied> not_applied;
};

struct ThemeError {
    enum class Kind : std::uint8_t { NotToml = 0, Newer = 1 };
    Kind kind = Kind::NotToml;
    std::uint64_t line = 1;  // NotToml: from 1
    friend bool operator==(const ThemeError&, const ThemeError&) = default;
};

// "line {} is not TOML" or "made for a newer Morvalet".
std::string describe(const ThemeError& error);

struct BuiltinTheme {
    std::string_view id;
    std::string_view display_name;
    std::string_view text;  // TOML
};

namespace theme {

std::expected<ThemeDocument, ThemeError> parse_document(std::string_view text);

// Sets the document's shared tokens and then the side's on `theme`, later
// ones winning; gives the names set, in the order applied.
std::vector<std::string> apply_tokens(const ThemeDocument& document, Theme& theme, ThemeSide side);

// The document alone over an all-zero theme; stops the program when any of
// the 36 tokens stays unset (only for the compiled-in theme).
Theme resolve(const ThemeDocument& document, ThemeSide side);

// The studio's own theme for a side, built once per process.
const Theme& builtin(ThemeSide side);

// "morvalet", "catppuccin", "solarized", "gruvbox", in that order.
std::span<const BuiltinTheme> builtin_themes();

}  // namespace theme
}  // namespace morvalet::render
