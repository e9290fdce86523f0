#pragma once
// The few pieces of the session bus's wire format that following the
// desktop's colour scheme needs: method calls written little-endian with the
// header fields path, interface, member, destination and signature, and
// incoming messages of either byte order read for their type, interface,
// member, reply serial, signature and body.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvalet::system_appearance {

// Why a message could not be taken from the bus. The texts are the
// thread's own: it ends quietly on any of them.
enum class BusError : std::uint8_t {
    closed,        // the connection ended or a read failed
    not_message,   // "not a message": a wrong first byte or a size beyond 128 MiB
    unreadable,    // "a message that could not be read"
    not_sent,      // a write failed
};
std::string describe(BusError error);

enum class MessageType : std::uint8_t { invalid = 0, method_call = 1, method_return = 2, error = 3, signal = 4 };

// Messages larger than this (header and body together) are refused.
inline constexpr std::size_t max_message_size = 128u * 1024 * 1024;

// What the thread keeps of one incoming message.
struct BusMessage {
    MessageType type = MessageType::invalid;
    bool big_endian = false;
    std::optional<std::string> interface;
    std::optional<std::string> member;
    std::optional<std::uint32_t> reply_serial;
    std::string signature;          // of the body; empty when none was given
    std::vector<std::uint8_t> body;
};

// A cursor over received bytes in one byte order; alignment counts from the
// start of `bytes`, which is where the message or its body begins.
struct WireReader {
    std::span<const std::uint8_t> bytes;
    bool big_endian = false;
    std::size_t at = 0;
};

// A string or object path: aligned to 4, a 32-bit length, that many bytes
// of UTF-8 and a zero byte. None when it runs past the end or is no UTF-8.
std::optional<std::string> read_string(WireReader& reader);
// A signature: a length byte, that many bytes and a zero byte.
std::optional<std::string> read_signature(WireReader& reader);
// An unsigned 32-bit number aligned to 4.
std::optional<std::uint32_t> read_u32(WireReader& reader);
// A variant holding a number: "u" directly or inside further variants ("v").
// None for anything else, or when variants nest deeper than 32.
std::optional<std::uint32_t> read_variant_u32(WireReader& reader);

// Appends a string (or object path) aligned to 4 in little-endian order.
void write_string(std::vector<std::uint8_t>& out, std::string_view text);

// The whole method call with `serial`, little-endian, flags 0. `body` is
// already marshalled for `signature` (empty signature: no body).
std::vector<std::uint8_t> write_method_call(std::string_view destination, std::string_view path,
                                            std::string_view interface, std::string_view member,
                                            std::string_view signature, std::span<const std::uint8_t> body,
                                            std::uint32_t serial);

// A body of two strings (signature "ss").
std::vector<std::uint8_t> two_strings_body(std::string_view first, std::string_view second);
// A body of one string (signature "s").
std::vector<std::uint8_t> one_string_body(std::string_view text);

// Reads from a connected socket through a buffer of its own.
class BusReader {
public:
    explicit BusReader(int descriptor) : descriptor_(descriptor) {}
    // Fills `out` whole, or fails with `closed`.
    std::expected<void, BusError> read_exact(std::span<std::uint8_t> out);
    // One line up to and with its line feed, at most 4096 bytes.
    std::expected<std::string, BusError> read_line();
    std::expected<BusMessage, BusError> read_message();

private:
    std::expected<void, BusError> fill();
    int descriptor_;
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(8192);
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

// Writes all of `bytes`, without the broken-pipe signal, retrying after
// interruptions.
std::expected<void, BusError> send_all(int descriptor, std::span<const std::uint8_t> bytes);
std::expected<void, BusError> send_method_call(int descriptor, std::span<const std::uint8_t> message);

}  // namespace morvalet::system_appearance
