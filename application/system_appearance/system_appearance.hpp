#pragma once
// Follows the desktop's light or dark preference while the studio runs: a
// thread of its own reads the colour scheme from the desktop portal's
// settings service on the session bus, subscribes to its changes, and
// publishes each new value in the shared appearance the interface reads.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "views/view_model/studio_fields.hpp"

namespace morvalet::system_appearance {

// Where to reach the bus: a socket file or a name in the abstract
// namespace, as the first usable unix address of the bus address gives it.
struct BusSocket {
    std::string name;
    bool abstract = false;
};

// The first "unix:" address of a bus address list with a `path` or
// `abstract` key decides; none when there is no such address.
std::optional<BusSocket> find_bus_socket(std::string_view address);

// The text sent to authenticate as the user `uid`: a zero byte,
// "AUTH EXTERNAL ", the user number in hexadecimal digits of its decimal
// characters, and a line end.
std::string external_auth_line(unsigned uid);

// The bus's rule that subscribes to changes of the colour scheme.
std::string change_match_rule();

// The desktop's value as the shared appearance holds it: 1 (prefer dark) is
// dark, 0 (no preference) and 2 (prefer light) light; none for anything else.
std::optional<studio::DesktopAppearance> appearance_of_portal_value(std::uint32_t value);

// Stores `value`; calls `wake` when that changed what was stored.
void apply_portal_value(const studio::SharedAppearance& shared, std::uint32_t value,
                        const std::function<void()>& wake);

// Connects to the bus at `address` (a bus address list), reads the colour
// scheme, follows its changes and returns when the connection ends or fails
// in any way.
void follow_bus(std::string_view address, const studio::SharedAppearance& shared,
                const std::function<void()>& wake);

// The thread's body: `follow_bus` on the bus named by
// DBUS_SESSION_BUS_ADDRESS; returns at once when it is unset.
void run(const studio::SharedAppearance& shared, const std::function<void()>& wake);

// Starts the detached thread "system appearance" running `run`; nothing
// happens when no thread can be started. `wake` must be callable from any
// thread.
void start(studio::SharedAppearance shared, std::function<void()> wake);

}  // namespace morvalet::system_appearance
