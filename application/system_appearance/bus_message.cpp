/*
 * Writes and reads the small part of the session bus's binary message format that this program
 * uses, over a Unix stream socket. Outgoing method calls are built little-endian by
 * write_method_call from write_field and write_string, then handed to send_all. Incoming bytes
 * pass through BusReader, whose unread window start_..end_ is shared by read_line, used for the
 * text handshake, and read_message, so bytes that arrive after a line stay buffered for the first
 * message. read_message walks the header fields with a WireReader cursor, and the read_* functions
 * then take items from the body in the message's own byte order.
 */
#include "application/system_appearance/bus_message.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "base/utf8.hpp"

namespace morvalet::system_appearance {

namespace bus_message {

// Rounds up to the next multiple of alignment, which must not be zero: align_up(13, 8) is (13 + 7)
// / 8 * 8 = 16, and an aligned value stays as it is.
constexpr std::size_t align_up(std::size_t at, std::size_t alignment) {
    return (at + alignment - 1) / alignment * alignment;
}

// Padding is zero bytes. Positions count from the start of out, so out must begin where the
// message or body begins.
void pad_to(std::vector<std::uint8_t>& out, std::size_t alignment) {
    out.resize(align_up(out.size(), alignment), 0);
}

// Lowest byte first: 0x01020304 appends 04 03 02 01, which matches the 'l' byte order written in
// every outgoing header.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Overwrites four existing bytes, little-endian, so out must already hold at least at + 4 bytes.
void set_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Builds the value most significant byte first. Big-endian takes bytes 0..3 in order and
// little-endian takes 3..0, so 01 00 00 00 gives 1 little-endian and 0x01000000 big-endian.
std::uint32_t get_u32(const std::uint8_t* bytes, bool big_endian) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t byte = bytes[big_endian ? i : 3 - i];
        value = (value << 8) | byte;
    }
    return value;
}

// A single length byte comes first and no padding is added, because signatures align to 1.
void write_signature(std::vector<std::uint8_t>& out, std::string_view signature) {
    out.push_back(static_cast<std::uint8_t>(signature.size()));
    out.insert(out.end(), signature.begin(), signature.end());
    out.push_back(0);
}

// One header field: on an 8-byte boundary, the code, a one-character
// signature and the value.
void write_field(std::vector<std::uint8_t>& out, std::uint8_t code, char type, std::string_view value) {
    // Each header field is a struct, so it starts on an 8-byte boundary counted from the message
    // start.
    pad_to(out, 8);
    out.push_back(code);
    // The value is a variant, so its one-character signature (length 1, the type character, a zero
    // byte) comes before the value.
    out.push_back(1);
    out.push_back(static_cast<std::uint8_t>(type));
    out.push_back(0);
    if (type == 'g')
        write_signature(out, value);
    else
        write_string(out, value);
}

}  // namespace bus_message

std::string describe(BusError error) {
    switch (error) {
        case BusError::closed: return "the bus connection ended";
        case BusError::not_message: return "not a message";
        case BusError::unreadable: return "a message that could not be read";
        case BusError::not_sent: return "the bus connection refused a message";
    }
    // Reached only for a value outside the enumerators that the switch covers.
    return "the bus connection ended";
}

std::optional<std::string> read_string(WireReader& reader) {
    const std::size_t at = bus_message::align_up(reader.at, 4);
    // Checked as a subtraction so at + 4 cannot overflow, since alignment may move at past the
    // end.
    if (at > reader.bytes.size() || reader.bytes.size() - at < 4) return std::nullopt;
    const std::size_t length = bus_message::get_u32(reader.bytes.data() + at, reader.big_endian);
    const std::size_t start = at + 4;
    // The text and its zero byte.
    if (length >= reader.bytes.size() - start) return std::nullopt;
    // Besides fitting, the byte right after the text must be zero. With length 5 at start 8,
    // bytes.size() must exceed 13 and byte 13 must be zero.
    if (reader.bytes[start + length] != 0) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(reader.bytes.data() + start), length);
    if (!base::is_valid_utf8(text)) return std::nullopt;
    // The cursor moves only on success, so every failure leaves reader.at unchanged.
    reader.at = start + length + 1;
    return text;
}

// There is no alignment step. The bounds and zero-byte rules match read_string's, but no UTF-8
// check is made.
std::optional<std::string> read_signature(WireReader& reader) {
    if (reader.at >= reader.bytes.size()) return std::nullopt;
    const std::size_t length = reader.bytes[reader.at];
    const std::size_t start = reader.at + 1;
    // The characters and their zero byte.
    if (length >= reader.bytes.size() - start) return std::nullopt;
    if (reader.bytes[start + length] != 0) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(reader.bytes.data() + start), length);
    reader.at = start + length + 1;
    return text;
}

// On failure reader.at is left unchanged. On success it lands just past the four bytes, after any
// padding skipped.
std::optional<std::uint32_t> read_u32(WireReader& reader) {
    const std::size_t at = bus_message::align_up(reader.at, 4);
    if (at > reader.bytes.size() || reader.bytes.size() - at < 4) return std::nullopt;
    reader.at = at + 4;
    return bus_message::get_u32(reader.bytes.data() + at, reader.big_endian);
}

std::optional<std::uint32_t> read_variant_u32(WireReader& reader) {
    // The bus refuses deeper nesting long before this; the bound only keeps
    // a hostile peer from making the loop spin.
    for (int depth = 0; depth < 32; ++depth) {
        // A variant is its signature followed by its value. A signature of "v" means the value is
        // another variant, so the next pass reads the following signature straight away: "v", then
        // "u", then a number takes two passes.
        std::optional<std::string> signature = read_signature(reader);
        if (!signature || signature->size() != 1) return std::nullopt;
        if ((*signature)[0] == 'u') return read_u32(reader);
        if ((*signature)[0] != 'v') return std::nullopt;
    }
    return std::nullopt;
}

// Aligns from the start of out, so a body built in its own vector aligns from the body's start.
// The length excludes the zero byte.
void write_string(std::vector<std::uint8_t>& out, std::string_view text) {
    bus_message::pad_to(out, 4);
    bus_message::put_u32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

std::vector<std::uint8_t> write_method_call(std::string_view destination, std::string_view path,
                                            std::string_view interface, std::string_view member,
                                            std::string_view signature, std::span<const std::uint8_t> body,
                                            std::uint32_t serial) {
    using namespace bus_message;
    // Fixed header: the byte-order mark 'l', the message type, flags 0 and protocol version 1,
    // followed by the body length at offset 4 and the serial at offset 8.
    std::vector<std::uint8_t> out{'l', static_cast<std::uint8_t>(MessageType::method_call), 0, 1};
    put_u32(out, static_cast<std::uint32_t>(body.size()));
    put_u32(out, serial);
    put_u32(out, 0);  // the field array's length, set below
    const std::size_t fields_start = out.size();
    write_field(out, 1, 'o', path);
    write_field(out, 2, 's', interface);
    write_field(out, 3, 's', member);
    write_field(out, 6, 's', destination);
    // The signature field is written only when there is a body, so Hello, sent with no body, has
    // none.
    if (!body.empty()) write_field(out, 8, 'g', signature);
    // Offset 12 gets the length of the field array, from byte 16 to the end of the last field,
    // without the padding that follows it.
    set_u32(out, 12, static_cast<std::uint32_t>(out.size() - fields_start));
    // The body starts on an 8-byte boundary: fields ending at byte 115 get 5 zero bytes, so the
    // body starts at 120.
    pad_to(out, 8);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Strings align within this vector. For "a" and "b" the body is 01 00 00 00 'a' 00, two padding
// bytes, then 01 00 00 00 'b' 00, 14 bytes in all.
std::vector<std::uint8_t> two_strings_body(std::string_view first, std::string_view second) {
    std::vector<std::uint8_t> body;
    write_string(body, first);
    write_string(body, second);
    return body;
}

std::vector<std::uint8_t> one_string_body(std::string_view text) {
    std::vector<std::uint8_t> body;
    write_string(body, text);
    return body;
}

std::expected<void, BusError> BusReader::fill() {
    // Both callers call fill only when the window is empty, so the reset gives recv the whole
    // 8192-byte buffer. A zero return (the peer closed) and any error other than an interruption
    // both count as closed.
    if (start_ == end_) start_ = end_ = 0;
    for (;;) {
        const ssize_t got = ::recv(descriptor_, buffer_.data() + end_, buffer_.size() - end_, 0);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            return {};
        }
        if (got < 0 && errno == EINTR) continue;
        return std::unexpected(BusError::closed);
    }
}

std::expected<void, BusError> BusReader::read_exact(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        if (start_ == end_) {
            // With the buffer empty and 8192 or more bytes still wanted, recv writes straight into
            // out and skips a copy. Smaller remainders go through fill, so any extra bytes stay
            // buffered.
            if (out.size() - done >= buffer_.size()) {
                // A large remainder goes straight into place.
                const ssize_t got = ::recv(descriptor_, out.data() + done, out.size() - done, 0);
                if (got > 0) {
                    done += static_cast<std::size_t>(got);
                    continue;
                }
                if (got < 0 && errno == EINTR) continue;
                return std::unexpected(BusError::closed);
            }
            if (auto filled = fill(); !filled) return filled;
        }
        const std::size_t take = std::min(end_ - start_, out.size() - done);
        std::memcpy(out.data() + done, buffer_.data() + start_, take);
        start_ += take;
        done += take;
    }
    return {};
}

// Takes one byte at a time from the buffer, so anything after the line feed stays buffered for
// read_message.
std::expected<std::string, BusError> BusReader::read_line() {
    std::string line;
    for (;;) {
        if (start_ == end_) {
            if (auto filled = fill(); !filled) return std::unexpected(filled.error());
        }
        const char c = static_cast<char>(buffer_[start_++]);
        line.push_back(c);
        if (c == '\n') return line;
        // The limit counts the line feed, so a line with no line feed in its first 4096 bytes
        // fails as unreadable.
        if (line.size() >= 4096) return std::unexpected(BusError::unreadable);
    }
}

std::expected<BusMessage, BusError> BusReader::read_message() {
    using namespace bus_message;
    std::vector<std::uint8_t> bytes(16);
    if (auto read = read_exact(bytes); !read) return std::unexpected(read.error());
    if (bytes[0] != 'l' && bytes[0] != 'B') return std::unexpected(BusError::not_message);
    BusMessage message;
    message.big_endian = bytes[0] == 'B';
    const std::uint32_t body_length = get_u32(bytes.data() + 4, message.big_endian);
    const std::uint32_t fields_length = get_u32(bytes.data() + 12, message.big_endian);
    // Computed in 64 bits so lengths near 2^32 cannot wrap. fields_length 13 gives align_up(29, 8)
    // = 32, and body_length 10 then makes the total 42.
    const std::uint64_t body_start = align_up(16 + std::uint64_t{fields_length}, 8);
    const std::uint64_t total = body_start + body_length;
    // Checked before the resize, so no header can make the reader allocate more than 128 MiB.
    if (total > max_message_size) return std::unexpected(BusError::not_message);
    bytes.resize(static_cast<std::size_t>(total));
    if (auto read = read_exact(std::span(bytes).subspan(16)); !read) return std::unexpected(read.error());

    message.type = static_cast<MessageType>(bytes[1]);
    const std::size_t fields_end = 16 + std::size_t{fields_length};
    // The cursor starts at 16 but the span begins at byte 0, so field alignment counts from the
    // message start. Ending the span at fields_end keeps field values out of the padding and the
    // body.
    WireReader fields{std::span<const std::uint8_t>(bytes).first(fields_end), message.big_endian, 16};
    while (fields.at < fields_end) {
        fields.at = align_up(fields.at, 8);
        // Padding after the last field may reach fields_end, and then the loop stops instead of
        // reading another field.
        if (fields.at >= fields_end) break;
        const std::uint8_t code = fields.bytes[fields.at++];
        std::optional<std::string> type = read_signature(fields);
        if (!type || type->size() != 1) return std::unexpected(BusError::unreadable);
        // Only codes 8 (signature), 2 (interface), 3 (member) and 5 (reply serial) are kept. Other
        // fields of a known type are read and dropped, and a repeated code overwrites the earlier
        // value.
        switch ((*type)[0]) {
            case 'g': {
                std::optional<std::string> signature = read_signature(fields);
                if (!signature) return std::unexpected(BusError::unreadable);
                if (code == 8) message.signature = std::move(*signature);
                break;
            }
            case 'o':
            case 's': {
                std::optional<std::string> text = read_string(fields);
                if (!text) return std::unexpected(BusError::unreadable);
                if (code == 2) message.interface = std::move(*text);
                if (code == 3) message.member = std::move(*text);
                break;
            }
            case 'u': {
                std::optional<std::uint32_t> number = read_u32(fields);
                if (!number) return std::unexpected(BusError::unreadable);
                if (code == 5) message.reply_serial = *number;
                break;
            }
            // Any other value type fails the whole message as unreadable.
            default: return std::unexpected(BusError::unreadable);
        }
    }
    if (body_start > bytes.size()) return std::unexpected(BusError::unreadable);
    message.body.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body_start), bytes.end());
    return message;
}

std::expected<void, BusError> send_all(int descriptor, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Partial sends resume where the last one stopped. A zero return or any error other than
        // an interruption gives not_sent, and bytes already written are not taken back.
        const ssize_t sent = ::send(descriptor, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        return std::unexpected(BusError::not_sent);
    }
    return {};
}

std::expected<void, BusError> send_method_call(int descriptor, std::span<const std::uint8_t> message) {
    // Passes the prepared message to send_all unchanged.
    return send_all(descriptor, message);
}

}  // namespace morvalet::system_appearance
