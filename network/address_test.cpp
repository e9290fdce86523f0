/*
 * Runs both address checks over tables of addresses and the expected answers, printing the failing
 * address with each mismatch.
 */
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

TEST(SecureAddress, RedirectsNeverLeaveHttps) {
    struct Case {
        std::string from;
        std::string to;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/a", "https://cdn.example.org/b", true},
        {"https://example.org/a", "http://127.0.0.1:8080/b", false},
        {"https://example.org/a", "http://localhost/b", false},
        {"https://127.0.0.1:9/a", "http://[::1]:9/b", false},
        {"https://example.org/a", "http://example.org/b", false},
        {"http://127.0.0.1:9/a", "http://localhost:9/b", true},
        {"http://127.0.0.1:9/a", "https://example.org/b", true},
        {"http://127.0.0.1:9/a", "http://example.org/b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_allowed_redirect(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

}  // namespace
}  // namespace morvalet::network
