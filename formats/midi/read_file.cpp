/*
 * Reads a Standard MIDI File from memory into a MidiFile. The header gives the format, announced
 * track count and tick division; each MTrk chunk then goes to a TrackReader that decodes its
 * events into notes, controls, programs and counters on its MidiTrack. Tempo, signature and marker
 * events are shared through the MidiFile, and the note limit through one notes_made counter.
 * Damage inside a track only sets cut_short and keeps what came before; only a size limit fails
 * the read, as TooLarge. In format 2 each track's clock continues from where the previous one
 * ended.
 */
#include "formats/midi/read_file.hpp"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <string_view>

#include "base/text.hpp"
#include "base/utf8.hpp"

namespace morvalet::midi_file {

namespace {

// No bound is checked here; both callers first make sure at least four bytes lie at at.
std::uint32_t big_endian_32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

std::uint16_t big_endian_16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// Stops at the largest uint32 instead of wrapping to 0.
void count_held(std::uint32_t& count) {
    if (count != std::numeric_limits<std::uint32_t>::max()) ++count;
}

// The bytes after a valid prefix are a character cut off by the end when
// some continuation completes them into one.
bool is_cut_off_character(std::string_view rest) {
    if (rest.empty() || rest.size() > 3) return false;
    for (const char pad : {'\x80', '\x90', '\xA0'}) {
        std::string completed(rest);
        while (completed.size() < 4) {
            completed.push_back(pad);
            if (base::is_valid_utf8(completed)) return true;
        }
    }
    return false;
}

// Covers C0 and C1 controls and DEL, so tabs and line breaks are dropped as well.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Reading one track chunk: its cursor and what the file collects across
// tracks.
class TrackReader {
public:
    // tick is where this track's clock starts, and tick_factor scales every delta.
    TrackReader(std::span<const std::uint8_t> chunk, MidiFile& file, std::uint64_t tick_factor,
                std::uint64_t tick, std::size_t& notes_made)
        : chunk_(chunk), file_(file), factor_(tick_factor), tick_(tick), notes_made_(notes_made) {}

    // False when a note-on met the limit of sounding notes.
    bool read(MidiTrack& track) {
        // Hitting a limit discards the track. Otherwise the notes still sounding are closed even
        // after damage, so notes begun before the damage are kept, lasting to the last tick read.
        const bool damaged = !read_events(track);
        if (too_large_) return false;
        close_sounding(track);
        if (damaged) file_.cut_short = true;
        return true;
    }

    std::uint64_t last_tick() const { return tick_; }

private:
    struct Sounding {
        std::uint64_t tick;
        std::uint8_t velocity;
    };

    // Reads at most four bytes of seven bits each, so every value stays below 2^28. Running out of
    // chunk, or a fourth byte that still has its top bit set, gives nullopt. For example, 0x81
    // 0x00 gives 128.
    std::optional<std::uint32_t> vlq() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            if (at_ >= chunk_.size()) return std::nullopt;
            const std::uint8_t byte = chunk_[at_++];
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) return value;
        }
        return std::nullopt;
    }

    // False when the track ends as damaged.
    bool read_events(MidiTrack& track) {
        // The last channel status. Meta and system-exclusive events leave it
        // as it was, as players and other readers do: sequencers write
        // running status straight after a meta event. A track still begins
        // without one.
        std::optional<std::uint8_t> running;
        while (at_ < chunk_.size()) {
            const auto delta = vlq();
            if (!delta) return false;
            // The clock saturates at the top of uint64 instead of wrapping, so a later event never
            // gets an earlier tick.
            const std::uint64_t step = std::uint64_t{*delta} * factor_;
            tick_ = tick_ > std::numeric_limits<std::uint64_t>::max() - step
                        ? std::numeric_limits<std::uint64_t>::max()
                        : tick_ + step;
            if (at_ >= chunk_.size()) return false;
            std::uint8_t status = chunk_[at_];
            // A status byte is consumed. A data byte in its place reuses the running status and is
            // left for the message to read.
            if (status & 0x80) {
                ++at_;
            } else if (running) {
                status = *running;
            } else {
                return false;
            }
            if (status == 0xF0 || status == 0xF7) {
                const auto length = vlq();
                if (!length || *length > chunk_.size() - at_) return false;
                // Counts F0 messages unless their data starts with 0x7E, and a message with no
                // data counts as well. F7 messages are skipped without counting, and the count
                // saturates.
                if (status == 0xF0 && (*length == 0 || chunk_[at_] != 0x7E) &&
                    file_.system_exclusive_messages != std::numeric_limits<std::uint64_t>::max())
                    ++file_.system_exclusive_messages;
                at_ += *length;
                continue;
            }
            if (status == 0xFF) {
                if (at_ >= chunk_.size()) return false;
                const std::uint8_t type = chunk_[at_++];
                const auto length = vlq();
                if (!length || *length > chunk_.size() - at_) return false;
                const auto data = chunk_.subspan(at_, *length);
                at_ += *length;
                // An end-of-track meta event stops reading even when bytes remain in the chunk.
                if (type == 0x2F) return true;
                meta_event(track, type, data);
                continue;
            }
            // Any other status from F1 up ends the track as damaged.
            if (status >= 0xF0) return false;
            running = status;
            if (!channel_message(track, status)) return false;
            // A limit was met. Reading stops here, and read reports it.
            if (too_large_) return true;
        }
        return true;
    }

    void meta_event(MidiTrack& track, std::uint8_t type, std::span<const std::uint8_t> data) {
        switch (type) {
            case 0x03:
            case 0x04: {
                // Only the first text of each kind that survives read_text is kept; an all-blank
                // one leaves the field free for a later event.
                auto& field = type == 0x03 ? track.name : track.instrument;
                if (!field) field = read_text(data);
                break;
            }
            case 0x05:
                count_held(track.lyrics);
                break;
            case 0x06:
            case 0x07:
                // Both meta types go into markers, stamped with the current tick. Once
                // most_meta_events is reached, further ones are dropped.
                if (file_.markers.size() < most_meta_events)
                    if (auto text = read_text(data))
                        file_.markers.push_back({std::move(*text), tick_});
                break;
            case 0x51:
                // Three big-endian bytes, so 07 A1 20 gives 500000. Any other length is ignored.
                if (data.size() == 3 && file_.tempo_events.size() < most_meta_events)
                    file_.tempo_events.push_back({tick_, (std::uint32_t{data[0]} << 16) |
                                                             (std::uint32_t{data[1]} << 8) |
                                                             data[2]});
                break;
            case 0x58:
                // The second byte is a power of two, so 3 stores 8. It is kept below 32 so that
                // the shift fits in uint32.
                if (data.size() >= 2 && data[1] < 32 &&
                    file_.signature_events.size() < most_meta_events)
                    file_.signature_events.push_back({tick_, std::uint32_t{1} << data[1], data[0]});
                break;
            default:
                break;
        }
    }

    // False when a data byte is missing or has its top bit set.
    bool channel_message(MidiTrack& track, std::uint8_t status) {
        const std::uint8_t kind = status & 0xF0;
        const std::uint8_t channel = status & 0x0F;
        // Kinds C0 and D0 carry one data byte; every other kind carries two.
        const std::size_t wanted = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (chunk_.size() - at_ < wanted) return false;
        const std::uint8_t first = chunk_[at_];
        const std::uint8_t second = wanted == 2 ? chunk_[at_ + 1] : 0;
        // Only data bytes with the top bit clear are accepted; anything else ends the track as
        // damaged.
        if ((first & 0x80) || (second & 0x80)) return false;
        at_ += wanted;
        switch (kind) {
            case 0x90:
                // A note-on with velocity 0 acts as a note-off and falls through.
                if (second > 0) {
                    // This count lives in the reader, so the limit applies per track.
                    if (sounding_count_ >= most_sounding_notes) {
                        too_large_ = true;
                        return true;
                    }
                    sounding_[queue_key(channel, first)].push_back({tick_, second});
                    ++sounding_count_;
                    break;
                }
                [[fallthrough]];
            case 0x80: {
                // A note-off with nothing sounding on its channel and key is ignored.
                const auto found = sounding_.find(queue_key(channel, first));
                if (found == sounding_.end() || found->second.empty()) break;
                auto& queue = found->second;
                // notes_made_ is shared by every track's reader, so most_notes bounds the whole
                // file.
                if (notes_made_ >= most_notes) {
                    too_large_ = true;
                    return true;
                }
                const Sounding on = queue.front();
                queue.pop_front();
                --sounding_count_;
                // Overlapping notes on one key close in the order they began. A length of at least
                // one tick means a note-off at its note-on's tick still gives a note of length 1.
                track.notes.push_back({on.tick, std::max<std::uint64_t>(tick_ - on.tick, 1),
                                       channel, first, on.velocity});
                ++notes_made_;
                break;
            }
            case 0xB0:
                // Controllers 7, 10 and 64 are kept as events. 0 and 32 mark the channel only when
                // their value is non-zero. 6, 38, 96 to 101, and 120 and above never mark it, and
                // every other controller does.
                if (first == 7 || first == 10 || first == 64) {
                    if (track.controls.size() < most_track_events)
                        track.controls.push_back({tick_, channel, first, second});
                } else if (first == 0 || first == 32) {
                    if (second != 0) track.controller_channels.insert(channel);
                } else if (!(first == 6 || first == 38 || (first >= 96 && first <= 101) ||
                             first >= 120)) {
                    track.controller_channels.insert(channel);
                }
                break;
            case 0xC0:
                if (track.programs.size() < most_track_events)
                    track.programs.push_back({tick_, channel, first});
                break;
            // Kinds A0, D0 and E0 are only counted.
            default:
                count_held(track.expression_events);
                break;  // A0, D0, E0
        }
        return true;
    }

    // Each note still sounding becomes a note ending at the track's last tick. All of them count
    // in notes_without_end, even those dropped once most_notes is reached.
    void close_sounding(MidiTrack& track) {
        std::uint64_t unended = 0;
        // The map's order is channel, then key.
        for (const auto& [where, queue] : sounding_) {
            const auto channel = static_cast<std::uint8_t>(where >> 7);
            const auto key = static_cast<std::uint8_t>(where & 0x7F);
            for (const Sounding& on : queue) {
                ++unended;
                if (notes_made_ >= most_notes) continue;
                track.notes.push_back({on.tick, std::max<std::uint64_t>(tick_ - on.tick, 1),
                                       channel, key, on.velocity});
                ++notes_made_;
            }
        }
        // Summed in 64 bits and capped at the uint32 maximum, so totals from many tracks cannot
        // wrap.
        const std::uint64_t total = std::uint64_t{file_.notes_without_end} + unended;
        file_.notes_without_end = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
    }

    std::span<const std::uint8_t> chunk_;
    MidiFile& file_;
    std::uint64_t factor_;
    std::uint64_t tick_;
    std::size_t& notes_made_;
    std::size_t at_ = 0;
    std::size_t sounding_count_ = 0;
    bool too_large_ = false;
    // Seven bits of key under the channel: channel 1, key 60 gives 188.
    static std::uint16_t queue_key(std::uint8_t channel, std::uint8_t key) {
        return static_cast<std::uint16_t>((channel << 7) | key);
    }
    // The notes sounding, first in first out per channel and key.
    std::map<std::uint16_t, std::deque<Sounding>> sounding_;
};

}  // namespace

// At most text_bytes_used bytes are used. If they are valid UTF-8, or valid except for a character
// cut off at their end, the valid part is decoded; otherwise each byte becomes the code point of
// the same value, as in Latin-1. Control characters are dropped and surrounding white space
// trimmed, and an empty result gives nullopt.
std::optional<std::string> read_text(std::span<const std::uint8_t> data) {
    const auto used = data.first(std::min(data.size(), text_bytes_used));
    const std::string_view raw(reinterpret_cast<const char*>(used.data()), used.size());
    std::string decoded;
    const std::size_t valid = base::valid_utf8_prefix(raw);
    if (valid == raw.size() || is_cut_off_character(raw.substr(valid))) {
        const std::string_view text = raw.substr(0, valid);
        for (std::size_t at = 0; at < text.size();) {
            const auto c = base::next_code_point(text, at);
            if (c && !is_control(*c)) base::append_utf8(decoded, *c);
        }
    } else {
        for (const std::uint8_t byte : used)
            if (!is_control(byte)) base::append_utf8(decoded, byte);
    }
    const std::string_view trimmed = base::trim_white_space(decoded);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

base::Result<MidiFile, MidiReadError> read_file(std::span<const std::uint8_t> bytes) {
    // The size cap comes first, so even a file that is not MIDI reports TooLarge when it is that
    // large.
    if (bytes.size() > most_file_bytes) return base::fail(MidiReadError::TooLarge);
    if (bytes.size() < 4 || !std::ranges::equal(bytes.first(4), std::string_view("MThd")))
        return base::fail(MidiReadError::NotMidi);
    if (bytes.size() < 8) return base::fail(MidiReadError::Unreadable);
    const std::uint32_t header_length = big_endian_32(bytes, 4);
    // At least six bytes are needed for format, track count and division; any longer header is
    // skipped whole.
    if (header_length < 6 || header_length > bytes.size() - 8)
        return base::fail(MidiReadError::Unreadable);

    MidiFile file;
    file.format = big_endian_16(bytes, 8);
    const std::uint16_t announced_tracks = big_endian_16(bytes, 10);
    std::uint64_t tick_factor = 1;
    // With the top bit clear the value is stored as it stands. When it is set, a negative frame
    // byte times the ticks per frame is stored, so -25 and 40 give 1000, and deltas are doubled.
    if ((bytes[12] & 0x80) == 0) {
        file.division = big_endian_16(bytes, 12);
        if (file.division == 0) return base::fail(MidiReadError::Unreadable);
    } else {
        const auto frames = static_cast<std::int8_t>(bytes[12]);
        const std::uint32_t ticks_per_frame = bytes[13];
        if (ticks_per_frame == 0) return base::fail(MidiReadError::Unreadable);
        file.division = static_cast<std::uint32_t>(frames < 0 ? -frames : frames) * ticks_per_frame;
        tick_factor = 2;
    }

    std::size_t at = 8 + std::size_t{header_length};
    std::size_t notes_made = 0;
    std::uint64_t sequence_tick = 0;
    // Every chunk needs an eight-byte header, so 4 to 7 leftover bytes are a cut-off header. Fewer
    // than 4 end the loop, and the check after it marks the file as cut short.
    while (bytes.size() - at >= 4) {
        if (bytes.size() - at < 8) {
            file.cut_short = true;
            at = bytes.size();
            break;
        }
        const auto name = bytes.subspan(at, 4);
        std::size_t length = big_endian_32(bytes, at + 4);
        at += 8;
        // A chunk claiming more than remains is read up to the end of the data.
        if (length > bytes.size() - at) {
            length = bytes.size() - at;
            file.cut_short = true;
        }
        const auto chunk = bytes.subspan(at, length);
        at += length;
        // Chunks with other names are skipped whole.
        if (!std::ranges::equal(name, std::string_view("MTrk"))) continue;
        TrackReader reader(chunk, file, tick_factor, file.format == 2 ? sequence_tick : 0,
                           notes_made);
        MidiTrack track;
        if (!reader.read(track)) return base::fail(MidiReadError::TooLarge);
        if (file.format == 2) sequence_tick = reader.last_tick();
        file.tracks.push_back(std::move(track));
    }
    if (at < bytes.size()) file.cut_short = true;
    if (file.tracks.empty()) return base::fail(MidiReadError::Unreadable);
    // Fewer tracks than announced marks the file as cut short, while extra tracks are kept.
    if (file.tracks.size() < announced_tracks) file.cut_short = true;

    const auto by_tick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
    // Stable sorts keep events that share a tick in the order they were read, track by track.
    std::ranges::stable_sort(file.tempo_events, by_tick);
    std::ranges::stable_sort(file.signature_events, by_tick);
    std::ranges::stable_sort(file.markers, by_tick);
    return file;
}

}  // namespace morvalet::midi_file
