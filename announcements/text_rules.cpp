/*
 * Implements the checks the announcement files rely on: trimming of UTF-8 white space, the site
 * address rule, the localised text rule and the choice of which localised text to show. Trimming
 * peels one code point at a time from each end through white_space_length. is_valid_text builds on
 * that trimming, while is_site_address and choose_text stand alone.
 */
#include "announcements/text_rules.hpp"

#include <algorithm>

namespace morvalet::announcements {

namespace {

bool is_host_byte(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// The code point of Unicode's White_Space property that starts `text`, with
// its length in bytes; 0 when the text does not start with one.
std::size_t white_space_length(std::string_view text) {
    // Empty text has no first byte to test, so it gives 0, which ends the trimming loops.
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    // The one-byte cases are the ASCII control range 0x09 to 0x0D and the space.
    if ((first >= 0x09 && first <= 0x0D) || first == 0x20) return 1;
    // Each longer case checks the text is long enough before reading its bytes and matches the
    // whole sequence byte by byte, so a truncated or different sequence gives 0.
    if (text.size() >= 2 && first == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;
    if (text.size() >= 3 && first == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3;
    if (text.size() >= 3 && first == 0xE2 && byte(1) == 0x80 &&
        ((byte(2) >= 0x80 && byte(2) <= 0x8A) || byte(2) == 0xA8 || byte(2) == 0xA9 || byte(2) == 0xAF))
        return 3;
    if (text.size() >= 3 && first == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3;
    if (text.size() >= 3 && first == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;
    return 0;
}

// The length of the white space that ends `text`.
std::size_t trailing_white_space_length(std::string_view text) {
    // Tries suffixes of one, two and three bytes and takes one only when white_space_length
    // matches exactly its whole length; for text ending in bytes C2 A0, the one-byte suffix A0
    // gives 0 and the two-byte suffix gives 2.
    for (std::size_t length : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        // Shorter text cannot hold the longer suffixes, so the search stops.
        if (text.size() < length) break;
        if (white_space_length(text.substr(text.size() - length)) == length) return length;
    }
    return 0;
}

}  // namespace

// Text that is all white space ends empty; inner white space is kept, so the tests trim a leading
// three-byte space, a space and a trailing C2 A0 around "a b" to give "a b".
std::string_view trim_unicode_space(std::string_view text) {
    while (const auto length = white_space_length(text)) text.remove_prefix(length);
    while (const auto length = trailing_white_space_length(text)) text.remove_suffix(length);
    return text;
}

bool is_site_address(std::string_view text, std::string_view site_domain) {
    constexpr std::string_view scheme = "https://";
    if (!text.starts_with(scheme)) return false;
    const std::string_view rest = text.substr(scheme.size());
    // Covers everything after the scheme: space, control bytes, any byte of 0x80 or above and the
    // backslash all fail, so raw non-ASCII text in a path is refused.
    if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '!' && c <= '~' && c != '\\'; }))
        return false;
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty() || !std::all_of(host.begin(), host.end(), is_host_byte)) return false;
    std::string_view labels = host;
    // Walks the dot-separated labels; an empty label catches a leading dot, "..", and a trailing
    // dot as in "site.example.".
    for (;;) {
        const auto dot = labels.find('.');
        const std::string_view label = labels.substr(0, dot);
        if (label.empty() || label.front() == '-' || label.back() == '-' || label.starts_with("xn--")) return false;
        if (dot == std::string_view::npos) break;
        labels.remove_prefix(dot + 1);
    }
    // An empty site_domain accepts no address, once the address itself has passed the checks
    // above.
    if (site_domain.empty()) return false;
    if (host == site_domain) return true;
    // A subdomain matches by suffix only when the byte before the suffix is a dot: in
    // "evilsite.example" that byte is 'l', so it fails, while "a.b.site.example" passes.
    return host.size() > site_domain.size() && host.ends_with(site_domain) &&
           host[host.size() - site_domain.size() - 1] == '.';
}

// An empty map has no "en" and fails; every language's text, not only the English one, must be
// non-blank after trimming.
bool is_valid_text(const LocalizedText& text) {
    if (!text.contains("en")) return false;
    return std::all_of(text.begin(), text.end(),
                       [](const auto& entry) { return !trim_unicode_space(entry.second).empty(); });
}

std::optional<std::string> choose_text(const LocalizedText& text, std::span<const std::string> preferred) {
    // Each code is copied, so the underscore swap leaves the caller's list as it was.
    for (std::string code : preferred) {
        std::replace(code.begin(), code.end(), '_', '-');
        // Lookup is exact and case-sensitive: "pt-BR" does not find a "pt-br" entry.
        if (const auto found = text.find(code); found != text.end()) return found->second;
        // Falls back to the part before the first dash, "pt" for "pt-BR", before moving on to the
        // next preferred code.
        const auto dash = code.find('-');
        if (dash != std::string::npos)
            if (const auto found = text.find(code.substr(0, dash)); found != text.end()) return found->second;
    }
    // English is the last resort, also when preferred is empty; a map without "en" can give none.
    if (const auto found = text.find("en"); found != text.end()) return found->second;
    return std::nullopt;
}

}  // namespace morvalet::announcements
