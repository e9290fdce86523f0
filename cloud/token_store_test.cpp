#include "cloud/token_store.hpp"

#include <gtest/gtest.h>
#include <sdbus-c++/sdbus-c++.h>

#include <map>
#include <mutex>

#include "application/system_appearance/private_bus_for_tests.hpp"

namespace morvalet::cloud {
namespace token_store_test {

using system_appearance::testing::PrivateBus;
using Secret = sdbus::Struct<sdbus::ObjectPath, std::vector<std::uint8_t>, std::vector<std::uint8_t>, std::string>;
using Attributes = std::map<std::string, std::string>;

// The token read, or the failure's text in brackets.
std::string token_of(TokenStore& store) {
    auto read = store.read_token();
    if (!read) return "[" + read.error() + "]";
    return read->value_or("(none)");
}

constexpr const char* service_interface = "org.freedesktop.Secret.Service";
constexpr const char* item_path = "/org/freedesktop/secrets/collection/login/1";

// A keyring of one item on the private bus, as the Secret Service offers it.
class FakeKeyring {
public:
    explicit FakeKeyring(const std::string& address) : connection_(sdbus::createSessionBusConnectionWithAddress(address)) {
        connection_->requestName("org.freedesktop.secrets");
        service_ = sdbus::createObject(*connection_, "/org/freedesktop/secrets");
        service_->registerMethod("OpenSession").onInterface(service_interface).implementedAs(
            [](const std::string& algorithm, const sdbus::Variant&) {
                if (algorithm != "plain") throw sdbus::Error("org.freedesktop.DBus.Error.NotSupported", "algorithm");
                return std::make_tuple(sdbus::Variant(std::string()), sdbus::ObjectPath("/org/freedesktop/secrets/session/1"));
            });
        service_->registerMethod("SearchItems").onInterface(service_interface).implementedAs([this](const Attributes& asked) {
            std::lock_guard lock(mutex_);
            std::vector<sdbus::ObjectPath> found;
            if (secret_ && asked == attributes_) found.emplace_back(item_path);
            return std::make_tuple(found, std::vector<sdbus::ObjectPath>{});
        });
        service_->registerMethod("Unlock").onInterface(service_interface).implementedAs(
            [](const std::vector<sdbus::ObjectPath>& paths) { return std::make_tuple(paths, sdbus::ObjectPath("/")); });
        service_->registerMethod("GetSecrets").onInterface(service_interface).implementedAs(
            [this](const std::vector<sdbus::ObjectPath>& items, const sdbus::ObjectPath& session) {
                std::lock_guard lock(mutex_);
                std::map<sdbus::ObjectPath, Secret> secrets;
                for (const auto& item : items)
                    if (item == item_path && secret_)
                        secrets[item] = Secret{session, {}, std::vector<std::uint8_t>(secret_->begin(), secret_->end()),
                                               "text/plain"};
                return secrets;
            });
        service_->finishRegistration();
        collection_ = sdbus::createObject(*connection_, "/org/freedesktop/secrets/aliases/default");
        collection_->registerMethod("CreateItem").onInterface("org.freedesktop.Secret.Collection").implementedAs(
            [this](const std::map<std::string, sdbus::Variant>& properties, const Secret& secret, bool) {
                std::lock_guard lock(mutex_);
                attributes_ = properties.at("org.freedesktop.Secret.Item.Attributes").get<Attributes>();
                const auto& value = std::get<2>(secret);
                secret_ = std::string(value.begin(), value.end());
                return std::make_tuple(sdbus::ObjectPath(item_path), sdbus::ObjectPath("/"));
            });
        collection_->finishRegistration();
        item_ = sdbus::createObject(*connection_, item_path);
        item_->registerMethod("Delete").onInterface("org.freedesktop.Secret.Item").implementedAs([this] {
            std::lock_guard lock(mutex_);
            secret_.reset();
            return sdbus::ObjectPath("/");
        });
        item_->finishRegistration();
        connection_->enterEventLoopAsync();
    }
    ~FakeKeyring() { connection_->leaveEventLoop(); }

    Attributes attributes() const {
        std::lock_guard lock(mutex_);
        return attributes_;
    }

private:
    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IObject> service_;
    std::unique_ptr<sdbus::IObject> collection_;
    std::unique_ptr<sdbus::IObject> item_;
    mutable std::mutex mutex_;
    Attributes attributes_;
    std::optional<std::string> secret_;
};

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
