/*
 * Builds a format-1 Standard MIDI File in memory. write_song checks the part count and writes the
 * MThd header: the track count is the parts plus one, and the division is ticks_per_quarter. It
 * then appends the tempo track and one track per part, and put_track wraps each in an MTrk chunk
 * headed by its byte length. The tempo track carries the starting tempo, the time signature and
 * the tempo changes; each part track carries its name and its note-ons and note-offs sorted by
 * tick. The first check that fails ends the write with its MidiWriteError, and the bytes built so
 * far are dropped.
 */
#include "formats/midi/write_song.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace morvalet::midi_file {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The largest value a variable-length quantity of four bytes holds, the most
// a Standard MIDI File allows.
constexpr std::uint32_t max_delta = (std::uint32_t{1} << 28) - 1;

// Big-endian: high byte first, so 960 becomes 03 C0. Only the low 16 bits of `value` are written.
void put_u16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void put_u32(Bytes& out, std::uint32_t value) {
    put_u16(out, value >> 16);
    put_u16(out, value & 0xFFFF);
}

// Splits the value into 7-bit groups, lowest first, then writes them highest first with bit 7 set
// on all but the last byte. For 960 = 7*128 + 64 the groups are 0x40 and 0x07, which gives 87 40.
// A 32-bit value needs at most five groups, hence the array size.
void put_vlq(Bytes& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

// A delta too long for four VLQ bytes is bridged by empty text events, so
// the file stays readable by every reader and the ticks stay exact.
void put_delta(Bytes& out, std::uint32_t delta) {
    // Each bridge is a delta of max_delta followed by FF 01 00, a text meta event of length zero;
    // the next delta counts from that event. A delta of 2^28 writes one bridge, then the delta 1.
    while (delta > max_delta) {
        put_vlq(out, max_delta);
        out.insert(out.end(), {0xFF, 0x01, 0x00});
        delta -= max_delta;
    }
    put_vlq(out, delta);
}

base::Result<std::uint32_t, MidiWriteError> microseconds_per_quarter(double tempo) {
    if (!std::isfinite(tempo) || !(tempo > 0)) return base::fail(MidiWriteError::Tempo);
    const double micros = std::round(60'000'000.0 / tempo);  // halves away from zero
    if (!(micros >= 1 && micros <= 16'777'215)) return base::fail(MidiWriteError::Tempo);
    return static_cast<std::uint32_t>(micros);
}

// Tempo meta event FF 51 03 with the microseconds as a 24-bit big-endian value. The caller writes
// the delta first.
void put_tempo(Bytes& out, std::uint32_t micros) {
    out.insert(out.end(), {0xFF, 0x51, 0x03});
    out.push_back(static_cast<std::uint8_t>(micros >> 16));
    out.push_back(static_cast<std::uint8_t>(micros >> 8));
    out.push_back(static_cast<std::uint8_t>(micros));
}

// A delta of 0 and then the end-of-track meta event, so each track ends at its last event's tick.
void put_end_of_track(Bytes& events) { events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00}); }

void put_track(Bytes& file, const Bytes& events) {
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The chunk length counts only the event bytes, not the 8-byte chunk head.
    put_u32(file, static_cast<std::uint32_t>(events.size()));
    file.insert(file.end(), events.begin(), events.end());
}

base::Result<Bytes, MidiWriteError> tempo_track(const std::vector<MidiTempoChange>& changes,
                                                std::uint8_t numerator, double starting_tempo,
                                                std::uint8_t denominator) {
    Bytes events;
    events.push_back(0x00);
    // The starting tempo is checked before the signature, so a call where both are bad reports
    // Tempo.
    put_tempo(events, MORVALET_TRY(microseconds_per_quarter(starting_tempo)));

    // For a nonzero power of two, n & (n - 1) is zero: 8 & 7 = 0 passes, while 6 & 5 = 4 fails.
    // Zero is refused separately because 0 & (0 - 1) is also zero.
    if (denominator == 0 || (denominator & (denominator - 1)) != 0)
        return base::fail(MidiWriteError::Signature);
    // Time signature meta event: the numerator, then the denominator as a power of two
    // (countr_zero of 8 is 3), then 24 MIDI clocks per metronome click and 8 thirty-second notes
    // per quarter.
    events.insert(events.end(),
                  {0x00, 0xFF, 0x58, 0x04, numerator,
                   static_cast<std::uint8_t>(std::countr_zero(denominator)), 0x18, 0x08});

    // Starting from 0 with a strict comparison refuses a change at tick 0 as well as any repeated
    // or falling tick.
    std::uint32_t previous = 0;
    for (const auto& change : changes) {
        if (change.tick <= previous) return base::fail(MidiWriteError::Tempo);
        // The tempo is converted before its delta is written, so a bad tempo stops the write with
        // no partial event.
        const auto micros = MORVALET_TRY(microseconds_per_quarter(change.tempo));
        put_delta(events, change.tick - previous);
        put_tempo(events, micros);
        previous = change.tick;
    }
    put_end_of_track(events);
    return events;
}

// One half of a note: the note-on at its start, or the note-off at its end with velocity 0.
struct NoteEvent {
    std::uint32_t tick;
    bool on;
    std::uint8_t key;
    std::uint8_t velocity;
};

// The tenth channel is left out: many players give it to drums.
std::uint8_t channel_of_part(std::size_t index) {
    // Index 9 gives 9, which is moved up to channel 10; index 14 gives channel 15; index 15 wraps
    // to 0, so parts beyond the fifteenth share channels.
    const auto c = static_cast<std::uint8_t>(index % 15);
    return c < 9 ? c : static_cast<std::uint8_t>(c + 1);
}

base::Result<Bytes, MidiWriteError> part_track(const MidiPart& part, std::uint8_t channel) {
    std::vector<NoteEvent> notes;
    notes.reserve(part.notes.size() * 2);
    for (const auto& note : part.notes) {
        // Every note is validated, including those of length 0, so a velocity of 0 fails even on a
        // note that would write nothing.
        if (note.key > 127 || note.velocity == 0 || note.velocity > 127)
            return base::fail(MidiWriteError::OutOfRange);
        if (note.length == 0) continue;
        // An end past the largest tick is held at UINT32_MAX: a start of max - 5 with length 100
        // ends at 4294967295.
        const std::uint32_t end =
            note.start > std::numeric_limits<std::uint32_t>::max() - note.length
                ? std::numeric_limits<std::uint32_t>::max()
                : note.start + note.length;
        notes.push_back({note.start, true, note.key, note.velocity});
        notes.push_back({end, false, note.key, 0});
    }
    // A stable sort ordered by tick, then note-offs before note-ons, then key. A note ending where
    // the next one of the same key starts is released before it is struck again. Two ons of one
    // key at one tick keep their input order.
    std::stable_sort(notes.begin(), notes.end(), [](const NoteEvent& a, const NoteEvent& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        if (a.on != b.on) return !a.on;  // note-offs first
        return a.key < b.key;
    });

    Bytes events;
    // Track name meta event: FF 03, then the byte length as a VLQ, then the name's bytes
    // unchanged.
    events.insert(events.end(), {0x00, 0xFF, 0x03});
    put_vlq(events, static_cast<std::uint32_t>(part.name.size()));
    events.insert(events.end(), part.name.begin(), part.name.end());
    std::uint32_t previous = 0;
    for (const auto& event : notes) {
        // Events are sorted, so the difference from the previous tick is never negative.
        put_delta(events, event.tick - previous);
        previous = event.tick;
        // Status 0x90 is note-on and 0x80 is note-off, with the channel in the low four bits.
        // Note-offs carry velocity 0.
        events.push_back(static_cast<std::uint8_t>((event.on ? 0x90 : 0x80) | channel));
        events.push_back(event.key);
        events.push_back(event.velocity);
    }
    put_end_of_track(events);
    return events;
}

}  // namespace

base::Result<std::vector<std::uint8_t>, MidiWriteError> write_song(
    const std::vector<MidiPart>& parts, const std::vector<MidiTempoChange>& changes,
    std::uint8_t numerator, double starting_tempo, std::uint8_t denominator) {
    // Checked first: the track count in the header has 16 bits and must also hold the tempo track.
    if (parts.size() > max_parts) return base::fail(MidiWriteError::TooManyParts);

    Bytes file;
    // The MThd tag, header length 6, and format 1.
    file.insert(file.end(), {'M', 'T', 'h', 'd', 0x00, 0x00, 0x00, 0x06, 0x00, 0x01});
    // At most 65534 + 1 = 65535 tracks, which still fits the 16 bits.
    put_u16(file, static_cast<std::uint32_t>(parts.size() + 1));
    put_u16(file, ticks_per_quarter);

    put_track(file, MORVALET_TRY(tempo_track(changes, numerator, starting_tempo, denominator)));
    for (std::size_t i = 0; i < parts.size(); ++i)
        put_track(file, MORVALET_TRY(part_track(parts[i], channel_of_part(i))));
    return file;
}

}  // namespace morvalet::midi_file
