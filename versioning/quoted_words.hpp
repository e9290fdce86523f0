#pragma once
// A name between curly double quotes (U+201C, U+201D), as the words show it.
#include <string>
#include <string_view>

namespace morvalet::versioning {

inline std::string curly_quoted(std::string_view text) {
    constexpr std::string_view open = "\u201C";
    constexpr std::string_view close = "\u201D";
    std::string words;
    words.reserve(open.size() + text.size() + close.size());
    words.append(open).append(text).append(close);
    return words;
}

}  // namespace morvalet::versioning
