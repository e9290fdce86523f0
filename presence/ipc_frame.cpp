/*
 * Turns frames into bytes and back: an 8-byte header of little-endian opcode and body length, then
 * the body. Writes go through `send_frame`, which checks the size, builds the whole frame in one
 * buffer and sends it in a loop. Reads take the header in two four-byte halves so the opcode is
 * judged before the length, and allocate the body only after `parse_frame_header` has bounded it.
 * `read_reply_body` then picks the string "evt" and "nonce" out of a received body.
 */
#include "presence/ipc_frame.hpp"

#include <cerrno>
#include <sys/socket.h>

#include "platform/json/reader.hpp"

namespace morvalet::presence {

namespace ipc_frame {

// Least significant byte first: 05 00 00 00 gives 5, and F8 FF 00 00 gives 65528.
std::uint32_t little_endian(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Appends the four bytes of `value`, lowest first, so 65528 becomes F8 FF 00 00.
void put_little_endian(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// Sends all of `bytes`; a closed peer must not raise SIGPIPE in the studio.
bool send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        // A zero or failed send ends the frame; a partial send goes round again with the rest.
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Loops until `size` bytes have come; a size of 0 returns true at once, which empty bodies rely
// on.
bool receive_exactly(int fd, char* into, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::recv(fd, into, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // end of stream, a time-out or another error
        into += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::expected<void, FrameFailure> send_frame(IpcSocket& socket, std::uint32_t opcode, std::string_view body) {
    // Checked before anything is built, so an oversized body sends nothing; past it the length
    // fits in 32 bits.
    if (body.size() > max_frame_body) return std::unexpected(FrameFailure::body_too_large);
    std::string frame;
    frame.reserve(frame_header_size + body.size());
    put_little_endian(frame, opcode);
    put_little_endian(frame, static_cast<std::uint32_t>(body.size()));
    frame.append(body);
    if (!send_all(socket.fd.get(), frame)) return std::unexpected(FrameFailure::input_output);
    return {};
}

}  // namespace ipc_frame

std::expected<FrameHeader, FrameFailure> parse_frame_header(const std::array<unsigned char, frame_header_size>& bytes) {
    FrameHeader header{ipc_frame::little_endian(bytes.data()), ipc_frame::little_endian(bytes.data() + 4)};
    // The opcode is checked first, so an opcode above pong fails as `bad_opcode` whatever length
    // follows.
    if (header.opcode > static_cast<std::uint32_t>(Opcode::pong)) return std::unexpected(FrameFailure::bad_opcode);
    if (header.length > max_frame_body) return std::unexpected(FrameFailure::bad_length);
    return header;
}

// Two passes: the first only checks that the body is one JSON value with nothing after it, and
// members are read only when it is.
ReplyBody read_reply_body(std::string_view body) {
    namespace json = platform::json;
    ReplyBody reply;
    {
        json::Reader whole(body);
        if (!whole.skip_value() || !whole.end()) return reply;
    }
    reply.json = true;
    json::Reader reader(body);
    if (reader.peek() != json::Kind::object || !reader.begin_object("an object")) return reply;
    reply.object = true;
    for (;;) {
        auto key = reader.next_key();
        // Stops at a read error or when the object has no more keys.
        if (!key || !*key) break;
        // The key's view lasts only until the next call on the reader.
        const std::string name(**key);
        // Only "evt" and "nonce" are kept, each from its first string value; a value that is not a
        // string is skipped, so "nonce":2 leaves `nonce` empty.
        std::optional<std::string>* wanted = name == "evt" ? &reply.evt : name == "nonce" ? &reply.nonce : nullptr;
        if (wanted && !*wanted && reader.peek() == json::Kind::string) {
            auto text = reader.read_string();
            if (!text) break;
            *wanted = std::move(*text);
        } else if (!reader.skip_value()) {
            break;
        }
    }
    return reply;
}

std::expected<void, FrameFailure> write_frame(IpcSocket& socket, Opcode opcode, std::string_view body) {
    return ipc_frame::send_frame(socket, static_cast<std::uint32_t>(opcode), body);
}

std::expected<void, FrameFailure> write_pong(IpcSocket& socket, std::string_view body) {
    return ipc_frame::send_frame(socket, static_cast<std::uint32_t>(Opcode::pong), body);
}

std::expected<IpcFrame, FrameFailure> read_frame(IpcSocket& socket) {
    const int fd = socket.fd.get();
    std::array<unsigned char, frame_header_size> header_bytes{};
    // The opcode is judged before the length is even read.
    if (!ipc_frame::receive_exactly(fd, reinterpret_cast<char*>(header_bytes.data()), 4))
        return std::unexpected(FrameFailure::input_output);
    if (ipc_frame::little_endian(header_bytes.data()) > static_cast<std::uint32_t>(Opcode::pong))
        return std::unexpected(FrameFailure::bad_opcode);
    if (!ipc_frame::receive_exactly(fd, reinterpret_cast<char*>(header_bytes.data()) + 4, 4))
        return std::unexpected(FrameFailure::input_output);
    auto header = parse_frame_header(header_bytes);
    if (!header) return std::unexpected(header.error());
    // The length is at most 65528 here, so the body buffer is bounded before any body byte is
    // read.
    IpcFrame frame{header->opcode, std::string(header->length, '\0')};
    if (!ipc_frame::receive_exactly(fd, frame.body.data(), frame.body.size()))
        return std::unexpected(FrameFailure::input_output);
    return frame;
}

}  // namespace morvalet::presence
