/*
 * Test helpers that assemble project bytes by hand, in the layout read_project.cpp parses.
 * EventWriter appends events through chained calls, project_bytes wraps them in the header and
 * event chunk, and note_record and playlist_record build the records that go inside data events.
 */
#pragma once
// For tests: builds FL Studio project bytes event by event.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvalet::flp::testing {

using Bytes = std::vector<std::uint8_t>;

// Writes the low `bytes` bytes of value, least significant first: 0x1234 with 2 gives 0x34 then
// 0x12.
inline void put_le(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The reader takes an event's width from its id alone (below 64 one byte, below 128 two, below 192
// four, otherwise length-prefixed), so each method round-trips only with ids in its own range.
struct EventWriter {
    Bytes events;
    EventWriter& byte(std::uint8_t id, std::uint8_t value) {
        events.insert(events.end(), {id, value});
        return *this;
    }
    EventWriter& word(std::uint8_t id, std::uint16_t value) {
        events.push_back(id);
        put_le(events, value, 2);
        return *this;
    }
    EventWriter& dword(std::uint8_t id, std::uint32_t value) {
        events.push_back(id);
        put_le(events, value, 4);
        return *this;
    }
    EventWriter& data(std::uint8_t id, const Bytes& bytes) {
        events.push_back(id);
        std::uint64_t length = bytes.size();
        // The length goes out in 7-bit groups, low group first, with the high bit set while more
        // follow: 300 gives 0xAC, 0x02, and empty data gives a single 0 byte.
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            events.push_back(b);
        } while (length);
        events.insert(events.end(), bytes.begin(), bytes.end());
        return *this;
    }
    EventWriter& text(std::uint8_t id, std::string_view latin1) {
        return data(id, Bytes(latin1.begin(), latin1.end()));
    }
    // UTF-16 little-endian of ASCII text, with its closing U+0000.
    EventWriter& wide(std::uint8_t id, std::string_view ascii) {
        Bytes bytes;
        for (const char c : ascii) put_le(bytes, static_cast<std::uint8_t>(c), 2);
        put_le(bytes, 0, 2);
        return data(id, bytes);
    }
};

inline Bytes project_bytes(const Bytes& events, std::uint16_t ppq = 96) {
    Bytes out{'F', 'L', 'h', 'd'};
    // A header length of 6 puts the event chunk tag at byte 14, and ppq lands at byte 12, where
    // the reader takes it from.
    put_le(out, 6, 4);
    put_le(out, 0, 2);
    put_le(out, 1, 2);
    put_le(out, ppq, 2);
    out.insert(out.end(), {'F', 'L', 'd', 't'});
    put_le(out, events.size(), 4);
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

// One 24-byte note record of a pattern.
inline Bytes note_record(std::uint32_t position, std::uint16_t channel, std::uint32_t length,
                         std::uint16_t key, std::uint8_t velocity, std::uint16_t flags = 0,
                         std::uint8_t pan = 64) {
    // The offsets match read_notes. The 120, the default pan of 64 and the two 128s are the values
    // that keep a note out of notes_with_settings.
    Bytes r;
    put_le(r, position, 4);
    put_le(r, flags, 2);
    put_le(r, channel, 2);
    put_le(r, length, 4);
    put_le(r, key, 2);
    put_le(r, 0, 2);
    r.push_back(120);
    put_le(r, 0, 3);
    r.insert(r.end(), {pan, velocity, 128, 128});
    return r;
}

// One playlist item record of `size` bytes.
inline Bytes playlist_record(std::size_t size, std::uint32_t position, std::uint16_t index,
                             std::uint32_t length, std::uint16_t track = 0,
                             std::uint32_t offset = 0, bool muted = false) {
    Bytes r;
    put_le(r, position, 4);
    // With 20480 at offset 4, the reader takes an index below 20480 as a channel and a higher one
    // as pattern index minus 20480.
    put_le(r, 20480, 2);
    put_le(r, index, 2);
    put_le(r, length, 4);
    put_le(r, track, 2);
    put_le(r, 0, 4);
    put_le(r, muted ? 1u << 13 : 0, 2);
    put_le(r, 0, 4);
    put_le(r, offset, 4);
    r.resize(size, 0);
    return r;
}

}  // namespace morvalet::flp::testing
