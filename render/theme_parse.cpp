// Reading theme files. toml++ is used header-only with exceptions off, so a
// syntax error is a value here and nothing of the library crosses into the
// rest of the program (the packaged shared library is built with them on).
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
// The reader's internal assertions can be broken by malformed files (a "["
// followed by a line end is one), and would stop the program over a theme
// file; its own checks right after them report such text as an error. So they
// are turned off, and NDEBUG is hidden from the header so that none of them
// becomes an optimiser's assumption either.
#ifdef NDEBUG
#define MORVALET_THEME_HAD_NDEBUG
#undef NDEBUG
#endif
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>
#ifdef MORVALET_THEME_HAD_NDEBUG
#define NDEBUG
#include <cassert>
#endif

#include <charconv>
#include <string>
#include <optional>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "render/theme.hpp"
#include "render/theme_tokens.hpp"

namespace morvalet::render::theme {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> read_color(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    float channel[3];
    for (int i = 0; i < 3; ++i) {
        int high = hex_digit(text[1 + 2 * i]), low = hex_digit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        channel[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], 1};
}

// A plain decimal (digits, optionally a point and more digits) followed at
// once by `unit`, within low … high.
std::optional<float> read_measure(std::string_view text, std::string_view unit, double low, double high) {
    if (!text.ends_with(unit)) return std::nullopt;
    std::string_view number = text.substr(0, text.size() - unit.size());
    std::size_t i = 0, digits = 0;
    while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i, ++digits;
    if (i < number.size() && number[i] == '.') {
        ++i;
        std::size_t fraction = 0;
        while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i, ++fraction;
        if (fraction == 0) return std::nullopt;
        digits += fraction;
    }
    if (digits == 0 || i != number.size()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
    if (!(value >= low && value <= high)) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<std::variant<Color, float>> read_value(TokenRule rule, std::string_view raw) {
    std::string_view text = base::trim_white_space(raw);
    switch (rule) {
    case TokenRule::Color:
        if (auto color = read_color(text)) return *color;
        return std::nullopt;
    case TokenRule::TextSize:
        if (auto size = read_measure(text, "px", 8, 32)) return *size;
        return std::nullopt;
    case TokenRule::Radius:
        if (auto radius = read_measure(text, "px", 0, 12)) return *radius;
        return std::nullopt;
    case TokenRule::Duration:
        if (auto ms = read_measure(text, "ms", 0, 1000)) return static_cast<float>(*ms / 1000.0);
        return std::nullopt;
    }
    return std::nullopt;
}

bool is_group(std::string_view key) {
    return key == "text" || key == "color" || key == "radius" || key == "duration";
}

std::string join_path(std::string_view prefix, std::string_view key) {
    if (prefix.empty()) return std::string(key);
    std::string path(prefix);
    path += '.';
    path += key;
    return path;
}

// One group (or what stands where a group would) under an optional side.
void flatten(std::string_view prefix, std::string_view key, const toml::node& value, std::vector<ThemeToken>& out,
             std::vector<NotApplied>& not_applied) {
    std::string path = join_path(prefix, key);
    if (!is_group(key)) {
        not_applied.push_back({NotAppliedKind::UnknownName, std::move(path)});
        return;
    }
    const toml::table* group = value.as_table();
    if (group == nullptr) {
        not_applied.push_back({NotAppliedKind::UnusableValue, std::move(path)});
        return;
    }
    for (const auto& [entry_key, entry] : *group) {
        std::string name = std::string(key) + "-" + std::string(entry_key.str());
        std::string entry_path = join_path(path, entry_key.str());
        const TokenInfo* info = find_token(name);
        if (info == nullptr) {
            not_applied.push_back({NotAppliedKind::UnknownName, std::move(entry_path)});
            continue;
        }
        const std::string* text = entry.as_string() ? &entry.as_string()->get() : nullptr;
        std::optional<std::variant<Color, float>> token;
        if (text != nullptr) token = read_value(info->rule, *text);
        if (!token) {
            not_applied.push_back({NotAppliedKind::UnusableValue, std::move(entry_path)});
            continue;
        }
        out.push_back({std::move(name), *token});
    }
}

// The text the reader is given: every non-ASCII character replaced by one
// ASCII byte that keeps the TOML meaning for what themes use, so that the
// reader never classifies a non-ASCII character itself (it reaches undefined
// behaviour for many of them, "é" among them). White space becomes a blank
// (values are trimmed of any white space anyway), any other character "?"
// (fine inside strings and comments, an error elsewhere, as the character
// was), ill-formed bytes a control character (an error everywhere). Line
// feeds stay, so error lines stay.
std::string ascii_shadow(std::string_view text) {
    std::string shadow;
    shadow.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            shadow += text[at++];
            continue;
        }
        std::optional<char32_t> c = base::next_code_point(text, at);
        if (!c) shadow += '\x01';
        else if (base::is_white_space(*c) || *c == U'\uFEFF') shadow += ' ';
        else shadow += '?';
    }
    return shadow;
}

std::uint64_t error_line(const toml::parse_error& error) {
    const toml::source_position& begin = error.source().begin;
    if (!begin) return 1;
    return begin.line;
}

}  // namespace

std::expected<ThemeDocument, ThemeError> parse_document(std::string_view text) {
    std::string shadow = ascii_shadow(text);
    toml::parse_result parsed = toml::parse(std::string_view(shadow));
    if (!parsed) return std::unexpected(ThemeError{ThemeError::Kind::NotToml, error_line(parsed.error())});
    const toml::table& root = parsed.table();

    ThemeDocument document;
    for (const auto& [key_node, value] : root) {
        std::string_view key = key_node.str();
        if (key == "format") {
            const toml::value<std::int64_t>* number = value.as_integer();
            if (number != nullptr && number->get() > 1) return std::unexpected(ThemeError{ThemeError::Kind::Newer, 1});
            if (number == nullptr || number->get() != 1)
                document.not_applied.push_back({NotAppliedKind::UnusableValue, "format"});
        } else if (key == "dark" || key == "light") {
            const toml::table* side = value.as_table();
            if (side == nullptr) {
                document.not_applied.push_back({NotAppliedKind::UnusableValue, std::string(key)});
                continue;
            }
            std::vector<ThemeToken>& out = key == "dark" ? document.dark : document.light;
            for (const auto& [group_key, group] : *side) flatten(key, group_key.str(), group, out, document.not_applied);
        } else {
            flatten({}, key, value, document.shared, document.not_applied);
        }
    }
    return document;
}

}  // namespace morvalet::render::theme
