/*
 * Tests of the path rules in table form. Separators, trailing slashes and inner dots do not count,
 * while roots, a leading ".", ".." and letter case do. The tests also check file names,
 * extensions, parents, name splitting, joining, sibling names, byte ordering of components and the
 * NUL check.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/paths/path.hpp"

namespace morvalet::paths {
namespace {

TEST(Paths, SeparatorsTrailingSlashesAndDotsDoNotCount) {
    EXPECT_TRUE(same_path("a//b", "a/b"));
    EXPECT_TRUE(same_path("a/b/", "a/b"));
    EXPECT_TRUE(same_path("a/./b", "a/b"));
    EXPECT_TRUE(same_path("/x//y/./", "/x/y"));
    // A root, a leading ".", an unresolved ".." and letter case each make the paths differ.
    EXPECT_FALSE(same_path("/a", "a"));
    EXPECT_FALSE(same_path("./a", "a"));
    EXPECT_FALSE(same_path("a/../b", "b"));
    EXPECT_FALSE(same_path("a/b", "a/B"));
}

TEST(Paths, FileNameExtensionAndParent) {
    struct Case {
        std::string path;
        std::optional<std::string> name;
        std::optional<std::string> ext;
        std::optional<std::string> parent;
    };
    // "a/.." keeps ".." as its last component, so it has no file name and its parent is "a". "./a"
    // keeps its leading ".", which becomes the parent.
    const Case cases[] = {
        {"song.morvalet", "song.morvalet", "morvalet", ""},
        {"/p/a.b.morvalet", "a.b.morvalet", "morvalet", "/p"},
        {"/p/.morvalet", ".morvalet", std::nullopt, "/p"},
        {"/p/name.", "name.", "", "/p"},
        {"a/b/", "b", std::nullopt, "a"},
        {"a/./b", "b", std::nullopt, "a"},
        {"a/b/.", "b", std::nullopt, "a"},
        {"/a", "a", std::nullopt, "/"},
        {"./a", "a", std::nullopt, "."},
        {"a/..", std::nullopt, std::nullopt, "a"},
        {"/", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto name = file_name(c.path);
        const auto ext = extension(c.path);
        // The string_view results are copied into std::optional<std::string> so they compare
        // against the table's owned strings.
        EXPECT_EQ(name ? std::optional<std::string>(std::string(*name)) : std::nullopt, c.name) << c.path;
        EXPECT_EQ(ext ? std::optional<std::string>(std::string(*ext)) : std::nullopt, c.ext) << c.path;
        EXPECT_EQ(parent(c.path), c.parent) << c.path;
    }
}

TEST(Paths, NameSplitAtItsLastDot) {
    struct Case {
        std::string_view name, stem;
        std::optional<std::string_view> extension;
    };
    // The empty name is listed too: it has no dot, so it is an empty stem with no extension.
    const Case cases[] = {
        {"take.wav", "take", "wav"}, {"a.b.c", "a.b", "c"}, {"take.", "take", ""},
        {"take", "take", std::nullopt}, {".profile", ".profile", std::nullopt}, {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const NameParts parts = split_name(c.name);
        EXPECT_EQ(parts.stem, c.stem) << c.name;
        EXPECT_EQ(parts.extension, c.extension) << c.name;
    }
}

TEST(Paths, JoinAndSiblings) {
    EXPECT_EQ(join("/home/u", "projects"), "/home/u/projects");
    EXPECT_EQ(join("/home/u/", "projects"), "/home/u/projects");
    EXPECT_EQ(join("", "x"), "x");
    EXPECT_EQ(join("/home/u", "/abs"), "/abs");
    EXPECT_EQ(sibling_with_suffix("/h/settings.json", ".partial"), "/h/settings.json.partial");
    EXPECT_EQ(sibling_with_suffix("settings.json", ".partial"), "settings.json.partial");
    // The trailing slash is not part of the name, so the suffix goes onto "dir" itself.
    EXPECT_EQ(sibling_with_suffix("/h/dir/", ".damaged"), "/h/dir.damaged");
    EXPECT_EQ(sibling_with_suffix("/", ".partial"), "/.partial");
    EXPECT_EQ(sibling_with_suffix("a/..", ".partial"), "a/../.partial");
    EXPECT_EQ(with_file_name("/p/old.morvalet", "new.morvalet"), "/p/new.morvalet");
}

TEST(Paths, OrderIsByComponentBytes) {
    // 'S' is 0x53 and 's' is 0x73, so the capitalised name sorts first.
    EXPECT_LT(compare_paths("/p/Song.MORVALET", "/p/song.morvalet"), 0);
    EXPECT_LT(compare_paths("/p/a", "/p/a/b"), 0);
    // Component order differs from plain string order: "a/b" < "a-b" as
    // components although "-" sorts before "/" as a byte.
    EXPECT_LT(compare_paths("a/b", "a-b"), 0);
    // Doubled and trailing slashes give the same components, hence equal.
    EXPECT_EQ(compare_paths("a//b/", "a/b"), 0);
}

TEST(Paths, NulIsFound) {
    // The explicit length 3 keeps the NUL inside the string; built from the literal alone it would
    // stop at the NUL.
    EXPECT_TRUE(holds_nul(std::string("a\0b", 3)));
    EXPECT_FALSE(holds_nul("ab"));
}

}  // namespace
}  // namespace morvalet::paths
