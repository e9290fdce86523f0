// The theme reader's outcomes, and the built-in themes against the colour
// tables of their design (typed here as the design gives them) and against
// Python's own TOML reader.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "base/temporary_folder_for_tests.hpp"
#include "render/theme.hpp"
#include "render/theme_tokens.hpp"

namespace morvalet::render {
namespace {

// The design's colour tables, as written there.
constexpr std::string_view own_table = R"(
| surface-window | "#101013" | "#e8e8ec" |
| surface-panel | "#16161a" | "#f3f3f5" |
| surface-raised | "#1c1c21" | "#fbfbfc" |
| surface-hover | "#24242a" | "#e4e4e9" |
| surface-active | "#2e2e35" | "#d8d8de" |
| border-subtle | "#212126" | "#e2e2e7" |
| border-panel | "#2a2a31" | "#d4d4da" |
| border-strong | "#3a3a42" | "#bdbdc6" |
| text-primary | "#e6e6ea" | "#1b1b20" |
| text-secondary | "#a0a0aa" | "#53535d" |
| text-tertiary | "#868691" | "#63636d" |
| accent | "#46d6a0" | "#13906a" |
| accent-muted | "#2c6c56" | "#c3e8d9" |
| recording | "#e0554f" | "#cf3a35" |
| warning | "#d99a3c" | "#a8670f" |
| track-crimson | "#c76a7d" | "#b04d61" |
| track-brick | "#c67a5e" | "#ad5c3e" |
| track-ochre | "#b3924f" | "#94722d" |
| track-olive | "#8fa055" | "#6d8033" |
| track-green | "#72a562" | "#4f8742" |
| track-teal | "#55a3a3" | "#348585" |
| track-sky | "#5f97c4" | "#3b78a8" |
| track-blue | "#7b8ccc" | "#5767b0" |
| track-violet | "#9b83c8" | "#7a5fac" |
| track-pink | "#c07ab0" | "#a35791" |
| track-slate | "#8a8a95" | "#6a6a76" |
| track-graphite | "#80808b" | "#5f5f6a" |
| accent-strong | "#87e4c1" | "#0a6a4c" |
)";
// Each line gives one built-in theme: its id in quotes, then its dark values in community_order up
// to the "; light:" marker, then its light values. design_tables depends on that exact marker and
// order. A light list ending in "tracks as in dark" stops after warning and takes its track
// colours from the dark list.
constexpr std::string_view community_lists = R"(
    - "catppuccin" dark: "#11111b", "#181825", "#1e1e2e", "#313244", "#45475a", "#1e1e2e", "#313244", "#585b70", "#cdd6f4", "#a6adc8", "#7f849c", "#cba6f7", "#52476a", then accent-strong "#e2cefb", recording "#f38ba8", warning "#fab387", tracks "#f38ba8", "#fab387", "#f9e2af", "#d0e2a8", "#a6e3a1", "#94e2d5", "#89dceb", "#89b4fa", "#cba6f7", "#f5c2e7", "#9399b2", "#7f849c"; light: "#dce0e8", "#e6e9ef", "#eff1f5", "#ccd0da", "#bcc0cc", "#dce0e8", "#ccd0da", "#acb0be", "#4c4f69", "#5c5f77", "#6c6f85", "#8839ef", "#daccf4", accent-strong "#6d2ebf", recording "#d20f39", warning "#df8e1d", tracks "#d20f39", "#fe640b", "#df8e1d", "#909724", "#40a02b", "#179299", "#04a5e5", "#1e66f5", "#8839ef", "#ea76cb", "#7c7f93", "#8c8fa1".
    - "solarized" dark: "#002028", "#002b36", "#073642", "#133e4a", "#1f4751", "#073642", "#133e4a", "#586e75", "#93a1a1", "#839496", "#74888c", "#268bd2", "#0b4865", accent-strong "#92c5e8", recording "#dc322f", warning "#b58900", tracks "#dc322f", "#cb4b16", "#b58900", "#859900", "#589d4c", "#2aa198", "#268bd2", "#6c71c4", "#a054a3", "#d33682", "#586e75", "#657b83"; light: "#eee8d5", "#fdf6e3", "#fefaf1", "#eee8d5", "#dcdacb", "#eee8d5", "#dcdacb", "#93a1a1", "#073642", "#586e75", "#657b83", "#268bd2", "#c7dbdf", accent-strong "#1b6193", recording "#dc322f", warning "#b58900", tracks as in dark.
    - "gruvbox" dark: "#1d2021", "#282828", "#32302f", "#3c3836", "#504945", "#32302f", "#3c3836", "#665c54", "#ebdbb2", "#bdae93", "#a89984", "#fabd2f", "#67552a", accent-strong "#fcd782", recording "#fb4934", warning "#fe8019", tracks "#fb4934", "#fe8019", "#fabd2f", "#b8bb26", "#8ec07c", "#689d6a", "#83a598", "#458588", "#b16286", "#d3869b", "#928374", "#7c6f64"; light: "#ebdbb2", "#fbf1c7", "#f9f5d7", "#f2e5bc", "#d5c4a1", "#f2e5bc", "#ebdbb2", "#bdae93", "#3c3836", "#665c54", "#7c6f64", "#b57614", "#ead29a", accent-strong "#88580f", recording "#9d0006", warning "#af3a03", tracks "#9d0006", "#af3a03", "#b57614", "#79740e", "#427b58", "#689d6a", "#458588", "#076678", "#8f3f71", "#b16286", "#928374", "#7c6f64".
)";

// Collects, in order of appearance, every '#' followed by six hex digits of either case. Nothing
// after the six digits is checked, so on each own_table row the first hit is the dark value and
// the second is the light value.
std::vector<std::string> hexes_in(std::string_view text) {
    std::vector<std::string> found;
    // Writing the bound as i + 7 <= size, rather than subtracting from size, keeps the loop from
    // wrapping around when the text is shorter than seven characters.
    for (std::size_t i = 0; i + 7 <= text.size(); ++i) {
        if (text[i] != '#') continue;
        std::string candidate(text.substr(i, 7));
        bool hex = true;
        // The cast to unsigned char is needed because std::isxdigit has undefined behaviour for
        // negative char values.
        for (char c : candidate.substr(1)) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        if (hex) found.push_back(candidate);
    }
    return found;
}

// Converts "#rrggbb" to a colour independently of the reader. Each digit pair is parsed in base 16
// and divided by 255.0f, with alpha 1. That is the same arithmetic read_color uses, so the
// EXPECT_EQ comparisons of floats below can be exact. std::stoi throws if a pair is not hex.
Color color_of(std::string_view hex) {
    auto byte = [&](int i) { return static_cast<float>(std::stoi(std::string(hex.substr(1 + 2 * i, 2)), nullptr, 16)) / 255.0f; };
    return {byte(0), byte(1), byte(2), 1};
}

// Reads one colour field by token name through color_field. The lookup works on a copy, so the
// const theme passed in is never given to color_field.
Color field_of(const Theme& theme, std::string_view token) {
    Theme copy = theme;
    const theme::TokenInfo* info = theme::find_token(token);
    EXPECT_NE(info, nullptr) << token;
    return *theme::color_field(copy, *info);
}

// Index 13 is accent-strong and indices 16 to 27 are the twelve track colours. That is why
// design_tables copies dark.begin() + 16 onward for a light list that reuses the dark tracks.
// own_table uses a different row order, which is harmless because its rows are keyed by name.
const std::vector<std::string> community_order = {
    "surface-window", "surface-panel", "surface-raised", "surface-hover", "surface-active", "border-subtle",
    "border-panel", "border-strong", "text-primary", "text-secondary", "text-tertiary", "accent", "accent-muted",
    "accent-strong", "recording", "warning", "track-crimson", "track-brick", "track-ochre", "track-olive",
    "track-green", "track-teal", "track-sky", "track-blue", "track-violet", "track-pink", "track-slate",
    "track-graphite"};

// key → (dark, light) for each built-in theme, from the tables above.
std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> design_tables() {
    // Maps theme id, then token name without its "color-" prefix, to the (dark, light) hex pair.
    std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> tables;
    std::istringstream rows{std::string(own_table)};
    for (std::string row; std::getline(rows, row);) {
        // The raw string begins and ends with a line feed, so getline yields an empty line that
        // must be skipped. On a row such as "| accent | ...", the key runs from column 2 to the
        // next blank. Every row goes under the id "morvalet".
        if (row.size() < 3) continue;
        std::string key = row.substr(2, row.find(' ', 2) - 2);
        auto hexes = hexes_in(row);
        tables["morvalet"][key] = {hexes.at(0), hexes.at(1)};
    }
    std::istringstream lists{std::string(community_lists)};
    for (std::string line; std::getline(lists, line);) {
        // Lines with no quote (the empty first line and the trailing indentation) are skipped. The
        // id is the text between the first two quotes.
        if (line.find('"') == std::string::npos) continue;
        std::size_t open = line.find('"');
        std::string id = line.substr(open + 1, line.find('"', open + 1) - open - 1);
        std::size_t light_at = line.find("; light:");
        auto dark = hexes_in(std::string_view(line).substr(0, light_at));
        auto light = hexes_in(std::string_view(line).substr(light_at));
        // Such a light list holds 16 values (surfaces through warning). Appending dark entries 16
        // to 27 brings it to the 28 that community_order indexes.
        if (line.find("tracks as in dark") != std::string::npos)
            light.insert(light.end(), dark.begin() + 16, dark.end());
        EXPECT_EQ(dark.size(), 28u) << id;
        EXPECT_EQ(light.size(), 28u) << id;
        for (std::size_t i = 0; i < community_order.size(); ++i)
            tables[id][community_order[i]] = {dark.at(i), light.at(i)};
    }
    return tables;
}

// Finds the built-in theme by id, parses its text and requires every entry to apply. It then lays
// the tokens over the base theme for that side, as the fuzz target does. On a parse failure or an
// unknown id it records a test failure and returns a default Theme.
Theme composed(std::string_view id, ThemeSide side) {
    for (const BuiltinTheme& builtin : theme::builtin_themes()) {
        if (builtin.id != id) continue;
        auto document = theme::parse_document(builtin.text);
        EXPECT_TRUE(document.has_value()) << id;
        if (!document) return {};
        EXPECT_TRUE(document->not_applied.empty()) << id;
        Theme theme = theme::builtin(side);
        theme::apply_tokens(*document, theme, side);
        return theme;
    }
    ADD_FAILURE() << "no built-in theme " << id;
    return {};
}

// The size checks tie the four design tables to the four built-in themes. composed reports any
// table id that has no built-in theme behind it.
TEST(BuiltinThemes, ResolveToTheirDesignTables) {
    ASSERT_EQ(theme::builtin_themes().size(), 4u);
    EXPECT_EQ(theme::builtin_themes()[0].display_name, "Morvalet");
    EXPECT_EQ(theme::builtin_themes()[3].id, "gruvbox");
    auto tables = design_tables();
    ASSERT_EQ(tables.size(), 4u);
    for (const auto& [id, keys] : tables) {
        ASSERT_EQ(keys.size(), 28u) << id;
        for (ThemeSide side : {ThemeSide::Dark, ThemeSide::Light}) {
            Theme theme = composed(id, side);
            for (const auto& [key, values] : keys) {
                const std::string& hex = side == ThemeSide::Dark ? values.first : values.second;
                EXPECT_EQ(field_of(theme, "color-" + key), color_of(hex)) << id << " " << key;
            }
            // The text and radius sizes are whole pixels, exactly representable as floats, so
            // plain equality holds. Durations come from a millisecond value divided by 1000, which
            // is not exact in binary, hence EXPECT_FLOAT_EQ.
            EXPECT_EQ(theme.text_caption, 11);
            EXPECT_EQ(theme.text_body, 13);
            EXPECT_EQ(theme.text_heading, 15);
            EXPECT_FLOAT_EQ(theme.duration_fast, 0.12f);
            EXPECT_FLOAT_EQ(theme.duration_medium, 0.18f);
            EXPECT_EQ(theme.radius_clip, 2);
            EXPECT_EQ(theme.radius_control, 3);
            EXPECT_EQ(theme.radius_overlay, 6);
        }
    }
    EXPECT_FALSE(is_light(theme::builtin(ThemeSide::Dark)));
    EXPECT_TRUE(is_light(theme::builtin(ThemeSide::Light)));
}

TEST(BuiltinThemes, TextsReadTheSameThroughPythonsTomlReader) {
    base::testing::TemporaryFolder folder;
    std::string command = "python3 -c 'import sys, tomllib\n"
                          "def walk(f, p, v):\n"
                          "    if isinstance(v, dict):\n"
                          "        [walk(f, p + [k], v[k]) for k in sorted(v)]\n"
                          "    else:\n"
                          "        print(f, \".\".join(p), v)\n"
                          "for f in sys.argv[1:]:\n"
                          "    walk(f, [], tomllib.load(open(f, \"rb\")))'";
    for (const BuiltinTheme& builtin : theme::builtin_themes()) {
        std::filesystem::path file = folder.path() / (std::string(builtin.id) + ".toml");
        std::ofstream(file) << builtin.text;
        // The file paths are appended as plain arguments after the quoted script.
        command += " " + file.string();
    }
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // Reads until fread returns 0, so the whole output is gathered before pclose.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0);
    std::map<std::string, std::map<std::string, std::string>> theirs;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Only the first two blanks split a line, so a value containing blanks stays whole. The
        // theme id is the file stem.
        std::size_t first = line.find(' '), second = line.find(' ', first + 1);
        std::string id = std::filesystem::path(line.substr(0, first)).stem().string();
        theirs[id][line.substr(first + 1, second - first - 1)] = line.substr(second + 1);
    }

    for (const BuiltinTheme& builtin : theme::builtin_themes()) {
        auto document = theme::parse_document(builtin.text);
        ASSERT_TRUE(document.has_value());
        std::map<std::string, std::string> ours;
        // Rebuilds the TOML path by splitting the token name at its first '-'. For example,
        // "color-track-teal" on the dark side becomes "dark.color.track-teal". Python prints the
        // raw strings, so the built-in texts must use lowercase hex and unpadded forms. A 13.0f
        // size must print as "13px" and 0.12f must round back to "120ms".
        auto add = [&](std::string_view side, const std::vector<ThemeToken>& tokens) {
            for (const ThemeToken& token : tokens) {
                std::string name = token.name;
                std::string group = name.substr(0, name.find('-'));
                std::string key = name.substr(group.size() + 1);
                std::string path = side.empty() ? group + "." + key : std::string(side) + "." + group + "." + key;
                if (const Color* c = std::get_if<Color>(&token.value)) {
                    ours[path] = fmt::format("#{:02x}{:02x}{:02x}", static_cast<int>(std::lround(c->r * 255)),
                                             static_cast<int>(std::lround(c->g * 255)),
                                             static_cast<int>(std::lround(c->b * 255)));
                } else {
                    float v = std::get<float>(token.value);
                    ours[path] = group == "duration" ? fmt::format("{}ms", std::lround(v * 1000))
                                                     : fmt::format("{}px", v);
                }
            }
        };
        add("", document->shared);
        add("dark", document->dark);
        add("light", document->light);
        // Whole-map equality also catches any entry that Python sees but our reader left
        // unapplied.
        EXPECT_EQ(ours, theirs[std::string(builtin.id)]) << builtin.id;
    }
}

// On a parse failure this records the failure and returns an empty document, so the calling test
// can keep going.
ThemeDocument parsed(std::string_view text) {
    auto document = theme::parse_document(text);
    EXPECT_TRUE(document.has_value()) << text;
    return document ? *document : ThemeDocument{};
}

// Each case is a one-entry file under a top-level group, so an applied value lands in shared.
// Outer white space, including U+00A0 and U+2003 (blanks after ascii_shadow), is trimmed. A blank
// between the number and its unit, a sign, an out-of-range value or the wrong unit each makes the
// value unusable.
TEST(ThemeFiles, ValuesFollowTheirRules) {
    struct Case {
        std::string_view group, key, value;
        std::optional<float> number;  // none: not applied
    };
    const Case cases[] = {
        {"text", "body", "7px", std::nullopt},
        {"text", "body", "33px", std::nullopt},
        {"text", "body", "13", std::nullopt},
        {"text", "body", "13 px", std::nullopt},
        {"text", "body", " 13px ", 13},
        {"text", "body", "\u00a013.5px\u2003", 13.5f},
        {"text", "caption", "8px", 8},
        {"text", "heading", "32px", 32},
        {"radius", "clip", "0px", 0},
        {"radius", "clip", "12.5px", std::nullopt},
        {"radius", "control", "-1px", std::nullopt},
        {"duration", "fast", "250ms", 0.25f},
        {"duration", "fast", "1001ms", std::nullopt},
        {"duration", "fast", "0ms", 0},
        {"duration", "medium", "180px", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string text = fmt::format("[{}]\n{} = \"{}\"\n", c.group, c.key, c.value);
        ThemeDocument document = parsed(text);
        std::string token = fmt::format("{}-{}", c.group, c.key);
        if (c.number) {
            ASSERT_EQ(document.shared.size(), 1u) << c.value;
            EXPECT_EQ(document.shared[0].name, token);
            EXPECT_FLOAT_EQ(std::get<float>(document.shared[0].value), *c.number) << c.value;
            EXPECT_TRUE(document.not_applied.empty());
        } else {
            EXPECT_TRUE(document.shared.empty()) << c.value;
            ASSERT_EQ(document.not_applied.size(), 1u) << c.value;
            // Unusable entries are reported by TOML path, joined with '.', while applied tokens
            // are named with '-'.
            EXPECT_EQ(document.not_applied[0],
                      (NotApplied{NotAppliedKind::UnusableValue, fmt::format("{}.{}", c.group, c.key)}));
        }
    }
    // The TOML number 13 is not a string.
    EXPECT_EQ(parsed("[text]\nbody = 13\n").not_applied,
              (std::vector<NotApplied>{{NotAppliedKind::UnusableValue, "text.body"}}));

    // A colour must be exactly '#' plus six hex digits; the short "#f00" form is rejected. For
    // "#Ff00aA", the pair "Ff" gives 255/255 = 1, "00" gives 0 and "aA" gives 170/255.
    const std::pair<std::string_view, std::optional<Color>> colors[] = {
        {"#ff000", std::nullopt},
        {"#ff00000", std::nullopt},
        {"#gg0000", std::nullopt},
        {"#f00", std::nullopt},
        {"ff0000", std::nullopt},
        {"#Ff00aA", Color{1, 0, 170.0f / 255, 1}},
    };
    for (const auto& [value, expected] : colors) {
        ThemeDocument document = parsed(fmt::format("[color]\naccent = \"{}\"\n", value));
        if (expected) {
            ASSERT_EQ(document.shared.size(), 1u) << value;
            EXPECT_EQ(std::get<Color>(document.shared[0].value), *expected);
        } else {
            EXPECT_TRUE(document.shared.empty()) << value;
            EXPECT_EQ(document.not_applied.size(), 1u) << value;
        }
    }
}

// An integer format above 1 fails the whole parse as Newer. Anything else other than the integer 1
// (a string, zero, a negative number or the float 1.0) adds one UnusableValue entry for "format",
// and reading continues.
TEST(ThemeFiles, FormatSidesAndPaths) {
    auto newer = theme::parse_document("format = 2\n[color]\naccent = \"#ff0000\"\n");
    ASSERT_FALSE(newer.has_value());
    EXPECT_EQ(newer.error().kind, ThemeError::Kind::Newer);
    EXPECT_EQ(describe(newer.error()), "made for a newer Morvalet");
    EXPECT_TRUE(parsed("format = 1\n").not_applied.empty());
    for (std::string_view format : {"\"1\"", "0", "-3", "1.0"}) {
        EXPECT_EQ(parsed(fmt::format("format = {}\n", format)).not_applied,
                  (std::vector<NotApplied>{{NotAppliedKind::UnusableValue, "format"}}))
            << format;
    }

    // apply_tokens returns the names it applied, in order. The light side gets the shared accent
    // first and then its own accent, so the side value wins. The dark side gets only the shared
    // one.
    ThemeDocument both = parsed("[color]\naccent = \"#010203\"\n[light.color]\naccent = \"#0a0b0c\"\n");
    Theme dark = theme::builtin(ThemeSide::Dark), light = theme::builtin(ThemeSide::Light);
    EXPECT_EQ(theme::apply_tokens(both, dark, ThemeSide::Dark), (std::vector<std::string>{"color-accent"}));
    EXPECT_EQ(theme::apply_tokens(both, light, ThemeSide::Light),
              (std::vector<std::string>{"color-accent", "color-accent"}));
    EXPECT_EQ(dark.accent, color_of("#010203"));
    EXPECT_EQ(light.accent, color_of("#0a0b0c"));

    // Each case covers one way a key goes unapplied. "shade" is no group; "color" is a group but
    // not a table; "light" is a side but not a table; "shadow" is no group; "acent" makes the
    // unknown token "color-acent". The expected list is in key order, not file order, matching how
    // the reader's tables iterate their keys.
    ThemeDocument paths = parsed(
        "shade = 1\ncolor = \"red\"\nlight = 3\n"
        "[dark.shadow]\nsize = \"3px\"\n[dark.color]\nacent = \"#ff0000\"\n[dark.text]\nbody = \"13px\"\n");
    const std::vector<NotApplied> expected = {
        {NotAppliedKind::UnusableValue, "color"},
        {NotAppliedKind::UnknownName, "dark.color.acent"},
        {NotAppliedKind::UnknownName, "dark.shadow"},
        {NotAppliedKind::UnusableValue, "light"},
        {NotAppliedKind::UnknownName, "shade"},
    };
    EXPECT_EQ(paths.not_applied, expected);
    ASSERT_EQ(paths.dark.size(), 1u);
    EXPECT_EQ(paths.dark[0].name, "text-body");
}

TEST(ThemeFiles, SyntaxErrorsNameTheirLine) {
    const std::pair<std::string_view, std::uint64_t> cases[] = {
        {"this is = = not toml", 1},
        {"[color]\naccent = \"#ff0000\"\n[dark.color\nwarning = \"#00ff00\"\n", 3},
        // An unfinished header stopped the reader on its own assertion.
        {"[\n", 1},
        {"[color]\n[\n", 2},
        {"[dark.\n", 1},
    };
    for (const auto& [text, line] : cases) {
        auto result = theme::parse_document(text);
        ASSERT_FALSE(result.has_value()) << text;
        EXPECT_EQ(result.error(), (ThemeError{ThemeError::Kind::NotToml, line})) << text;
        EXPECT_EQ(describe(result.error()), fmt::format("line {} is not TOML", line));
    }
}

// The comment line and the quoted key reach the reader as '?', and the white space around the
// accent value reaches it as blanks that are then trimmed. The other two values fail as colours.
// "#00ff00é" becomes eight characters, and the multiline string becomes "a?" after its line-ending
// backslash drops the indentation. The entries are listed in key order, with '?' sorting before
// letters.
TEST(ThemeFiles, CharactersBeyondAscii) {
    // Comments and strings may hold any character; outside them one is an error.
    ThemeDocument commented = parsed("# Th\u00e8me sombre \u2014 \u65e5\u672c\n[dark.color] # \u00e9\n"
                                     "accent = \"\u2003#00ff00\u00a0\"\nwarning = \"#00ff00\u00e9\"\n"
                                     "\"\u00e9t\u00e9\" = \"#000000\"\n"
                                     "border-subtle = \"\"\"a\\\n  \u00e9\"\"\"\n");
    ASSERT_EQ(commented.dark.size(), 1u);
    EXPECT_EQ(std::get<Color>(commented.dark[0].value), (Color{0, 1, 0, 1}));
    ASSERT_EQ(commented.not_applied.size(), 3u);
    // A quoted key beyond ASCII is named with "?" for each such character.
    EXPECT_EQ(commented.not_applied[0], (NotApplied{NotAppliedKind::UnknownName, "dark.color.?t?"}));
    EXPECT_EQ(commented.not_applied[1].path, "dark.color.border-subtle");
    EXPECT_EQ(commented.not_applied[2].path, "dark.color.warning");
    // A bare non-ASCII character in a key is an error, as is an ill-formed byte. The ill-formed
    // byte becomes a control character, which is rejected even inside a string.
    for (std::string_view text : {"\u00e9 = 1\n", "[dark]\ncolor.accent\u00e9 = \"#000000\"\n", "a = \"\xff\"\n"}) {
        auto result = theme::parse_document(text);
        ASSERT_FALSE(result.has_value()) << text;
        EXPECT_EQ(result.error().kind, ThemeError::Kind::NotToml);
    }
}

// Comparing whole Theme values shows that a dark-only file changes no field other than the dark
// accent, and leaves the light theme identical to its base.
TEST(ThemeFiles, OneDarkAccentChangesOnlyDark) {
    ThemeDocument document = parsed("[dark.color]\naccent = \"#ff0000\"\n");
    Theme dark = theme::builtin(ThemeSide::Dark), light = theme::builtin(ThemeSide::Light);
    theme::apply_tokens(document, dark, ThemeSide::Dark);
    theme::apply_tokens(document, light, ThemeSide::Light);
    Theme expected = theme::builtin(ThemeSide::Dark);
    expected.accent = {1, 0, 0, 1};
    EXPECT_EQ(dark, expected);
    EXPECT_EQ(light, theme::builtin(ThemeSide::Light));
}

// The document sets every text and duration token and two of the three radius tokens, but no
// colours. resolve must therefore die, listing each token still unset for the light side. The
// pattern fixes the listing order: surfaces first through warning, then radius-overlay, then the
// tracks from crimson to graphite.
TEST(ThemeResolveDeathTest, NamesWhatTheEmbeddedThemeLeavesUnset) {
    ThemeDocument document = parsed(
        "[text]\ncaption = \"11px\"\nbody = \"13px\"\nheading = \"15px\"\n"
        "[duration]\nfast = \"1ms\"\nmedium = \"1ms\"\n[radius]\nclip = \"1px\"\ncontrol = \"1px\"\n");
    EXPECT_DEATH(theme::resolve(document, ThemeSide::Light),
                 "the embedded theme leaves \\[\"color-surface-window\", .*\"color-warning\", "
                 "\"radius-overlay\", \"color-track-crimson\", .*\"color-track-graphite\"\\] unset when light");
}

}  // namespace
}  // namespace morvalet::render
