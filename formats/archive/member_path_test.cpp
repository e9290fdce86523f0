/*
 * Checks is_safe_member_path against a table of names, each with its expected verdict; a failing
 * case prints the name in quotes.
 */
#include "formats/archive/member_path.hpp"

#include <gtest/gtest.h>

#include <string>

namespace morvalet::archive {
namespace {

TEST(MemberPath, KeepsInsideTheArchive) {
    struct Case {
        std::string name;
        bool safe;
    };
    // Only whole components equal to . or .. fail, so ..a/b.. passes; the last name is built with
    // a length so that its NUL stays inside it.
    const Case cases[] = {
        {"objects/0123", true},
        {"a", true},
        {"a/b/c.wav", true},
        {"..a/b..", true},
        {".hidden/file", true},
        {"", false},
        {"/etc/passwd", false},
        {"../outside", false},
        {"a/../../b", false},
        {"a/./b", false},
        {".", false},
        {"a//b", false},
        {"a/", false},
        {"a/..", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_safe_member_path(c.name), c.safe) << '"' << c.name << '"';
}

}  // namespace
}  // namespace morvalet::archive
