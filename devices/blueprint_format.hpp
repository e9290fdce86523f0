#pragma once
// Lets a blueprint be formatted with {} in diagnostics: it writes its debug
// text.
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "devices/blueprint.hpp"

template <>
struct fmt::formatter<morvalet::devices::Blueprint> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const morvalet::devices::Blueprint& blueprint, Context& context) const {
        std::string text;
        blueprint.fmt(text);
        return fmt::formatter<std::string_view>::format(text, context);
    }
};
