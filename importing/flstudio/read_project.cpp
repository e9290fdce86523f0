/*
 * Parses project bytes into an FlpProject. read_project checks the header and the event chunk,
 * then reads the events twice. First read_version scans for event 199, because the text encoding,
 * the width of event 172 and the playlist record size all depend on the version; then MainPass
 * takes every event in order. MainPass keeps the current pattern, a target that routes otherwise
 * unhandled events to the current channel or mixer insert, a marker position waiting for its name,
 * and whether a playlist has been kept. The event, channel, note and playlist item limits end the
 * read with TooLarge, and lengths that run past the data end it with Damaged.
 */
#include "importing/flstudio/read_project.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "base/utf8.hpp"

namespace morvalet::flp {

namespace {

using document::ImportError;

ImportError damaged(std::string reason) {
    return ImportError{ImportError::Damaged{std::move(reason)}};
}
ImportError too_large() { return ImportError{ImportError::TooLarge{}}; }
constexpr std::string_view runs_past = "its events run past its end";

// Little-endian reads with no bounds checks; callers make sure the bytes exist.
std::uint16_t u16_at(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}
std::uint32_t u32_at(std::span<const std::uint8_t> d, std::size_t at) {
    return std::uint32_t{d[at]} | (std::uint32_t{d[at + 1]} << 8) |
           (std::uint32_t{d[at + 2]} << 16) | (std::uint32_t{d[at + 3]} << 24);
}
std::uint64_t u64_at(std::span<const std::uint8_t> d, std::size_t at) {
    return std::uint64_t{u32_at(d, at)} | (std::uint64_t{u32_at(d, at + 4)} << 32);
}

// Each byte is passed to base::append_utf8 on its own, one character per byte.
std::string latin1(std::span<const std::uint8_t> data) {
    std::string text;
    for (const std::uint8_t byte : data) base::append_utf8(text, byte);
    return text;
}

// Reads one version part as a number, allowing a leading +: "20" gives 20 and "+8" gives 8. An
// empty part, a trailing character or a value past 32 bits gives 0.
std::uint32_t version_number(std::string_view part) {
    if (part.starts_with('+')) part.remove_prefix(1);
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
    if (error != std::errc() || end != part.data() + part.size() || part.empty()) return 0;
    return number;
}

// The first event 199, read whatever the version; failures end the search.
void read_version(std::span<const std::uint8_t> events, FlpProject& project) {
    // This cursor is built from the events alone, before the version is known. An error or the end
    // of the events stops the search and leaves the version fields as they were.
    EventCursor cursor{events};
    for (;;) {
        const auto event = read_event(cursor);
        const auto* found = std::get_if<FlpEvent>(&event);
        if (!found) return;
        if (found->id != 199) continue;
        // Trailing NUL bytes are dropped first. Then "20.8.1" gives major 20 and minor 8, and text
        // without a dot sets only the major number.
        std::string version = latin1(found->data);
        while (!version.empty() && version.back() == '\0') version.pop_back();
        const std::string_view text(version);
        const std::size_t first_dot = text.find('.');
        project.version_major = version_number(text.substr(0, first_dot));
        if (first_dot != std::string_view::npos) {
            const std::string_view rest = text.substr(first_dot + 1);
            project.version_minor = version_number(rest.substr(0, rest.find('.')));
        }
        project.version = std::move(version);
        return;
    }
}

// Chooses where MainPass sends the events it does not handle itself; channel is read only when
// kind is Channel.
struct Target {
    enum class Kind : std::uint8_t { Nothing, Channel, Insert };
    Kind kind = Kind::Nothing;
    std::uint16_t channel = 0;
};

// Collects the effects of the mixer insert being read.
struct InsertReader {
    // The name from event 204 for the insert being read; it is reset when the insert closes.
    std::optional<std::string> name;
    // The last plugin name seen, held back so that a following event 213 can replace a Fruity
    // Wrapper with the wrapped plugin's name. It moves into effects on the next plugin name, on
    // event 98, or when the insert closes.
    std::optional<std::string> pending;
    std::vector<std::string> effects;
    // Counts the inserts closed so far, including those with no effects; the count chooses the
    // default names.
    std::uint64_t finished = 0;

    void add_pending() {
        if (pending) effects.push_back(std::move(*pending));
        pending.reset();
    }

    void take(const FlpEvent& event, FlpProject& project) {
        switch (event.id) {
            case 201: {
                std::string text =
                    decode_text(event.data, project.version_major, project.version_minor);
                // An empty name neither commits the pending plugin nor replaces it.
                if (text.empty()) break;
                add_pending();
                pending = std::move(text);
                break;
            }
            case 213:
                if (pending == "Fruity Wrapper") {
                    const auto wrapped = read_wrapped_plugin(event.data);
                    // A wrapper whose data cannot be read is kept as "Plugin".
                    pending = wrapped ? wrapped->name : std::string("Plugin");
                }
                break;
            case 98:
                add_pending();
                break;
            case 204: {
                std::string text =
                    decode_text(event.data, project.version_major, project.version_minor);
                name = text.empty() ? std::nullopt : std::optional(std::move(text));
                break;
            }
            case 147: {
                add_pending();
                // Unnamed inserts are named by position: the first is Master and the third is
                // Insert 2. Inserts without effects are not stored, but they still advance the
                // count.
                std::string insert_name = name            ? *name
                                          : finished == 0 ? std::string("Master")
                                                          : "Insert " + std::to_string(finished);
                if (!effects.empty())
                    project.inserts.push_back({std::move(insert_name), std::move(effects)});
                name.reset();
                effects.clear();
                ++finished;
                break;
            }
            default:
                break;
        }
    }
};

std::size_t playlist_item_size(std::uint32_t major, std::size_t length) {
    // The usual record size follows the major version: 32 before 21, 60 up to 24, and 80 after
    // that. If the data length is not a multiple of it, 80, 60 and 32 are tried in turn, so 120
    // bytes in version 20 give 60. A result of 0 means no size fits, and empty data passes with
    // the usual size and yields no items.
    const std::size_t usual = major < 21 ? 32 : major <= 24 ? 60 : 80;
    if (length % usual == 0) return usual;
    for (const std::size_t size : {std::size_t{80}, std::size_t{60}, std::size_t{32}})
        if (length % size == 0) return size;
    return 0;
}

class MainPass {
public:
    explicit MainPass(FlpProject& project) : project_(project) {}

    // Events with their own case return early, and every other event goes to the current target.
    // Event 64 makes a channel current, events 98, 147, 204 and 236 make the insert current, and
    // 99 clears the target. So an event such as 201 is read as a channel's plugin name or as an
    // insert effect, depending on which of these came last.
    std::optional<ImportError> take(const FlpEvent& event) {
        switch (event.id) {
            case 11:
                project_.swing = event.value;
                return std::nullopt;
            case 17:
                project_.numerator = event.value;
                return std::nullopt;
            case 18:
                project_.denominator = event.value;
                return std::nullopt;
            case 26:
                if (auto* p = pattern()) p->looping = event.value != 0;
                return std::nullopt;
            case 64: {
                const auto index = static_cast<std::uint16_t>(event.value);
                if (!project_.channels.contains(index)) {
                    // A new channel past most_channels ends the read; events for a known index
                    // reuse its entry.
                    if (project_.channels.size() >= most_channels) return too_large();
                    project_.channels.emplace(index, FlpChannel{});
                }
                target_ = {Target::Kind::Channel, index};
                return std::nullopt;
            }
            case 65:
                pattern_ = static_cast<std::uint16_t>(event.value);
                // try_emplace keeps a pattern already seen, so its earlier fields stay when the
                // index comes back.
                project_.patterns.try_emplace(*pattern_);
                return std::nullopt;
            case 66:
                project_.coarse_tempo = event.value;
                return std::nullopt;
            case 80:
                project_.main_pitch = event.value;
                return std::nullopt;
            case 93:
                project_.tempo_fraction = event.value;
                return std::nullopt;
            case 98:
            case 147:
            case 204:
            case 236:
                insert_.take(event, project_);
                target_ = {Target::Kind::Insert, 0};
                return std::nullopt;
            case 99:
                ++project_.arrangement_number;
                target_ = {};
                return std::nullopt;
            case 148:
                // Bit 27 marks a time signature marker, which is only counted. Otherwise the low
                // 27 bits are a position, kept until event 205 names it.
                if (event.value & (1u << 27))
                    ++project_.signature_markers;
                else
                    pending_marker_ = event.value & 0x7FFFFFF;
                return std::nullopt;
            case 156:
                project_.fine_tempo = event.value;
                return std::nullopt;
            case 164:
                if (auto* p = pattern()) p->length = static_cast<std::int32_t>(event.value);
                return std::nullopt;
            case 193:
                if (auto* p = pattern()) p->name = text_of(event);
                return std::nullopt;
            case 199:
                // Already read by read_version; returning here keeps it from reaching the target.
                return std::nullopt;
            case 205:
                // A name with no pending position is ignored, and each position names at most one
                // marker.
                if (pending_marker_) project_.markers.push_back({*pending_marker_, text_of(event)});
                pending_marker_.reset();
                return std::nullopt;
            case 223:
                // Any non-empty data counts as curves.
                if (auto* p = pattern(); p && !event.data.empty()) p->has_curves = true;
                return std::nullopt;
            case 224:
                if (auto* p = pattern()) return read_notes(*p, event.data);
                return std::nullopt;
            case 233:
                return read_playlist(event.data);
            case 238:
                playlist_track(event.data);
                return std::nullopt;
            default:
                break;
        }
        if (target_.kind == Target::Kind::Channel)
            channel_event(project_.channels.at(target_.channel), event);
        if (target_.kind == Target::Kind::Insert) insert_.take(event, project_);
        return std::nullopt;
    }

private:
    // Event 65 always creates the pattern it selects, so at() finds it. Before the first event 65,
    // pattern-level events are ignored.
    FlpPattern* pattern() { return pattern_ ? &project_.patterns.at(*pattern_) : nullptr; }

    std::string text_of(const FlpEvent& event) const {
        return decode_text(event.data, project_.version_major, project_.version_minor);
    }

    // Later events overwrite earlier ones, and events 192 and 203 both set the name.
    void channel_event(FlpChannel& channel, const FlpEvent& event) {
        switch (event.id) {
            case 0:
                channel.enabled = event.value != 0;
                break;
            case 21:
                channel.kind = event.value;
                break;
            case 89:
                channel.timing_offset = event.value;
                break;
            case 192:
            case 203:
                channel.name = text_of(event);
                break;
            case 196:
            case 201: {
                std::string text = text_of(event);
                // Event 196 sets the sample path and 201 the plugin name; empty text clears either
                // one to nullopt.
                auto& field = event.id == 196 ? channel.sample_path : channel.plugin_name;
                field = text.empty() ? std::nullopt : std::optional(std::move(text));
                break;
            }
            case 213:
                // This needs the plugin name from an earlier event 201, so the order of the two
                // events matters.
                if (channel.plugin_name == "Fruity Wrapper")
                    channel.wrapped_plugin = read_wrapped_plugin(event.data);
                break;
            case 219:
                // The tuning is the 32-bit value at byte 8; shorter data gives 0.
                channel.tuning = event.data.size() >= 12 ? u32_at(event.data, 8) : 0;
                break;
            default:
                break;
        }
    }

    // Reads whole 24-byte records and ignores a shorter tail. A key above 127 is counted in
    // notes_too_high and dropped before the note limit is checked. A zero velocity drops the note
    // without any count.
    std::optional<ImportError> read_notes(FlpPattern& pattern, std::span<const std::uint8_t> data) {
        for (std::size_t at = 0; data.size() - at >= 24; at += 24) {
            const auto record = data.subspan(at, 24);
            const std::uint16_t key = u16_at(record, 12);
            if (key > 127) {
                ++project_.notes_too_high;
                continue;
            }
            const std::uint8_t velocity = record[21];
            if (velocity == 0) continue;
            if (project_.notes_read >= most_notes) return too_large();
            ++project_.notes_read;
            // Bit 3 of the flags at byte 4 marks a slide.
            if (u16_at(record, 4) & (1u << 3)) ++project_.slide_notes;
            // Any of these four bytes away from its usual value counts the note as having its own
            // settings.
            if (record[16] != 120 || record[20] != 64 || record[22] != 128 || record[23] != 128)
                ++project_.notes_with_settings;
            pattern.notes.push_back(
                {u32_at(record, 0), u32_at(record, 8), u16_at(record, 6), key, velocity});
        }
        return std::nullopt;
    }

    std::optional<ImportError> read_playlist(std::span<const std::uint8_t> data) {
        // Only the first playlist event that yields at least one item is kept. Every playlist
        // event after that is only counted as a further arrangement.
        if (playlist_kept_) {
            ++project_.further_arrangements;
            return std::nullopt;
        }
        const std::size_t size = playlist_item_size(project_.version_major, data.size());
        if (size == 0) return damaged("its playlist is cut short");
        std::vector<FlpPlaylistItem> items;
        for (std::size_t at = 0; at < data.size(); at += size) {
            const auto record = data.subspan(at, size);
            FlpPlaylistItem item;
            item.position = u32_at(record, 0);
            const std::uint16_t base = u16_at(record, 4);
            const std::uint16_t index = u16_at(record, 6);
            item.length = u32_at(record, 8);
            item.track = u16_at(record, 12);
            item.muted = (u16_at(record, 18) & (1u << 13)) != 0;
            item.offset = u32_at(record, 24);
            // A record with base 0 and index 24576 names a pattern as 999 minus its track, so
            // track 5 gives pattern 994 and tracks above 999 are dropped. An index below 20480 is
            // a channel; any other index is a pattern numbered index minus 20480, so 20483 is
            // pattern 3.
            if (index == 24576 && base == 0) {
                if (item.track > 999) continue;
                item.kind = FlpPlaylistItem::Kind::Pattern;
                item.index = static_cast<std::uint16_t>(999 - item.track);
            } else if (index < 20480) {
                item.kind = FlpPlaylistItem::Kind::Channel;
                item.index = index;
            } else {
                item.kind = FlpPlaylistItem::Kind::Pattern;
                item.index = static_cast<std::uint16_t>(index - 20480);
            }
            // The limit is checked before each item is added, so a playlist past
            // most_playlist_items fails the whole read.
            if (items.size() >= most_playlist_items) return too_large();
            items.push_back(item);
        }
        if (items.empty()) return std::nullopt;
        project_.playlist = std::move(items);
        // The arrangement the playlist came from is remembered, so only track events of that
        // arrangement mark switched-off tracks.
        project_.playlist_arrangement = project_.arrangement_number;
        playlist_kept_ = true;
        return std::nullopt;
    }

    void playlist_track(std::span<const std::uint8_t> data) {
        // A zero byte at offset 12 marks the track numbered by the first four bytes as switched
        // off. Data of 12 bytes or fewer is ignored, as are track events read before a playlist is
        // kept.
        if (data.size() > 12 && data[12] == 0 && playlist_kept_ &&
            project_.arrangement_number == project_.playlist_arrangement)
            project_.switched_off_tracks.insert(u32_at(data, 0));
    }

    FlpProject& project_;
    Target target_;
    InsertReader insert_;
    std::optional<std::uint16_t> pattern_;
    // A position from event 148 waiting for its name in event 205.
    std::optional<std::uint32_t> pending_marker_;
    // Set once a non-empty playlist is stored; it turns later playlists into further arrangements.
    bool playlist_kept_ = false;
};

}  // namespace

// Data events are returned as spans into the cursor's bytes, so those bytes must outlive the
// event. Every event counts toward most_events before it is decoded.
std::variant<EndOfEvents, FlpEvent, ImportError> read_event(EventCursor& cursor) {
    const auto data = cursor.data;
    if (cursor.at >= data.size()) return EndOfEvents{};
    if (cursor.events >= most_events) return too_large();
    ++cursor.events;
    FlpEvent event;
    event.id = data[cursor.at++];
    const std::size_t left = data.size() - cursor.at;
    // From major version 25 on, event 172 carries 3 bytes, which are skipped, and it returns with
    // no value or data. In older versions it falls through as a four-byte value.
    if (event.id == 172 && cursor.version_major > 24) {
        if (left < 3) return damaged(std::string(runs_past));
        cursor.at += 3;
        return event;
    }
    // Ids below 64 carry one byte, below 128 two, below 192 four, and the rest a length-prefixed
    // block.
    if (event.id < 64) {
        if (left < 1) return damaged(std::string(runs_past));
        event.value = data[cursor.at++];
    } else if (event.id < 128) {
        if (left < 2) return damaged(std::string(runs_past));
        event.value = u16_at(data, cursor.at);
        cursor.at += 2;
    } else if (event.id < 192) {
        if (left < 4) return damaged(std::string(runs_past));
        event.value = u32_at(data, cursor.at);
        cursor.at += 4;
    } else {
        std::uint64_t length = 0;
        // The length is read in 7-bit groups, low group first, over at most five bytes: 0xAC 0x02
        // gives 300. A fifth byte that still has its high bit set is Damaged.
        for (int i = 0;; ++i) {
            if (cursor.at >= data.size()) return damaged(std::string(runs_past));
            const std::uint8_t byte = data[cursor.at++];
            length |= std::uint64_t{byte & 0x7Fu} << (7 * i);
            if ((byte & 0x80) == 0) break;
            if (i == 4) return damaged(std::string(runs_past));
        }
        // Compared against the bytes left, so the sum cannot overflow.
        if (length > data.size() - cursor.at) return damaged(std::string(runs_past));
        event.data = data.subspan(cursor.at, static_cast<std::size_t>(length));
        cursor.at += static_cast<std::size_t>(length);
    }
    return event;
}

std::string decode_text(std::span<const std::uint8_t> data, std::uint32_t major,
                        std::uint32_t minor) {
    // Only the first text_bytes_used bytes are decoded. Versions before 11.5 store one byte per
    // character; 11.5 and later store UTF-16 little-endian, where an odd last byte is dropped.
    // Trailing NULs are removed in both cases.
    const auto used = data.first(std::min(data.size(), text_bytes_used));
    std::string text;
    if (major < 11 || (major == 11 && minor < 5)) {
        text = latin1(used);
    } else {
        std::u16string units;
        for (std::size_t at = 0; at + 1 < used.size(); at += 2)
            units.push_back(static_cast<char16_t>(u16_at(used, at)));
        text = base::lossy_utf8_from_utf16(units);
    }
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

std::optional<FlpWrappedPlugin> read_wrapped_plugin(std::span<const std::uint8_t> data) {
    // Skips the first 4 bytes, then reads records of a 4-byte id, an 8-byte length and a body
    // until fewer than 12 bytes remain. A length past the end rejects the whole plugin, and a
    // later record with the same id overwrites an earlier one.
    if (data.size() < 16) return std::nullopt;
    std::uint32_t kind = 0;
    std::optional<std::string> id;
    std::string name;
    for (std::size_t at = 4; data.size() - at >= 12;) {
        const std::uint32_t record = u32_at(data, at);
        const std::uint64_t length = u64_at(data, at + 4);
        at += 12;
        if (length > data.size() - at) return std::nullopt;
        const auto bytes = data.subspan(at, static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(length);
        // Record 50 gives the kind, and kinds 7 and 8 mark VST3.
        if (record == 50 && bytes.size() >= 4) kind = u32_at(bytes, 0);
        // A 16-byte id that is not all zero becomes 32 uppercase hex digits.
        if (record == 52 && bytes.size() == 16 &&
            std::ranges::any_of(bytes, [](std::uint8_t b) { return b != 0; })) {
            static constexpr char digits[] = "0123456789ABCDEF";
            std::string hex;
            for (const std::uint8_t b : bytes) {
                hex.push_back(digits[b >> 4]);
                hex.push_back(digits[b & 0xF]);
            }
            id = std::move(hex);
        }
        if (record == 54) {
            std::string text(bytes.begin(), bytes.end());
            while (!text.empty() && text.back() == '\0') text.pop_back();
            // A name that is not valid UTF-8 becomes empty, which rejects the plugin unless a
            // later record supplies a name.
            name = base::is_valid_utf8(text) ? std::move(text) : std::string();
        }
    }
    if (name.empty()) return std::nullopt;
    const bool vst3 = kind == 7 || kind == 8;
    // The id is passed on only for VST3.
    return FlpWrappedPlugin{std::move(name), vst3 ? std::move(id) : std::nullopt, vst3};
}

base::Result<FlpProject, ImportError> read_project(std::span<const std::uint8_t> bytes) {
    // The header length sits at byte 4 and must be at least 6, and the ppq at byte 12 must be
    // nonzero. With a header length of 6, the event chunk tag is at byte 14 and the events start
    // at byte 22. Bytes after the stated event length are ignored.
    if (bytes.size() < 8) return base::fail(damaged(std::string(runs_past)));
    const std::uint64_t header = u32_at(bytes, 4);
    if (header < 6) return base::fail(damaged("its header is too short"));
    if (bytes.size() < 14 || u16_at(bytes, 12) == 0)
        return base::fail(damaged("its header counts no time"));
    if (bytes.size() < header + 8) return base::fail(damaged(std::string(runs_past)));
    const auto rest = bytes.subspan(static_cast<std::size_t>(header + 8));
    if (rest.size() < 4 ||
        !std::ranges::equal(rest.first(4), std::string_view("FLdt"), [](std::uint8_t b, char c) {
            return b == static_cast<std::uint8_t>(c);
        }))
        return base::fail(damaged("it has no events"));
    if (rest.size() < 8 || u32_at(rest, 4) > rest.size() - 8)
        return base::fail(damaged(std::string(runs_past)));
    const auto events = rest.subspan(8, u32_at(rest, 4));

    FlpProject project;
    project.ppq = u16_at(bytes, 12);
    // The version comes first, so that decode_text and event 172 see it during the main pass.
    read_version(events, project);
    MainPass pass(project);
    // Unlike the cursor in read_version, this one carries the major version.
    EventCursor cursor{events, 0, 0, project.version_major};
    for (;;) {
        auto event = read_event(cursor);
        if (std::holds_alternative<EndOfEvents>(event)) break;
        if (auto* error = std::get_if<ImportError>(&event)) return base::fail(std::move(*error));
        if (auto failed = pass.take(std::get<FlpEvent>(event)))
            return base::fail(std::move(*failed));
    }
    return project;
}

}  // namespace morvalet::flp
