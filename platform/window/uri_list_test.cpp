/*
 * Checks file_paths_of_uri_list against a table of lists and the paths each should give. The table
 * covers CRLF and bare LF endings, comments, hosts, the case of the scheme, UTF-8 escapes,
 * queries, escapes that fail to decode and empty input. A separate test checks that this machine's
 * own host name is accepted.
 */
#include "platform/window/uri_list.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

namespace morvalet::window_shell {
namespace uri_list_test {

using Paths = std::vector<std::filesystem::path>;

TEST(FilePathsOfUriList, DecodesTheLocalFilesOfTheList) {
    const std::pair<const char*, Paths> cases[] = {
        {"file:///home/a/Song%20one.wav\r\n", {"/home/a/Song one.wav"}},
        {"file:///a.wav\r\nfile:///b%2Fc.mid\r\n", {"/a.wav", "/b/c.mid"}},
        {"file:///a.wav\nfile:///b.wav", {"/a.wav", "/b.wav"}},  // bare LF, no line end at the close
        {"# a comment\r\nfile:///x.wav\r\n\r\n", {"/x.wav"}},
        {"file://localhost/x.wav\r\n", {"/x.wav"}},
        {"FILE:///x.wav\r\n", {"/x.wav"}},
        {"file:///caf%C3%A9.wav\r\n", {"/caf\xC3\xA9.wav"}},
        {"file:///q.wav?x=1#frag\r\n", {"/q.wav"}},
        {"https://example.org/x.wav\r\nfile:///ok.wav\r\n", {"/ok.wav"}},
        {"file://elsewhere.example/x.wav\r\n", {}},
        {"file:///bad%2\r\nfile:///bad%zz\r\nfile:///nul%00.wav\r\n", {}},
        {"file:relative.wav\r\nfile://\r\n", {}},
        {"", {}},
    };
    // Streaming the list into the failure message shows which case failed.
    for (const auto& [list, expected] : cases) EXPECT_EQ(file_paths_of_uri_list(list), expected) << list;
}

TEST(FilePathsOfUriList, TakesThisComputersOwnName) {
    char name[256] = {};
    // Reads the name the same way is_this_host does, with the last byte left zero, so both sides
    // compare the same text.
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(file_paths_of_uri_list(std::string("file://") + name + "/x.wav\r\n"), Paths{"/x.wav"});
}

}  // namespace uri_list_test
}  // namespace morvalet::window_shell
