/*
 * Keeps one token per service name in the desktop Secret Service over the D-Bus session bus. Each
 * public call takes the mutex and then bus(), which opens the connection and a "plain" Secret
 * Service session once and reuses them. read_token, write_token and remove_token all select items
 * by the same service and username attributes. Reading and removing search for items and unlock
 * them where no prompt is needed; writing creates or replaces an item in the default collection.
 */
#include "cloud/token_store.hpp"

#include <sdbus-c++/sdbus-c++.h>

#include <map>
#include <vector>

namespace morvalet::cloud {

namespace {

constexpr const char* secrets_name = "org.freedesktop.secrets";
constexpr const char* service_path = "/org/freedesktop/secrets";
constexpr const char* default_collection = "/org/freedesktop/secrets/aliases/default";
constexpr const char* service_interface = "org.freedesktop.Secret.Service";
constexpr const char* collection_interface = "org.freedesktop.Secret.Collection";
constexpr const char* item_interface = "org.freedesktop.Secret.Item";
// A prompt of "/" means none is needed.
constexpr const char* no_prompt = "/";

using Secret = sdbus::Struct<sdbus::ObjectPath, std::vector<std::uint8_t>, std::vector<std::uint8_t>, std::string>;

}  // namespace

// Built once by bus() and kept for the store's lifetime; items are reached through this
// connection, and secrets through this session.
struct TokenStore::Bus {
    std::unique_ptr<sdbus::IConnection> connection;
    std::unique_ptr<sdbus::IProxy> service;
    sdbus::ObjectPath session;
};

// Without an address, the process's default session bus is used.
TokenStore::TokenStore(std::string service_name, std::optional<std::string> bus_address)
    : service_name_(std::move(service_name)), bus_address_(std::move(bus_address)) {}

TokenStore::~TokenStore() = default;

// Called with the lock held.
std::expected<TokenStore::Bus*, std::string> TokenStore::bus() {
    // A failed open leaves bus_ empty, so the next call tries again.
    if (bus_) return bus_.get();
    try {
        auto opened = std::make_unique<Bus>();
        opened->connection = bus_address_ ? sdbus::createSessionBusConnectionWithAddress(*bus_address_)
                                          : sdbus::createSessionBusConnection();
        opened->service = sdbus::createProxy(*opened->connection, secrets_name, service_path);
        // For the "plain" algorithm the session output carries nothing and is ignored.
        sdbus::Variant output;
        // The secret travels over the local session bus only, which only
        // this user's processes reach.
        opened->service->callMethod("OpenSession")
            .onInterface(service_interface)
            .withArguments(std::string("plain"), sdbus::Variant(std::string()))
            .storeResultsTo(output, opened->session);
        // Stored only after OpenSession succeeds, so a half-built Bus is never cached.
        bus_ = std::move(opened);
        return bus_.get();
    } catch (const sdbus::Error& error) {
        // Some bus errors carry no message, so the error name is returned instead.
        return std::unexpected(error.getMessage().empty() ? std::string(error.getName()) : error.getMessage());
    }
}

namespace {

// Reading, writing and removing match on this same pair, which lets a write replace the item a
// read would find.
std::map<std::string, std::string> token_attributes(const std::string& service_name) {
    return {{"service", service_name}, {"username", std::string(token_user_name)}};
}

std::string bus_error_text(const sdbus::Error& error) {
    return error.getMessage().empty() ? std::string(error.getName()) : error.getMessage();
}

// The entry's items, unlocked when the keyring lets them be without asking.
std::expected<std::vector<sdbus::ObjectPath>, std::string> find_items(TokenStore::Bus& bus,
                                                                      const std::string& service_name) {
    std::vector<sdbus::ObjectPath> unlocked;
    std::vector<sdbus::ObjectPath> locked;
    // Search results come split into already-unlocked and locked item paths.
    bus.service->callMethod("SearchItems")
        .onInterface(service_interface)
        .withArguments(token_attributes(service_name))
        .storeResultsTo(unlocked, locked);
    if (!locked.empty()) {
        std::vector<sdbus::ObjectPath> opened;
        sdbus::ObjectPath prompt;
        bus.service->callMethod("Unlock").onInterface(service_interface).withArguments(locked).storeResultsTo(opened, prompt);
        // The prompt is never run. The search fails only when a prompt is needed and nothing was
        // unlocked, so a partial unlock continues with the items that did open.
        if (prompt != no_prompt && opened.empty()) return std::unexpected(std::string("the keyring is locked"));
        unlocked.insert(unlocked.end(), opened.begin(), opened.end());
    }
    return unlocked;
}

// The secret of one item; none when the keyring gives none for it.
std::optional<std::string> item_secret(TokenStore::Bus& bus, const sdbus::ObjectPath& item) {
    std::map<sdbus::ObjectPath, Secret> secrets;
    bus.service->callMethod("GetSecrets")
        .onInterface(service_interface)
        .withArguments(std::vector<sdbus::ObjectPath>{item}, bus.session)
        .storeResultsTo(secrets);
    // Results are keyed by item path; an item the keyring leaves out yields no value.
    const auto found = secrets.find(item);
    if (found == secrets.end()) return std::nullopt;
    // Element 2 is the secret bytes, copied unchanged into the string.
    const std::vector<std::uint8_t>& value = std::get<2>(found->second);
    return std::string(value.begin(), value.end());
}

}  // namespace

std::expected<std::optional<std::string>, std::string> TokenStore::read_token() {
    // Serialises use of the shared bus and session, as bus() requires.
    const std::lock_guard lock(mutex_);
    auto opened = bus();
    if (!opened) return std::unexpected(std::move(opened).error());
    try {
        auto items = find_items(**opened, service_name_);
        if (!items) return std::unexpected(std::move(items).error());
        // No stored item is an empty result, not an error.
        if (items->empty()) return std::nullopt;
        // When several items match, only the first search result is read.
        return item_secret(**opened, items->front());
    } catch (const sdbus::Error& error) {
        return std::unexpected(bus_error_text(error));
    }
}

std::expected<void, std::string> TokenStore::write_token(std::string_view token) {
    const std::lock_guard lock(mutex_);
    auto opened = bus();
    if (!opened) return std::unexpected(std::move(opened).error());
    try {
        // New items always go to the default collection, wherever existing items were found.
        auto collection = sdbus::createProxy(*(*opened)->connection, secrets_name, default_collection);
        std::map<std::string, sdbus::Variant> properties{
            {"org.freedesktop.Secret.Item.Label", sdbus::Variant(service_name_ + " " + std::string(token_user_name))},
            {"org.freedesktop.Secret.Item.Attributes", sdbus::Variant(token_attributes(service_name_))},
        };
        const Secret secret{(*opened)->session, std::vector<std::uint8_t>{},
                            std::vector<std::uint8_t>(token.begin(), token.end()), std::string("text/plain")};
        sdbus::ObjectPath item;
        sdbus::ObjectPath prompt;
        // The final true asks the service to replace an existing item with the same attributes
        // instead of adding another.
        collection->callMethod("CreateItem")
            .onInterface(collection_interface)
            .withArguments(properties, secret, true)
            .storeResultsTo(item, prompt);
        // The prompt is not run, so a write that needs one is reported as a failure.
        if (prompt != no_prompt) return std::unexpected(std::string("the keyring asks to be unlocked"));
        return {};
    } catch (const sdbus::Error& error) {
        return std::unexpected(bus_error_text(error));
    }
}

std::expected<void, std::string> TokenStore::remove_token(std::optional<std::string_view> only) {
    const std::lock_guard lock(mutex_);
    auto opened = bus();
    if (!opened) return std::unexpected(std::move(opened).error());
    try {
        auto items = find_items(**opened, service_name_);
        if (!items) return std::unexpected(std::move(items).error());
        for (const sdbus::ObjectPath& path : *items) {
            // With a filter, an item is deleted only if its secret equals it. An item with no
            // readable secret compares unequal and is kept.
            if (only && item_secret(**opened, path) != *only) continue;
            auto item = sdbus::createProxy(*(*opened)->connection, secrets_name, path);
            sdbus::ObjectPath prompt;
            item->callMethod("Delete").onInterface(item_interface).storeResultsTo(prompt);
            // Stops at the first deletion that needs a prompt; items deleted before it stay
            // deleted.
            if (prompt != no_prompt) return std::unexpected(std::string("the keyring asks to be unlocked"));
        }
        // Finding no matching items also counts as success.
        return {};
    } catch (const sdbus::Error& error) {
        return std::unexpected(bus_error_text(error));
    }
}

}  // namespace morvalet::cloud
