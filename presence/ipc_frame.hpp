#pragma once
// The frames of the chat client's socket: a little-endian opcode and body
// length, then the body. Reading them from the socket is bounded: a header
// that announces more than fits in one frame is refused before its body.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/unique_fd.hpp"

namespace morvalet::presence {

enum class Opcode : std::uint32_t { handshake = 0, frame = 1, close = 2, ping = 3, pong = 4 };

// A whole frame with its 8-byte header is at most 65536 bytes.
inline constexpr std::size_t frame_header_size = 8;
inline constexpr std::uint32_t max_frame_body = 65528;

// Why a frame could not be written or read.
// `closed`: the chat client sent a close frame during an exchange;
// `unanswered`: no answer came within the frames one exchange reads.
enum class FrameFailure { body_too_large, bad_opcode, bad_length, input_output, closed, unanswered };

// A connected stream socket to the chat client and the count of activity
// requests sent on it; closed once, by its owner.
struct IpcSocket {
    base::UniqueFd fd;
    std::uint64_t nonce_counter = 0;
};

struct IpcFrame {
    std::uint32_t opcode = 0;
    std::string body;
};

struct FrameHeader {
    std::uint32_t opcode = 0;
    std::uint32_t length = 0;
};

// The header's opcode and length, refused when the opcode is above 4
// (whatever the length says) or the length above `max_frame_body`.
std::expected<FrameHeader, FrameFailure> parse_frame_header(const std::array<unsigned char, frame_header_size>& bytes);

// What the client looks for in a received frame-opcode body.
struct ReplyBody {
    bool json = false;    // one well-formed JSON value
    bool object = false;  // and an object
    std::optional<std::string> evt;    // a string "evt" member
    std::optional<std::string> nonce;  // a string "nonce" member
};
ReplyBody read_reply_body(std::string_view body);

// Writes one frame whose body is already compact JSON, or the pong's bytes
// as they came; a body above `max_frame_body` is refused and nothing sent.
std::expected<void, FrameFailure> write_frame(IpcSocket& socket, Opcode opcode, std::string_view body);
std::expected<void, FrameFailure> write_pong(IpcSocket& socket, std::string_view body);

// Reads one whole frame; a time-out of the socket is a failure.
std::expected<IpcFrame, FrameFailure> read_frame(IpcSocket& socket);

}  // namespace morvalet::presence
