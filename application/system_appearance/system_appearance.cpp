/*
 * Follows the desktop's colour scheme through the settings portal on the session bus, on a
 * detached thread of its own. start launches the thread and run takes the bus address from the
 * environment. follow_bus then picks a Unix socket, connects, authenticates, sends Hello, a
 * ReadOne call and an AddMatch rule, and reads messages until a read fails. handle_message passes
 * the first reply or each change signal to apply_portal_value, which maps the portal's number to
 * an appearance, stores it in the shared value and calls wake only on a change. Any failure just
 * ends the thread, leaving the appearance as it was.
 */
#include "application/system_appearance/system_appearance.hpp"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

#include <fmt/core.h>

#include "application/system_appearance/bus_message.hpp"
#include "base/thread_name.hpp"
#include "base/unique_fd.hpp"
#include "base/utf8.hpp"

namespace morvalet::system_appearance {

namespace appearance_thread {

constexpr std::string_view bus_name = "org.freedesktop.DBus";
constexpr std::string_view bus_path = "/org/freedesktop/DBus";
constexpr std::string_view portal_name = "org.freedesktop.portal.Desktop";
constexpr std::string_view portal_path = "/org/freedesktop/portal/desktop";
constexpr std::string_view settings_interface = "org.freedesktop.portal.Settings";
constexpr std::string_view appearance_namespace = "org.freedesktop.appearance";
constexpr std::string_view color_scheme_key = "color-scheme";

// Each call has its own fixed serial so handle_message can tell replies apart by reply_serial. The
// replies to Hello and AddMatch match nothing there and are ignored.
constexpr std::uint32_t hello_serial = 1;
constexpr std::uint32_t read_one_serial = 2;
constexpr std::uint32_t match_serial = 3;
constexpr std::uint32_t read_serial = 4;

// Longest name a Unix socket address holds, without its terminating zero.
constexpr std::size_t max_socket_name = sizeof(sockaddr_un::sun_path) - 1;

// Returns an empty UniqueFd on failure: a name too long for sun_path, a zero byte inside the name,
// or a socket or connect error.
base::UniqueFd connect_bus(const BusSocket& socket_name) {
    if (socket_name.name.size() > max_socket_name || socket_name.name.find('\0') != std::string::npos) return {};
    base::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return {};
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socklen_t length = 0;
    if (socket_name.abstract) {
        // The abstract namespace: a zero byte, then the name, its length
        // counted exactly.
        std::memcpy(address.sun_path + 1, socket_name.name.data(), socket_name.name.size());
        // A 4-byte name gives offsetof(sun_path) + 5, counting the leading zero but no trailing
        // one. That leading zero is already there because address was value-initialised.
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socket_name.name.size());
    } else {
        std::memcpy(address.sun_path, socket_name.name.data(), socket_name.name.size());
        // The length counts the terminating zero. It is present because address was zeroed and the
        // name is at least one byte shorter than sun_path.
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socket_name.name.size() + 1);
    }
    for (;;) {
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
        if (errno != EINTR) return {};
    }
}

// Runs the text handshake that comes before binary messages: EXTERNAL with the uid that owns
// /proc/self, then BEGIN once the answer starts with "OK ". Bytes the server sends after that line
// stay in reader.
bool authenticate(int writer, BusReader& reader) {
    struct stat self {};
    if (::stat("/proc/self", &self) != 0) return false;
    const std::string line = external_auth_line(static_cast<unsigned>(self.st_uid));
    if (!send_all(writer, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()))) return false;
    auto answer = reader.read_line();
    if (!answer || !base::is_valid_utf8(*answer) || !answer->starts_with("OK ")) return false;
    constexpr std::string_view begin = "BEGIN\r\n";
    return send_all(writer, std::span(reinterpret_cast<const std::uint8_t*>(begin.data()), begin.size())).has_value();
}

std::vector<std::uint8_t> read_call(std::string_view member, std::uint32_t serial) {
    // Asks for the colour-scheme key in the appearance namespace. member chooses between ReadOne
    // and the Read fallback.
    const auto body = two_strings_body(appearance_namespace, color_scheme_key);
    return write_method_call(portal_name, portal_path, settings_interface, member, "ss", body, serial);
}

}  // namespace appearance_thread

std::string change_match_rule() {
    using namespace appearance_thread;
    // arg0 and arg1 limit the match to SettingChanged signals for this namespace and key, so the
    // bus forwards no other setting changes.
    return fmt::format("type='signal',interface='{}',member='SettingChanged',arg0='{}',arg1='{}'",
                       settings_interface, appearance_namespace, color_scheme_key);
}

namespace appearance_thread {

// The messages that matter; false when the thread must end.
bool handle_message(const BusMessage& message, int writer, const studio::SharedAppearance& shared,
                    const std::function<void()>& wake) {
    if (message.type == MessageType::signal && message.member == "SettingChanged" &&
        message.interface == settings_interface) {
        // The body holds the namespace, the key and a variant. Malformed or unrelated signals are
        // skipped, and the thread keeps running.
        WireReader body{message.body, message.big_endian, 0};
        std::optional<std::string> name_space = read_string(body);
        if (!name_space) return true;
        std::optional<std::string> key = read_string(body);
        if (!key) return true;
        if (*name_space != appearance_namespace || *key != color_scheme_key) return true;
        if (std::optional<std::uint32_t> value = read_variant_u32(body)) apply_portal_value(shared, *value, wake);
        return true;
    }
    if (message.type == MessageType::method_return &&
        (message.reply_serial == read_one_serial || message.reply_serial == read_serial)) {
        // The older "Read" answers with the value in a second variant, which
        // the variant reader goes through.
        WireReader body{message.body, message.big_endian, 0};
        if (std::optional<std::uint32_t> value = read_variant_u32(body)) apply_portal_value(shared, *value, wake);
        return true;
    }
    if (message.type == MessageType::error && message.reply_serial == read_one_serial) {
        // An error answering ReadOne triggers one Read call with serial 4, and only a failed send
        // ends the thread. Errors to other calls fall through to the final return and are ignored.
        return send_method_call(writer, read_call("Read", read_serial)).has_value();
    }
    return true;
}

}  // namespace appearance_thread

std::optional<BusSocket> find_bus_socket(std::string_view address) {
    // Entries are split at ';' and their key=value pairs at ','. The first "unix:" entry with a
    // path or abstract key wins, and other keys are skipped. For example
    // "tcp:host=h;unix:guid=g,abstract=b" yields the abstract name "b". Values are used exactly as
    // written.
    while (!address.empty()) {
        const std::size_t end = address.find(';');
        std::string_view entry = address.substr(0, end);
        address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
        if (!entry.starts_with("unix:")) continue;
        entry.remove_prefix(5);
        while (!entry.empty()) {
            const std::size_t comma = entry.find(',');
            const std::string_view pair = entry.substr(0, comma);
            entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos) continue;
            const std::string_view key = pair.substr(0, equals);
            const std::string_view value = pair.substr(equals + 1);
            if (key == "path") return BusSocket{std::string(value), false};
            if (key == "abstract") return BusSocket{std::string(value), true};
        }
    }
    return std::nullopt;
}

std::string external_auth_line(unsigned uid) {
    const std::string digits = std::to_string(uid);
    // The explicit length 15 keeps the leading zero byte the bus expects before the first command;
    // without it the string would end at that byte. For uid 1000 the digits become hex 31303030,
    // so the line is a zero byte, "AUTH EXTERNAL 31303030" and CR LF.
    std::string line("\0AUTH EXTERNAL ", 15);
    for (const char c : digits) line += fmt::format("{:02x}", static_cast<unsigned char>(c));
    line += "\r\n";
    return line;
}

std::optional<studio::DesktopAppearance> appearance_of_portal_value(std::uint32_t value) {
    // 1 gives dark, while 0 (no preference) and 2 both give light. Any other number yields nothing
    // and is ignored.
    switch (value) {
        case 1: return studio::DesktopAppearance::dark;
        case 0:
        case 2: return studio::DesktopAppearance::light;
        default: return std::nullopt;
    }
}

void apply_portal_value(const studio::SharedAppearance& shared, std::uint32_t value,
                        const std::function<void()>& wake) {
    const std::optional<studio::DesktopAppearance> appearance = appearance_of_portal_value(value);
    if (!appearance || !shared) return;
    // exchange returns the previous appearance, so wake runs only when the stored value changes,
    // and a repeated value does nothing.
    if (shared->exchange(*appearance) != *appearance && wake) wake();
}

void run(const studio::SharedAppearance& shared, const std::function<void()>& wake) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Without a session bus address the thread ends at once.
    if (address == nullptr) return;
    follow_bus(address, shared, wake);
}

void follow_bus(std::string_view address, const studio::SharedAppearance& shared,
                const std::function<void()>& wake) {
    using namespace appearance_thread;
    const std::optional<BusSocket> socket_name = find_bus_socket(address);
    if (!socket_name) return;
    base::UniqueFd writer = connect_bus(*socket_name);
    if (!writer) return;
    // A second descriptor for the same socket, the lowest free one from 3 upward. BusReader reads
    // through its own descriptor while writes use writer, and both close when the function
    // returns.
    base::UniqueFd reading(::fcntl(writer.get(), F_DUPFD_CLOEXEC, 3));
    if (!reading) return;
    BusReader reader(reading.get());
    if (!authenticate(writer.get(), reader)) return;

    const std::vector<std::uint8_t> hello =
        write_method_call(bus_name, bus_path, bus_name, "Hello", "", {}, hello_serial);
    const std::string rule = change_match_rule();
    const std::vector<std::uint8_t> match =
        write_method_call(bus_name, bus_path, bus_name, "AddMatch", "s", one_string_body(rule), match_serial);
    // Hello goes first because the bus expects it before other calls. All three are sent before
    // any reply is read, so their replies wait in the socket.
    if (!send_method_call(writer.get(), hello)) return;
    if (!send_method_call(writer.get(), read_call("ReadOne", read_one_serial))) return;
    if (!send_method_call(writer.get(), match)) return;

    // Ends when a read fails, the connection closes, or the Read fallback cannot be sent.
    for (;;) {
        auto message = reader.read_message();
        if (!message) return;
        if (!handle_message(*message, writer.get(), shared, wake)) return;
    }
}

void start(studio::SharedAppearance shared, std::function<void()> wake) {
    try {
        // The lambda owns copies of shared and wake, and the detached thread keeps them alive
        // until run returns.
        std::thread([shared = std::move(shared), wake = std::move(wake)] {
            base::name_this_thread("system appearance");
            run(shared, wake);
        }).detach();
    } catch (const std::system_error&) {
        // No thread: the appearance stays as seeded.
    }
}

}  // namespace morvalet::system_appearance
