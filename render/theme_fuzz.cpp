// Fuzz target for the theme file reader: any text must give a document whose
// tokens are known names with usable values, or a ThemeError, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "render/theme.hpp"
#include "render/theme_tokens.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::render;
    auto document = theme::parse_document(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document) {
        if (document.error().kind == ThemeError::Kind::NotToml && document.error().line == 0) std::abort();
        return 0;
    }
    for (const auto* list : {&document->shared, &document->dark, &document->light}) {
        for (const ThemeToken& token : *list) {
            const theme::TokenInfo* info = theme::find_token(token.name);
            if (info == nullptr) std::abort();
            if (const float* number = std::get_if<float>(&token.value)) {
                if (info->rule == theme::TokenRule::Color || !std::isfinite(*number) || *number < 0 || *number > 32)
                    std::abort();
            } else if (info->rule != theme::TokenRule::Color) {
                std::abort();
            }
        }
    }
    // A quoted key may be empty, so an entry's path may be too.
    Theme dark = theme::builtin(ThemeSide::Dark);
    theme::apply_tokens(*document, dark, ThemeSide::Dark);
    return 0;
}
