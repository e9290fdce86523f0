/*
 * Serves a Secret Service keyring holding at most one item over a connection to the bus at a given
 * address, under the well-known secrets name. Three objects are registered: the service object
 * answers OpenSession, SearchItems, Unlock and GetSecrets; the default alias collection's
 * CreateItem stores the item; and the item's Delete clears it. The handlers run on the event loop
 * thread started at the end of construction, while tests call attributes() from their own thread,
 * so `attributes_` and `secret_` are only touched under `mutex_`.
 */
#pragma once
// For tests: a keyring of one item served on a private bus as the Secret
// Service offers it.
#include <sdbus-c++/sdbus-c++.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace morvalet::cloud::testing {

using Secret = sdbus::Struct<sdbus::ObjectPath, std::vector<std::uint8_t>, std::vector<std::uint8_t>, std::string>;
using Attributes = std::map<std::string, std::string>;
// Interface on which all four service-object methods are registered.
inline constexpr const char* keyring_service_interface = "org.freedesktop.Secret.Service";
// The single item's path: CreateItem returns it, SearchItems finds it, GetSecrets answers only for
// it, and Delete is registered on it.
inline constexpr const char* keyring_item_path = "/org/freedesktop/secrets/collection/login/1";

// A keyring of one item on the private bus, as the Secret Service offers it.
class FakeKeyring {
public:
    explicit FakeKeyring(const std::string& address) : connection_(sdbus::createSessionBusConnectionWithAddress(address)) {
        connection_->requestName("org.freedesktop.secrets");
        service_ = sdbus::createObject(*connection_, "/org/freedesktop/secrets");
        service_->registerMethod("OpenSession").onInterface(keyring_service_interface).implementedAs(
            [](const std::string& algorithm, const sdbus::Variant&) {
                // Only "plain" opens a session; any other algorithm gets a NotSupported error. The
                // reply is an empty output variant and a fixed session path.
                if (algorithm != "plain") throw sdbus::Error("org.freedesktop.DBus.Error.NotSupported", "algorithm");
                return std::make_tuple(sdbus::Variant(std::string()), sdbus::ObjectPath("/org/freedesktop/secrets/session/1"));
            });
        service_->registerMethod("SearchItems").onInterface(keyring_service_interface).implementedAs([this](const Attributes& asked) {
            std::lock_guard lock(mutex_);
            std::vector<sdbus::ObjectPath> found;
            // Map equality requires the same keys and values: with {a:1, b:2} stored, a search for
            // {a:1} finds nothing. The second list, of locked items, is always empty.
            if (secret_ && asked == attributes_) found.emplace_back(keyring_item_path);
            return std::make_tuple(found, std::vector<sdbus::ObjectPath>{});
        });
        service_->registerMethod("Unlock").onInterface(keyring_service_interface).implementedAs(
            [](const std::vector<sdbus::ObjectPath>& paths) { return std::make_tuple(paths, sdbus::ObjectPath("/")); });
        service_->registerMethod("GetSecrets").onInterface(keyring_service_interface).implementedAs(
            [this](const std::vector<sdbus::ObjectPath>& items, const sdbus::ObjectPath& session) {
                std::lock_guard lock(mutex_);
                std::map<sdbus::ObjectPath, Secret> secrets;
                // Paths other than the item, or any path once Delete has run, are left out, so the
                // reply can be an empty dictionary.
                for (const auto& item : items)
                    if (item == keyring_item_path && secret_)
                        secrets[item] = Secret{session, {}, std::vector<std::uint8_t>(secret_->begin(), secret_->end()),
                                               "text/plain"};
                return secrets;
            });
        // Each object finishes registration before the loop starts, so no call can arrive at a
        // half-registered object.
        service_->finishRegistration();
        collection_ = sdbus::createObject(*connection_, "/org/freedesktop/secrets/aliases/default");
        collection_->registerMethod("CreateItem").onInterface("org.freedesktop.Secret.Collection").implementedAs(
            [this](const std::map<std::string, sdbus::Variant>& properties, const Secret& secret, bool) {
                std::lock_guard lock(mutex_);
                // Every CreateItem overwrites the one item. `.at` throws if the attributes
                // property is absent.
                attributes_ = properties.at("org.freedesktop.Secret.Item.Attributes").get<Attributes>();
                const auto& value = std::get<2>(secret);
                secret_ = std::string(value.begin(), value.end());
                return std::make_tuple(sdbus::ObjectPath(keyring_item_path), sdbus::ObjectPath("/"));
            });
        collection_->finishRegistration();
        item_ = sdbus::createObject(*connection_, keyring_item_path);
        // Only the secret is cleared; `attributes_` keeps the last stored values, so attributes()
        // still reports them after Delete.
        item_->registerMethod("Delete").onInterface("org.freedesktop.Secret.Item").implementedAs([this] {
            std::lock_guard lock(mutex_);
            secret_.reset();
            return sdbus::ObjectPath("/");
        });
        item_->finishRegistration();
        // Started last, once all three objects are registered.
        connection_->enterEventLoopAsync();
    }
    // Leaves the loop before the members are destroyed, so no handler runs against destroyed
    // state.
    ~FakeKeyring() { connection_->leaveEventLoop(); }

    // Returns a copy taken under the lock; it is empty until a CreateItem arrives.
    Attributes attributes() const {
        std::lock_guard lock(mutex_);
        return attributes_;
    }

private:
    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IObject> service_;
    std::unique_ptr<sdbus::IObject> collection_;
    std::unique_ptr<sdbus::IObject> item_;
    // Mutable so that the const attributes() can lock it.
    mutable std::mutex mutex_;
    Attributes attributes_;
    // Empty means there is no item; SearchItems and GetSecrets both check it.
    std::optional<std::string> secret_;
};

}  // namespace morvalet::cloud::testing
