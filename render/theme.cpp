/*
 * Builds resolved Theme values from parsed documents and derives facts from them. apply_tokens
 * looks each token up in the token table and writes it into its field; resolve runs it over a
 * default Theme and stops the program listing the unset names; builtin parses the first built-in
 * text once and resolves both sides.
 */
#include "render/theme.hpp"

#include <fmt/format.h>

#include <mutex>

#include "base/panic.hpp"
#include "render/theme_tokens.hpp"

namespace morvalet::render {

bool is_light(const Theme& theme) {
    auto luma = [](const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    return luma(theme.surface_window) > luma(theme.text_primary);
}

std::string describe(const ThemeError& error) {
    switch (error.kind) {
    case ThemeError::Kind::NotToml: return fmt::format("line {} is not TOML", error.line);
    case ThemeError::Kind::Newer: return "made for a newer Morvalet";
    }
    // A kind outside the two enumerators falls out of the switch and gets the Newer text.
    return "made for a newer Morvalet";
}

namespace theme {

std::vector<std::string> apply_tokens(const ThemeDocument& document, Theme& theme, ThemeSide side) {
    std::vector<std::string> applied;
    const std::vector<ThemeToken>& own = side == ThemeSide::Dark ? document.dark : document.light;
    // Shared tokens come first, so a side token overwrites a shared one of the same name, and that
    // name is listed twice.
    for (const std::vector<ThemeToken>* list : {&document.shared, &own}) {
        for (const ThemeToken& token : *list) {
            const TokenInfo* info = find_token(token.name);
            if (info == nullptr) continue;  // documents are only made by parse_document
            // A colour goes only to a colour field and a number only to a number field; a mismatch
            // is skipped and not listed.
            if (const Color* color = std::get_if<Color>(&token.value)) {
                if (Color* field = color_field(theme, *info)) *field = *color;
                else continue;
            } else if (float* field = number_field(theme, *info)) {
                *field = std::get<float>(token.value);
            } else {
                continue;
            }
            applied.push_back(token.name);
        }
    }
    return applied;
}

Theme resolve(const ThemeDocument& document, ThemeSide side) {
    Theme theme;
    std::vector<std::string> applied = apply_tokens(document, theme, side);
    std::string missing;
    for (std::string_view name : resolve_order()) {
        bool set = false;
        for (const std::string& a : applied) set = set || a == name;
        if (set) continue;
        if (!missing.empty()) missing += ", ";
        missing += fmt::format("\"{}\"", name);
    }
    if (!missing.empty()) {
        base::panic(fmt::format("the embedded theme leaves [{}] unset when {}", missing,
                                side == ThemeSide::Dark ? "dark" : "light"));
    }
    return theme;
}

const Theme& builtin(ThemeSide side) {
    static std::once_flag once;
    static Theme dark, light;
    // Both sides are built on the first call for either, once even under concurrent calls; later
    // calls only pick one.
    std::call_once(once, [] {
        auto document = parse_document(builtin_themes()[0].text);
        if (!document) base::panic(fmt::format("the embedded theme is invalid: {}", describe(document.error())));
        dark = resolve(*document, ThemeSide::Dark);
        light = resolve(*document, ThemeSide::Light);
    });
    return side == ThemeSide::Dark ? dark : light;
}

}  // namespace theme
}  // namespace morvalet::render
