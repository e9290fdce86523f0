#pragma once
// The 36 theme token names with the field each sets and the rule its file
// value follows. Shared by the reader and by applying documents.
#include <span>
#include <string_view>

#include "render/theme.hpp"

namespace morvalet::render::theme {

enum class TokenRule : unsigned char { Color, TextSize, Duration, Radius };

struct TokenInfo {
    std::string_view name;
    TokenRule rule;
    int field;  // colours: 0–11 the tracks, 12–27 the named colours; numbers: 0–7 in field order
};

// In the Theme's field order.
std::span<const TokenInfo> tokens();
const TokenInfo* find_token(std::string_view name);

// The order in which a resolve names missing tokens: the sixteen colours,
// sizes, durations, radii, then the twelve track colours.
std::span<const std::string_view> resolve_order();

Color* color_field(Theme& theme, const TokenInfo& info);
float* number_field(Theme& theme, const TokenInfo& info);

}  // namespace morvalet::render::theme
