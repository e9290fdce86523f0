#include "network/address.hpp"

#include <gtest/gtest.h>

#include <string>

namespace morvalet::network {
namespace {

TEST(SecureAddress, FollowsTheTable) {
    struct Case {
        std::string address;
        bool secure;
    };
    const Case cases[] = {
        {"https://example.org/a", true},
        {"https://anything@host:1/", true},
        {"HTTPS://example.org/", false},
        {"HTTP://localhost/", false},
        {"http://localhost:8080/x", true},
        {"http://localhost", true},
        {"http://127.0.0.1/x", true},
        {"http://127.0.0.1:9?q", true},
        {"http://localhost.example.org/", false},
        {"http://localhostx/", false},
        {"http://LOCALHOST/", false},
        {"http://user@localhost/", false},
        {"http://localhost/a@b", true},  // "@" in the path, not the authority
        {"http://[::1]:8080/", true},
        {"http://[::1]/", true},
        {"http://[::1/", false},
        {"http://::1/", false},
        {"http://[::2]/", false},
        {"http://example.org/", false},
        {"http:///localhost", false},
        {"ftp://localhost/", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_secure_address(c.address), c.secure) << c.address;
}

}  // namespace
}  // namespace morvalet::network
