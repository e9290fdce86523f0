// Every message id the interface's code names exists in the English
// catalogue: an id missing there shows on screen as the id itself. The ids
// are collected from the sources (every literal of the id form that begins
// with one of the catalogue's areas) and from the ids the code composes
// (commands, their groups, edit kinds, divergence sides).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "application/command_table.hpp"
#include "commands/edit_kind.hpp"
#include "localization/language.hpp"
#include "localization/localizer.hpp"

namespace morvalet::application {
namespace message_ids_test {

namespace fs = std::filesystem;

// The contents of every string literal of a C++ source, comments left out.
std::vector<std::string> string_literals(const std::string& source) {
    // The scan walks the source one character at a time. Comments and character literals are
    // skipped so that a quote inside them never opens a string. Each string literal, raw or plain,
    // adds its contents to the result in source order.
    std::vector<std::string> found;
    std::size_t at = 0;
    const std::size_t n = source.size();
    while (at < n) {
        const char c = source[at];
        // A line comment runs to the newline, which the next turn steps over. With no newline
        // left, the scan ends.
        if (c == '/' && at + 1 < n && source[at + 1] == '/') {
            at = source.find('\n', at);
            if (at == std::string::npos) break;
        } else if (c == '/' && at + 1 < n && source[at + 1] == '*') {
            at = source.find("*/", at + 2);
            if (at == std::string::npos) break;
            at += 2;
        } else if (c == '\'') {
            // A character literal, which may be '"'.
            ++at;
            while (at < n && source[at] != '\'') at += source[at] == '\\' ? 2 : 1;
            // Steps over the closing quote. Inside, a backslash skips two characters, so '\'' does
            // not end early.
            ++at;
        } else if (c == 'R' && at + 1 < n && source[at + 1] == '"' &&
                   (at == 0 || !(std::isalnum(static_cast<unsigned char>(source[at - 1])) || source[at - 1] == '_'))) {
            // A raw literal counts only when the R does not end an identifier, so a name such as
            // FOR"" is left alone.
            const std::size_t open = source.find('(', at + 2);
            if (open == std::string::npos) break;
            // The closing sequence is ")", the delimiter, then a quote. For R"x(raw "text")x" the
            // delimiter is x, the close is )x" and the contents are raw "text".
            const std::string close = ")" + source.substr(at + 2, open - at - 2) + "\"";
            const std::size_t end = source.find(close, open + 1);
            if (end == std::string::npos) break;
            // Raw contents are kept verbatim, quotes included, with no escape handling.
            found.push_back(source.substr(open + 1, end - open - 1));
            at = end + close.size();
        } else if (c == '"') {
            std::string text;
            ++at;
            while (at < n && source[at] != '"') {
                // An escaped character is kept without its backslash, so \" adds a plain quote and
                // does not end the literal.
                if (source[at] == '\\' && at + 1 < n) {
                    text += source[at + 1];
                    at += 2;
                } else {
                    text += source[at++];
                }
            }
            // Steps past the closing quote. An unterminated literal runs to the end of the source
            // and is still recorded.
            ++at;
            found.push_back(std::move(text));
        } else {
            ++at;
        }
    }
    return found;
}

// An id is lowercase letters, digits and single inner hyphens. "status-ready" passes;
// "transport.toggle", "status-" and "Status-ready" fail.
bool has_id_form(std::string_view text) {
    // The find runs first, so an empty string returns false before front() or back() is reached.
    if (text.find('-') == std::string_view::npos || text.front() == '-' || text.back() == '-') return false;
    if (text.find("--") != std::string_view::npos) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// The first words of message ids, as the catalogue's naming rules list them.
const std::vector<std::string_view> areas = {
    "transport-", "track-",     "view-",     "menu-",      "command-",  "status-",   "process-",
    "settings-",  "palette-",   "shortcuts-", "export-",   "project-import-", "open-project-", "browser-",
    "inspector-", "mixer-",     "keyboard-", "note-editor-", "clip-",   "device-",   "synth-",
    "drums-",     "eq-",        "delay-",    "compressor-", "drive-",   "utility-",  "gate-",
    "filter-",    "reverb-",    "chorus-",   "ducker-",    "limiter-",  "preset-",   "divergence-",
    "history-",   "bookmark-",  "edit-",     "announcement-", "crash-report-", "devices-", "storage-",
    "sync-",      "download-",  "start-"};

// Literals of the id form that name no message, each with what it is.
const std::map<std::string_view, std::string_view> not_messages = {
    {"crash-report-text", "a snapshot scene"},
    {"start-account", "a snapshot scene"},
    {"start-empty", "a snapshot scene"},
    {"process-asking-account", "a job that is never listed, and its thread"},
    {"process-connecting", "a job that is never listed, and its thread"},
    {"process-file-dialog", "a job that is never listed, and its thread"},
    {"process-forgetting-token", "a job that is never listed, and its thread"},
    {"process-opening-keeper", "a job that is never listed, and its thread"},
    {"process-sending-code", "a job that is never listed, and its thread"},
    {"divergence-kept", "the stem of the -here and -elsewhere ids"},
    {"divergence-other", "the stem of the -here and -elsewhere ids"},
    {"divergence-deletion-kept", "the stem of the -here and -elsewhere ids"},
    {"divergence-deletion-other", "the stem of the -here and -elsewhere ids"},
    {"keyboard-shortcuts", "a manual page"},
    {"status-bar", "a pane's name"},
    {"filter-envelope-octaves", "a synth parameter's key"},
};

// Sources that only tests, benchmarks, fuzzers or test helpers use are left out of the scan. Their
// ids need not be in the catalogue.
bool is_test_file(const fs::path& path) {
    const std::string name = path.filename().string();
    // The generic form uses forward slashes on every platform, so the folder checks below match on
    // each.
    const std::string text = path.generic_string();
    return name.ends_with("_test.cpp") || name.ends_with("_bench.cpp") || name.ends_with("_fuzz.cpp") ||
           name.find("for_tests") != std::string::npos || text.find("/testing/") != std::string::npos ||
           text.find("/runs/") != std::string::npos || text.find("/testdata/") != std::string::npos;
}

// Where each id was named, relative to the repository.
std::map<std::string, std::set<std::string>> ids_named_in_sources() {
    // The macro names the repository root. Reported paths are made relative to it.
    const fs::path root = MORVALET_SOURCE_DIR;
    std::map<std::string, std::set<std::string>> named;
    for (std::string_view folder : {"views", "widgets", "application", "cloud", "announcements", "presence",
                                    "layout", "render", "studio"}) {
        // recursive_directory_iterator throws if a listed folder does not exist, which fails the
        // test rather than silently scanning less.
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || is_test_file(path)) continue;
            if (path.extension() != ".cpp" && path.extension() != ".hpp") continue;
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            for (const std::string& literal : string_literals(text.str())) {
                // A literal must have the id form, must not be one of the known non-messages, and
                // must start with a catalogue area.
                if (!has_id_form(literal) || not_messages.contains(literal)) continue;
                if (std::none_of(areas.begin(), areas.end(), [&](std::string_view a) { return literal.starts_with(a); }))
                    continue;
                // The set keeps every file naming the id. The report shows the alphabetically
                // first one.
                named[literal].insert(fs::relative(path, root).generic_string());
            }
        }
    }
    return named;
}

// Only the first bundle of the localizer is searched. Each id absent there adds one line with the
// id and its first source. The empty result means nothing is missing, and on failure gtest prints
// the whole list.
std::string missing_list(const localization::Localizer& english, const std::map<std::string, std::set<std::string>>& ids) {
    std::string missing;
    for (const auto& [id, where] : ids) {
        if (english.bundles.front().find(id) != nullptr) continue;
        missing += "\n  " + id + " (" + *where.begin() + ")";
    }
    return missing;
}

// Checks that ids in a line comment, a block comment and after a '"' character literal are not
// picked up, while escaped and raw quotes are kept.
TEST(MessageIds, FindsLiteralsOutsideCommentsAndCharacters) {
    const std::string source = "f(\"status-ready\"); // \"status-nothing\"\n"
                               "char q = '\"'; g(\"a \\\"b\\\" c\"); /* \"clip-gone\" */ R\"x(raw \"text\")x\"";
    EXPECT_EQ(string_literals(source), (std::vector<std::string>{"status-ready", "a \"b\" c", "raw \"text\""}));
    EXPECT_TRUE(has_id_form("status-ready"));
    EXPECT_FALSE(has_id_form("transport.toggle"));
    EXPECT_FALSE(has_id_form("status-"));
    EXPECT_FALSE(has_id_form("Status-ready"));
}

TEST(MessageIds, EveryIdTheSourcesNameIsInTheEnglishCatalogue) {
    const localization::Localizer english = localization::bundles_for_language("en");
    const auto named = ids_named_in_sources();
    // The scan must see the interface: a wrong root would pass with nothing.
    ASSERT_GT(named.size(), 500u);
    EXPECT_TRUE(named.contains("command-transport-toggle"));
    EXPECT_EQ(missing_list(english, named), "");
    // Guards the exclusion list: an entry that the catalogue does define should be scanned like
    // any other id.
    for (const auto& [id, what] : not_messages)
        EXPECT_EQ(english.bundles.front().find(id), nullptr) << id << " is a message after all, not " << what;
}

// Some ids never appear as literals because the code builds them from parts. They are composed
// here the same way.
TEST(MessageIds, EveryComposedIdIsInTheEnglishCatalogue) {
    const localization::Localizer english = localization::bundles_for_language("en");
    std::map<std::string, std::set<std::string>> composed;
    for (const CommandSpec& spec : command_table()) {
        composed[std::string(spec.message_id)].insert(std::string(spec.id));
        // The palette names the group of each command it lists.
        if (!spec.takes_argument && !std::holds_alternative<NotBuilt>(spec.handler))
            composed["command-group-" + std::string(command_group(spec.id))].insert(std::string(spec.id));
    }
    // Every edit kind from 0 up to edit_kind_count - 1 needs an "edit-" message named after the
    // kind.
    for (std::size_t k = 0; k < command::edit_kind_count; ++k)
        composed["edit-" + std::string(command::kind_name(static_cast<command::EditKind>(k)))].insert("edit kind");
    // The divergence stems in not_messages are the bases of row ids. "divergence-kept" needs
    // "divergence-kept-here" and "divergence-kept-elsewhere".
    for (const auto& [stem, what] : not_messages) {
        if (!std::string_view(stem).starts_with("divergence-")) continue;
        // The set holds a label in place of a file, which the missing list shows beside the id.
        composed[std::string(stem) + "-here"].insert("divergence row");
        composed[std::string(stem) + "-elsewhere"].insert("divergence row");
    }
    EXPECT_EQ(missing_list(english, composed), "");
}

}  // namespace message_ids_test
}  // namespace morvalet::application
