/*
 * Reads a typed query the same way for every search dialog. lower_case runs ICU's full Unicode
 * lower-casing in the root locale. query_words lower-cases first and then walks the UTF-8 result
 * one code point at a time, cutting at each Unicode white-space character. holds_every_word then
 * tests each word as a plain substring of an already lower-cased text.
 */
#include "views/dialogs/query_words.hpp"

#include <algorithm>
#include <cstdint>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace morvalet::dialogs {

std::string lower_case(std::string_view text) {
    std::string out;
    // The root locale applies no language-specific rules, so the same letters lower-case the same
    // way whatever language the studio is set to.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

std::vector<std::string> query_words(std::string_view query) {
    // Lower-casing first also replaces bytes that are not UTF-8, so the walk
    // below meets only whole characters.
    const std::string lowered = lower_case(query);
    const auto length = static_cast<std::int32_t>(lowered.size());
    std::vector<std::string> words;
    std::int32_t start = 0;
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t before = at;
        UChar32 c = 0;
        U8_NEXT(lowered.data(), at, length, c);
        // Code points that are not white space, and ill-formed ones (c < 0), stay inside the
        // current word.
        if (c < 0 || !u_isUWhiteSpace(c)) continue;
        // A word is cut only when it has bytes, so in "add  synth" the second space adds no empty
        // word.
        if (before > start) words.emplace_back(lowered, static_cast<std::size_t>(start), static_cast<std::size_t>(before - start));
        // `at` is already past the space, which may be several bytes long (three for a wide
        // space), so the next word starts after all of it.
        start = at;
    }
    // The text after the last space is the final word, and none if the query ended in a space.
    if (length > start) words.emplace_back(lowered, static_cast<std::size_t>(start));
    return words;
}

bool holds_every_word(std::string_view lowered, std::span<const std::string> words) {
    // A byte-wise substring search; with no words, all_of is true, so a blank query keeps every
    // row.
    return std::ranges::all_of(words, [&](const std::string& word) { return lowered.find(word) != std::string_view::npos; });
}

}  // namespace morvalet::dialogs
