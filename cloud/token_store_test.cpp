#include "cloud/token_store.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "cloud/fake_keyring_for_tests.hpp"
#include "platform/process/private_bus_for_tests.hpp"

namespace morvalet::cloud {
namespace token_store_test {

using system_appearance::testing::PrivateBus;
using testing::Attributes;
using testing::FakeKeyring;

// The token read, or the failure's text in brackets.
std::string token_of(TokenStore& store) {
    auto read = store.read_token();
    if (!read) return "[" + read.error() + "]";
    return read->value_or("(none)");
}

TEST(TokenStore, KeepsAndForgetsTheTokenInTheKeyring) {
    PrivateBus bus;
    FakeKeyring keyring(bus.address());
    TokenStore store("morvalet", bus.address());
    EXPECT_EQ(token_of(store), "(none)");
    ASSERT_TRUE(store.write_token("device-token-1"));
    EXPECT_EQ(keyring.attributes(), (Attributes{{"service", "morvalet"}, {"username", "account device token"}}));
    EXPECT_EQ(token_of(store), "device-token-1");
    ASSERT_TRUE(store.remove_token());
    EXPECT_EQ(token_of(store), "(none)");
    EXPECT_TRUE(store.remove_token());
    // Another program's entry is not this one.
    TokenStore other("another", bus.address());
    ASSERT_TRUE(other.write_token("theirs"));
    EXPECT_EQ(token_of(store), "(none)");
}

// A store on a private bus whose keyring holds nothing yet.
class Keyring : public ::testing::Test {
protected:
    PrivateBus bus;
    FakeKeyring keyring{bus.address()};
    // Fresh: the first operation opens the bus.
    TokenStore store{"morvalet", bus.address()};
};

TEST_F(Keyring, AForgetRemovesOnlyTheEntryThatStillHoldsTheForgottenToken) {
    ASSERT_TRUE(store.write_token("old"));
    // A sign-in wrote its new token before the forgetting of the old one
    // reached the keyring.
    ASSERT_TRUE(store.write_token("new"));
    ASSERT_TRUE(store.remove_token("old"));
    EXPECT_EQ(token_of(store), "new");
    ASSERT_TRUE(store.remove_token("new"));
    EXPECT_EQ(token_of(store), "(none)");
}

TEST_F(Keyring, ServesSeveralThreadsAtOnceTheFirstOfThemOpeningTheBus) {
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            const std::string mine = "token-" + std::to_string(t);
            for (int i = 0; i < 20; ++i) {
                if (!store.write_token(mine)) ++failures;
                if (!store.read_token()) ++failures;
                if (!store.remove_token(mine)) ++failures;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Each thread removed only its own token, and the last write wins: what
    // is left, if anything, is one of theirs.
    const std::string left = token_of(store);
    EXPECT_TRUE(left == "(none)" || left.starts_with("token-")) << left;
}

TEST(TokenStore, GivesTheBusesTextWhenThereIsNoKeyring) {
    PrivateBus bus;
    TokenStore store("morvalet", bus.address());
    auto read = store.read_token();
    ASSERT_FALSE(read.has_value());
    EXPECT_FALSE(read.error().empty());
    EXPECT_FALSE(store.write_token("t").has_value());
}

}  // namespace token_store_test
}  // namespace morvalet::cloud
