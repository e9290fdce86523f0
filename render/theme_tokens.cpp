/*
 * Holds the fixed table of 36 theme tokens, each a name, the rule its value follows and an index
 * into the Theme's fields. Lookups scan the table by name, and color_field and number_field turn a
 * token's index into a pointer to the matching Theme member. Colour tokens use indices 0–27: 0–11
 * reach the tracks array and 12–27 a fixed list of named colours. Number tokens use 0–7 over the
 * sizes, durations and radii. resolve_order gives the same names rotated so the twelve track
 * colours come last.
 */
#include "render/theme_tokens.hpp"

#include <array>

namespace morvalet::render::theme {
namespace {

using R = TokenRule;

// Entries follow the Theme's field order, and the field index restarts at 0 for number tokens, so
// an index means something only together with its rule.
constexpr std::array<TokenInfo, 36> token_table{{
    {"color-track-crimson", R::Color, 0},    {"color-track-brick", R::Color, 1},
    {"color-track-ochre", R::Color, 2},      {"color-track-olive", R::Color, 3},
    {"color-track-green", R::Color, 4},      {"color-track-teal", R::Color, 5},
    {"color-track-sky", R::Color, 6},        {"color-track-blue", R::Color, 7},
    {"color-track-violet", R::Color, 8},     {"color-track-pink", R::Color, 9},
    {"color-track-slate", R::Color, 10},     {"color-track-graphite", R::Color, 11},
    {"color-surface-window", R::Color, 12},  {"color-surface-panel", R::Color, 13},
    {"color-surface-raised", R::Color, 14},  {"color-surface-hover", R::Color, 15},
    {"color-surface-active", R::Color, 16},  {"color-border-subtle", R::Color, 17},
    {"color-border-panel", R::Color, 18},    {"color-border-strong", R::Color, 19},
    {"color-text-primary", R::Color, 20},    {"color-text-secondary", R::Color, 21},
    {"color-text-tertiary", R::Color, 22},   {"color-accent", R::Color, 23},
    {"color-accent-muted", R::Color, 24},    {"color-accent-strong", R::Color, 25},
    {"color-recording", R::Color, 26},       {"color-warning", R::Color, 27},
    {"text-caption", R::TextSize, 0},        {"text-body", R::TextSize, 1},
    {"text-heading", R::TextSize, 2},        {"duration-fast", R::Duration, 3},
    {"duration-medium", R::Duration, 4},     {"radius-clip", R::Radius, 5},
    {"radius-control", R::Radius, 6},        {"radius-overlay", R::Radius, 7},
}};

// Built at compile time from entries 12–35 (named colours, sizes, durations, radii) and then
// entries 0–11 (track colours), so each of the 36 names appears exactly once.
constexpr std::array<std::string_view, 36> missing_order = [] {
    std::array<std::string_view, 36> order{};
    std::size_t n = 0;
    for (std::size_t i = 12; i < 36; ++i) order[n++] = token_table[i].name;
    for (std::size_t i = 0; i < 12; ++i) order[n++] = token_table[i].name;
    return order;
}();

}  // namespace

std::span<const TokenInfo> tokens() { return token_table; }

// A linear scan over 36 entries that returns the first exact, case-sensitive match, or nullptr for
// an unknown name; the returned pointer refers to the static table.
const TokenInfo* find_token(std::string_view name) {
    for (const TokenInfo& info : token_table)
        if (info.name == name) return &info;
    return nullptr;
}

std::span<const std::string_view> resolve_order() { return missing_order; }

Color* color_field(Theme& theme, const TokenInfo& info) {
    if (info.rule != TokenRule::Color) return nullptr;
    // For track colours the field is the tracks index, e.g. "color-track-teal" (5) gives
    // &theme.tracks[5].
    if (info.field < 12) return &theme.tracks[static_cast<std::size_t>(info.field)];
    Color* named[] = {&theme.surface_window, &theme.surface_panel, &theme.surface_raised, &theme.surface_hover,
                      &theme.surface_active, &theme.border_subtle, &theme.border_panel,   &theme.border_strong,
                      &theme.text_primary,   &theme.text_secondary, &theme.text_tertiary, &theme.accent,
                      &theme.accent_muted,   &theme.accent_strong, &theme.recording,      &theme.warning};
    // Named colours start at 12, so "color-accent" (23) gives named[11], which is &theme.accent;
    // the local array dies here, but the pointer it held points into theme.
    return named[info.field - 12];
}

float* number_field(Theme& theme, const TokenInfo& info) {
    if (info.rule == TokenRule::Color) return nullptr;
    float* numbers[] = {&theme.text_caption,  &theme.text_body,      &theme.text_heading,  &theme.duration_fast,
                        &theme.duration_medium, &theme.radius_clip,  &theme.radius_control, &theme.radius_overlay};
    // Sizes, durations and radii share one list, e.g. "radius-control" (6) gives numbers[6], which
    // is &theme.radius_control.
    return numbers[info.field];
}

}  // namespace morvalet::render::theme
