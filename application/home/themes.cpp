/*
 * Lists the themes a person can pick, loads the chosen one into a shared `ThemeState` and records
 * how the load went, then resolves the theme in force by laying the loaded document over the
 * built-in base for the light or dark side. `list_themes` and `load_theme` fill the state, and
 * `resolve_theme` only reads it. `apply_theme` chains an optional load, the choice of side and the
 * resolve into the `Studio`. `reload_user_theme` rebuilds the list and reloads only when the
 * chosen theme is not a built-in one.
 */
#include "application/home/themes.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/theme_files.hpp"
#include "document/whole_file.hpp"
#include "views/view_model/plugin_choices.hpp"

namespace morvalet::application {

namespace themes {

// Theme files are small; a larger one is no theme.
constexpr std::size_t most_theme_bytes = std::size_t{1} << 20;

// A linear search by id; a null result is what sends `load_theme` on to the themes folder.
const render::BuiltinTheme* find_builtin(std::string_view id) {
    for (const render::BuiltinTheme& theme : render::theme::builtin_themes())
        if (theme.id == id) return &theme;
    return nullptr;
}

// One plain file name of a theme: one component, its own file name, ending
// in ".toml" after a stem that is not empty.
bool is_theme_file_name(std::string_view id) {
    // Refusing any slash keeps the read inside the folder, so "sub/deep.toml" and
    // "../outside.toml" both fail; a NUL byte would cut the path short at the system call.
    if (id.empty() || id == "." || id == ".." || id.find('/') != std::string_view::npos ||
        id.find('\0') != std::string_view::npos)
        return false;
    constexpr std::string_view extension = ".toml";
    // The stem must not be empty: ".toml" alone has size 5, which is not greater than 5, so it
    // fails, and "mine" fails for lack of the extension.
    return id.size() > extension.size() && id.substr(id.size() - extension.size()) == extension;
}

}  // namespace themes

void list_themes(studio::ThemeState& state) {
    // Cleared first so that a repeated call replaces the list instead of appending a second copy.
    state.themes.clear();
    for (const render::BuiltinTheme& theme : render::theme::builtin_themes())
        state.themes.push_back({std::string(theme.id), std::string(theme.display_name)});
    // With no folder the list holds only the built-in themes.
    if (!state.folder) return;
    std::vector<std::pair<std::string, studio::ThemeEntry>> files;
    for (studio::ThemeFile& file : studio::list_folder_entries(*state.folder)) {
        std::string key = studio::plugin_sort_name(file.name);
        files.push_back({std::move(key), {std::move(file.name), std::move(file.stem)}});
    }
    // The whole name breaks ties, so the order does not hang on the listing's.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        // Orders by the sort key first; the test expects b, gruvbox, Zed, Ärger, so case does not
        // decide.
        if (a.first != b.first) return a.first < b.first;
        return a.second.id < b.second.id;
    });
    // The keys are dropped and the file entries follow every built-in one.
    for (auto& [key, entry] : files) state.themes.push_back(std::move(entry));
}

void load_theme(studio::ThemeState& state, std::string_view id) {
    using Kind = studio::ThemeOutcome::Kind;
    // Recorded even when the load fails, so that `reload_user_theme` can later tell whether a
    // built-in or a file theme was picked.
    state.chosen = std::string(id);
    state.outcome = studio::ThemeOutcome{Kind::built_in, std::string(id), {}, 0};
    state.document = render::ThemeDocument{};

    if (const render::BuiltinTheme* builtin = themes::find_builtin(id)) {
        // If the built-in text does not parse, the document stays empty and the outcome still
        // reads built_in.
        if (auto parsed = render::theme::parse_document(builtin->text)) state.document = std::move(*parsed);
        return;
    }
    std::optional<std::string> text;
    // A name that fails the check, a missing folder or a read over 1 MiB all fall through to
    // missing, the same as an absent file.
    if (state.folder && themes::is_theme_file_name(id))
        if (auto read = document::read_whole_file(*state.folder / std::string(id), themes::most_theme_bytes))
            text = std::move(*read);
    if (!text) {
        state.outcome.kind = Kind::missing;
        return;
    }
    auto parsed = render::theme::parse_document(*text);
    if (!parsed) {
        if (parsed.error().kind == render::ThemeError::Kind::Newer) {
            state.outcome.kind = Kind::newer;
        } else {
            state.outcome.kind = Kind::not_toml;
            state.outcome.line = parsed.error().line;
        }
        return;
    }
    state.outcome.kind = Kind::loaded;
    // The paths of unrecognised tokens are kept for display, for example "dark.color.sparkle".
    for (const render::NotApplied& name : parsed->not_applied) state.outcome.not_applied.push_back(name.path);
    state.document = std::move(*parsed);
}

render::Theme resolve_theme(const studio::ThemeState& state, bool light) {
    const render::ThemeSide side = light ? render::ThemeSide::Light : render::ThemeSide::Dark;
    render::Theme theme = render::theme::builtin(side);
    (void)render::theme::apply_tokens(state.document, theme, side);
    return theme;
}

bool wants_light(const studio::Studio& studio) {
    return !studio::appearance_is_dark(studio.settings.appearance, studio.desktop_appearance);
}

void apply_theme(studio::Studio& studio, bool reload) {
    if (reload) load_theme(studio.theme, studio.settings.theme);
    const bool light = wants_light(studio);
    // The same resolved theme is stored both on the theme state and as the studio's theme in
    // force.
    studio.theme.loaded = resolve_theme(studio.theme, light);
    studio.resolved_theme = studio.theme.loaded;
    studio.dark = !light;
}

void reload_user_theme(studio::Studio& studio) {
    list_themes(studio.theme);
    // A built-in theme's text cannot change on disk, so only a file theme, or no choice yet, is
    // loaded again.
    if (studio.theme.chosen && themes::find_builtin(*studio.theme.chosen)) return;
    apply_theme(studio, true);
}

}  // namespace morvalet::application
